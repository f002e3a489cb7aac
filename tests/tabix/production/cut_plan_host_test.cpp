// Cutting plans as the host makes them: the CUTPLAN command on the sample
// library's groups, and the plan shown and written after OK of the
// cutting-stock dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/host_runner.h"

namespace {

using host_test::after;
using host_test::runScript;
using host_test::TempFolder;

using Rows = std::vector<std::vector<std::string>>;

// Planning writes its files into the group folders, so each test runs on a copy of the sample
// library inside its own folder. SetUp must finish before runScript is called, because it puts the
// library and the configuration in place.
class CutPlanHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A recursive copy creates the target directory itself but not its parents, so "lib" has
        // to exist first.
        std::filesystem::create_directories(folder.native("lib"));
        std::filesystem::copy(std::string(ARDOVAN_SOURCE_DIR) + "/examples/library/Cutting Stock",
                              folder.native("lib/Cutting Stock"), std::filesystem::copy_options::recursive);
        // The settings text is written here, before the test body runs, so changing the member
        // inside a test would not alter this file.
        folder.write("kryv6.cfg", "krylib=" + folder.native("lib") + "\nworkLanguage=EN\n" + settings);
        ::setenv("ARDOVAN_KRY_CFG", folder.native("kryv6.cfg").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.native("config").c_str(), 1);
    }
    // Environment variables belong to the whole test process, so they are removed lest a later
    // test pick up this test's paths.
    void TearDown() override {
        ::unsetenv("ARDOVAN_KRY_CFG");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The closing slash lets callers append a file name directly.
    std::string group(const std::string& name) const { return folder.native("lib/Cutting Stock/" + name + "/"); }
    // A plan file's rows, split at the list separator.
    Rows planRows(const std::string& path) const {
        // A file that cannot be opened yields no rows, which piecesCut counts as 0 pieces. Binary
        // mode keeps the bytes as written, so the carriage return is removed by hand below.
        std::ifstream in(path, std::ios::binary);
        Rows rows;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Empty fields between separators are kept, so later columns hold their index. An
            // empty line gives a row without fields, on which at(0) throws.
            std::vector<std::string> row;
            std::stringstream parts(line);
            std::string part;
            while (std::getline(parts, part, '\xBF')) row.push_back(part);
            rows.push_back(row);
        }
        return rows;
    }
    // Pieces the "pattern" rows cut: bars times the pieces of each cut.
    static long long piecesCut(const Rows& rows) {
        long long pieces = 0;
        for (const auto& row : rows) {
            if (row.empty() || row[0] != "pattern") continue;
            // Field 1 multiplies every count in field 4: with 2 bars and "1;2" the row adds 2 x 1
            // + 2 x 2 = 6 pieces. A row that is too short, or a field that is no number, throws
            // and fails the test.
            const long long bars = std::stoll(row.at(1));
            std::stringstream cuts(row.at(4));
            std::string cut;
            while (std::getline(cuts, cut, ';')) pieces += bars * std::stoll(cut);
        }
        return pieces;
    }
    std::string settings = "cuttingKerf=3\ncuttingMinOffcut=1000\n";
    TempFolder folder;
};

// IPE 200 needs 4 x 5200, 6 x 3150 and 2 x 2875: 12 pieces, all cut from
// the stock; a second run writes the next plan file beside the first.
TEST_F(CutPlanHost, CutPlanPlansAGroupFromItsListsAndWritesThePlanBesideThem) {
    // Both commands stand in one script, so the second one finds Plan1.cut already there and has
    // to take the next number.
    const auto run = runScript(folder, "CUTPLAN \"IPE 200\"\nCUTPLAN \"IPE 200\"\n");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string output = after(run.output, "Command: CUTPLAN");
    EXPECT_NE(output.find("members.lst\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Cutting plan for \"IPE 200\"\n"), std::string::npos) << output;
    EXPECT_NE(output.find("from stock: "), std::string::npos) << output;
    EXPECT_NE(output.find("lower bound"), std::string::npos) << output;
    EXPECT_NE(output.find("Members cut: 12 pieces"), std::string::npos) << output;
    EXPECT_EQ(output.find("Not enough stock"), std::string::npos) << output;
    EXPECT_NE(output.find("Plan1.cut\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Plan2.cut\n"), std::string::npos) << output;

    const Rows rows = planRows(group("IPE 200") + "Plan1.cut");
    // Counted from the patterns themselves, 4 + 6 + 2 = 12, independently of the "total" row
    // checked below.
    EXPECT_EQ(piecesCut(rows), 12);
    // Both start false, so a plan lacking either row fails too. If a row name is repeated, the
    // last one decides.
    bool total = false, bound = false;
    for (const auto& row : rows) {
        if (row.at(0) == "total") total = row.at(1) == "12";
        if (row.at(0) == "bound") bound = row.at(4) == "proven";
        EXPECT_NE(row.at(0), "missing");
    }
    EXPECT_TRUE(total);
    EXPECT_TRUE(bound);
    // Whole rows are compared in order, so nothing that varies from run to run may enter a plan
    // file.
    EXPECT_EQ(planRows(group("IPE 200") + "Plan2.cut"), rows) << "the same lists give the same plan";
}

// HEA 160 needs more than its five stock bars hold: the rest is bought.
TEST_F(CutPlanHost, WhereStockRunsShortThePurchaseLengthsAreBought) {
    const auto run = runScript(folder, "CUTPLAN \"HEA 160\"\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Stock used: 5 of 5 x 12000 mm"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" bought: "), std::string::npos) << run.output;
    const Rows rows = planRows(group("HEA 160") + "Plan1.cut");
    EXPECT_EQ(piecesCut(rows), 20);
    // Only "used" rows marked "purchase" count, with the number taken from field 3; the test
    // leaves open how many are bought beyond one.
    long long bought = 0;
    for (const auto& row : rows)
        if (row.at(0) == "used" && row.at(1) == "purchase") bought += std::stoll(row.at(3));
    EXPECT_GE(bought, 1);
}

// Bad groups and settings are told on the command line; nothing is written.
TEST_F(CutPlanHost, BadGroupsAreRefusedWithAClearAnswer) {
    std::filesystem::create_directories(group("Bad"));
    // The literals are split after \xBF because a hex escape swallows every hex digit that
    // follows, and "5200" would join it. The second row stops after its length, so the error must
    // name row 2.
    folder.write("lib/Cutting Stock/Bad/members.lst", "B1\xBF" "5200\xBF" "4\r\nB2\xBF" "3150\r\n");
    folder.write("lib/Cutting Stock/Bad/Stock1.shp", "12000\xBFmany\xBFS235\r\n");
    // The four commands fail for four different reasons, matched in this order below. The final
    // tally also shows that a failed command does not stop the script.
    const auto run = runScript(folder, "CUTPLAN \"RHS 100x5\"\nCUTPLAN \"..\\\\..\\\\lib\"\nCUTPLAN Nowhere\n"
                                       "CUTPLAN Bad\n");
    EXPECT_NE(run.output.find("There are no stock or purchase lengths."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("leads out of the cutting-stock folder"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("members.lst cannot be read"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Group \"Bad\", members row 2: the count is missing."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Script ended: 4 commands, 4 failed."), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(group("RHS 100x5") + "Plan1.cut"));
    EXPECT_FALSE(std::filesystem::exists(group("Bad") + "Plan1.cut"));
}

// OK of the dialog plans every group, shows the plans in the information
// dialog (rendered to a picture) and writes each planned group's file.
TEST_F(CutPlanHost, OkOfTheDialogShowsAndWritesThePlans) {
    const auto run = runScript(folder, "CUTTINGSTOCK 0\nCLICK 8592\nCLICK 1\nCLICK 1\nRENDER \"" +
                                           folder.system("shots") + "\"\nCLICK 1\nJOURNAL\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // One search string spans all three lines, so they must follow each other in this order. A
    // group without lengths is reported here while the run still ends with status 0.
    EXPECT_NE(run.output.find("cutting stock plan \"HEA 160\": 6 bars, Plan1.cut\n"
                              "cutting stock plan \"IPE 200\": 5 bars, Plan1.cut\n"
                              "cutting stock plan \"RHS 100x5\": not planned\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.native("shots/Cutting_plan.png"))) << run.output;
    EXPECT_TRUE(std::filesystem::exists(group("HEA 160") + "Plan1.cut"));
    EXPECT_TRUE(std::filesystem::exists(group("IPE 200") + "Plan1.cut"));
    EXPECT_FALSE(std::filesystem::exists(group("RHS 100x5") + "Plan1.cut"));
    // Set ARDOVAN_KEEP_PNG to a file path to keep the picture for viewing; an existing file there
    // is overwritten.
    if (const char* keep = std::getenv("ARDOVAN_KEEP_PNG"))
        std::filesystem::copy_file(folder.native("shots/Cutting_plan.png"), keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
