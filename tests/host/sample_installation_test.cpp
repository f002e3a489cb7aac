// The sample installation as a user starts it: the launcher in its folder
// starts the host with the loader, and the host loads the suite and runs
// the script it is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/host/host_runner.h"

namespace {

// The drives of system paths as the demo has them (drive C for the formula window).
const char* const kDemoDrives = SAMPLE_INSTALLATION "/../drives";

// Runs the demo script in `folder` as scripts/demo does, headless, in
// `language`: with the installation's settings, but on a copy of the sample
// library of the folder's own, since the demo's edits in the macro editor
// are saved to the library's files.
host_test::HostRun runDemo(const host_test::TempFolder& folder, const std::string& language) {
    std::filesystem::copy(SAMPLE_INSTALLATION "/../library", folder.native("library"),
                          std::filesystem::copy_options::recursive);
    std::string installed;
    if (!files::readFile(files::toSystem(SAMPLE_INSTALLATION "/kryv6.cfg"), installed))
        ADD_FAILURE() << "the sample installation has no kryv6.cfg";
    std::istringstream lines(installed);
    std::string settings, line;
    while (std::getline(lines, line))
        if (line.rfind("krylib=", 0) != 0 && line.rfind("workLanguage=", 0) != 0) settings += line + "\n";
    settings += "krylib=" + folder.system("library") + "\\\n";
    settings += "krydir=" + files::toSystem(SAMPLE_INSTALLATION "/") + "\n";
    settings += "workLanguage=" + language + "\n";
    folder.write("kryv6.cfg", settings);
    ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
    ::setenv("ARDOVAN_DRIVES", kDemoDrives, 1);
    host_test::HostRun run = host_test::runHostProgram(
        {"/nologo", "/ld", files::toSystem(SAMPLE_INSTALLATION "/KryLoader.arx"), "/script",
         files::toSystem(ARDOVAN_SOURCE_DIR "/examples/demo/demo.scr")},
        folder.native());
    ::unsetenv("ARDOVAN_KRY_CFG");
    ::unsetenv("ARDOVAN_DRIVES");
    return run;
}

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

// The dialogs of the suite as its resource scripts define them: every
// DIALOG that is not a child page (a value page, a tab's page) is one a user
// sees on its own.
std::set<int> dialogsOfTheSuite() {
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator(ARDOVAN_SOURCE_DIR "/tabix/resources")) {
        if (entry.path().extension() != ".rc") continue;
        std::ifstream in(entry.path());
        std::string line;
        int current = 0;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, std::regex(R"(^DIALOG\s+(\d+))"))) {
                current = std::stoi(m[1]);
                ids.insert(current);
            } else if (current && std::regex_search(line, std::regex(R"(^STYLE\b.*\bchild\b)"))) {
                ids.erase(current);
            } else if (line.rfind("BEGIN", 0) == 0) {
                current = 0;
            }
        }
    }
    return ids;
}

// The demo as scripts/demo runs it, headless: every dialog of the suite is
// rendered, and each picture is of a dialog whose controls show content
// (texts, items, cells, pictures given to it), never an empty frame.
TEST(SampleInstallation, DemoRendersEveryDialogOfTheSuiteFilled) {
    const std::set<int> suite = dialogsOfTheSuite();
    ASSERT_GE(suite.size(), 10u);
    host_test::TempFolder folder;
    const host_test::HostRun run = runDemo(folder, "EN");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("*Empty dialog*"), std::string::npos) << run.output;
    // Every question the demo causes, it answers itself.
    EXPECT_EQ(run.output.find("(the script gave no answer)"), std::string::npos) << run.output;

    const std::regex rendered(R"re(^Rendered "(.*)" \[[^\]]*\] \(dialog (\d+)\) to (.*\.png), (\d+) controls with content$)re");
    std::map<int, std::string> shown;  // template id -> a title it was shown under
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, rendered)) continue;
        SCOPED_TRACE(line);
        EXPECT_GT(std::stoi(m[4]), 0);
        std::string file = m[3];
        for (char& c : file) c = c == '\\' ? '/' : c;
        EXPECT_GT(std::filesystem::file_size(folder.native(file)), 1000u);
        shown[std::stoi(m[2])] = m[1];
    }
    for (int id : suite) EXPECT_TRUE(shown.count(id)) << "the demo does not show dialog " << id << "\n" << run.output;
}

// The demo script in each work language: every dialog it shows is rendered
// under the language's own title, and every label, button and check box text
// fits its control there.
TEST(SampleInstallation, DemoDialogsFitTheirTextsInEveryLanguage) {
    struct Case {
        const char* language;
        const char* picture;  // the bolt pattern dialog, by its title
    };
    const Case cases[] = {
        {"EN", "Bolt_pattern.png"}, {"NL", "Boutpatroon.png"}, {"FR", "Boulonnage.png"}, {"DE", "Schraubenbild.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        host_test::TempFolder folder;
        const host_test::HostRun run = runDemo(folder, c.language);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("*Text does not fit*"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.native("build/demo/") + c.picture)) << run.output;
    }
}

}  // namespace
