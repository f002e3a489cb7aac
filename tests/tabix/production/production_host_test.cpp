// The production dialogs as the host runs them: the core library's commands
// open them on the sample library's groups, and on OK of the cutting-stock
// dialog the optimisation runs on the tables it gave back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/host/host_runner.h"

namespace {

using host_test::after;
using host_test::runScript;
using host_test::TempFolder;

class ProductionHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.native("lib"));
        std::filesystem::copy(std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/Cutting Stock",
                              folder.native("lib/Cutting Stock"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/DSTV Points",
                              folder.native("lib/DSTV Points"), std::filesystem::copy_options::recursive);
        folder.write("kryv6.cfg", "krylib=" + folder.native("lib") + "\nworkLanguage=EN\n");
        ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.native("config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ARDOVAN_KRY_CFG");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    TempFolder folder;
};

TEST_F(ProductionHost, OkOfTheCuttingStockDialogRunsTheOptimisationOnWhatItGaveBack) {
    // The newest lists of every group are loaded, a stock row is added to
    // the first group, then OK and the plans are closed; a second run in
    // stock-only mode is cancelled.
    const auto run = runScript(folder, "CUTTINGSTOCK 0\nCLICK 8592\nCLICK 1\nCLICK 8606\nCLICK 1\nCLICK 1\nJOURNAL\n"
                                       "CUTTINGSTOCK 1\nCLICK 2\nJOURNAL\n");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string output = after(run.output, "Cutting stock dialog ended");
    EXPECT_EQ(output.rfind("Cutting stock dialog ended with OK; the optimisation ran.\n", 0), 0u) << run.output;
    EXPECT_NE(output.find("cutting stock run: 3 groups\n"
                          "cutting stock group 1 \"HEA 160\": 2 members, 2 stock, 2 purchase\n"
                          "cutting stock group 2 \"IPE 200\": 3 members, 2 stock, 2 purchase\n"
                          "cutting stock group 3 \"RHS 100x5\": 2 members, 0 stock, 0 purchase\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(output.find("Cutting stock dialog ended with Cancel.\n"), std::string::npos);
    EXPECT_EQ(output.find("cutting stock run", output.find("with Cancel")), std::string::npos)
        << "Cancel runs nothing";
}

TEST_F(ProductionHost, TheDstvPointGroupsOpenAndClose) {
    const auto run = runScript(folder, "DSTVPOINTS\nCLICK 1334\nCLICK 1\nCLICK 1\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("DSTV point groups closed.\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Script ended: 1 commands, 0 failed."), std::string::npos) << run.output;
}

}  // namespace
