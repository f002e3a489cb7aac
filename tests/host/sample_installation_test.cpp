// The sample installation as a user starts it: the launcher in its folder
// starts the host with the loader, and the host loads the suite and runs
// the script it is given.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/host_runner.h"

namespace {

TEST(SampleInstallation, LauncherStartsTheHostWithTheSuiteLoaded) {
    host_test::TempFolder folder;
    folder.write("start.scr", "MODULES\nMACROOPEN 0 Sample\nMACROCLOSE 0\n");
    const std::string status = folder.native("status");
    const std::string command = "cd '" + folder.native() + "' && ARDOVAN_SPLASH_MS=50 ARDOVAN_HOST_SCRIPT='" +
                                folder.system("start.scr") + "' ARDOVAN_HOST_STATUS_FILE='" + status +
                                "' timeout -s KILL 60 '" SAMPLE_INSTALLATION "/Ardovan' 2>&1";
    // The host inherits the launcher's output, so the pipe stays open until
    // both have ended.
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);

    std::string written;
    ASSERT_TRUE(files::readFile(files::toSystem(status), written)) << output;
    EXPECT_EQ(written, "0\n") << output;
    EXPECT_NE(output.find("Keldra.arx (unlocked, works with several drawings)\n"
                          "Tabix.arx (unlocked, works with several drawings)\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Macro dialog 0 opened."), std::string::npos) << output;
    EXPECT_NE(output.find("Module KryLoader.arx unloaded."), std::string::npos) << output;
}

}  // namespace
