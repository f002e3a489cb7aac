#include "keldra/cutting/cutting_plan.h"

#include "keldra/kry_files.h"
#include "tests/keldra/temp_drive.h"

#include <gtest/gtest.h>

using namespace cutting;

namespace {

Kry_Array<Kry_StringArray> rows(std::initializer_list<Kry_StringArray> list) {
    Kry_Array<Kry_StringArray> out;
    for (const Kry_StringArray& row : list) out.append(row);
    return out;
}

Settings plainSettings() {
    Settings s;
    s.kerf = 0;
    s.minOffcut = 1000;
    return s;
}

long long piecesOf(const Plan& plan) {
    long long n = 0;
    for (const Pattern& p : plan.patterns)
        for (const Cut& c : p.cuts) n += c.pieces * p.bars;
    return n;
}

}  // namespace

// Texts as the tables hold them: blanks around the number, a decimal comma,
// and what is no number.
TEST(CuttingPlan, NumbersOfTheTables) {
    struct Case {
        const char* text;
        bool length;
        double value;
        bool count;
    };
    const Case cases[] = {
        {"12000", true, 12000, true},   {" 2450 ", true, 2450, true},  {"2437.5", true, 2437.5, false},
        {"2437,5", true, 2437.5, false}, {"+7", true, 7, true},         {"-5", true, -5, false},
        {"", false, 0, false},          {"abc", false, 0, false},      {"12 000", false, 0, false},
        {"1e5", false, 0, false},       {"1.2.3", false, 0, false},    {".", false, 0, false},
        {"99999999999999999999", true, 1e20, false},
    };
    for (const Case& c : cases) {
        double length = 0;
        long long count = 0;
        EXPECT_EQ(parseLength(c.text, length), c.length) << c.text;
        if (c.length) {
            EXPECT_DOUBLE_EQ(length, c.value) << c.text;
        }
        EXPECT_EQ(parseCount(c.text, count), c.count) << c.text;
    }
}

// Each fault names the group, the table, the row and the text.
TEST(CuttingPlan, TextsThatAreNotNumbersAreNamed) {
    struct Case {
        GroupTables tables;
        const char* message;
    };
    const Kry_Array<Kry_StringArray> stock = rows({{"12000", "4", "S235"}});
    const Case cases[] = {
        {{"HEA 160", rows({{"P1", "4100", "8"}, {"P2", "long", "2"}}), stock, {}},
         "Group \"HEA 160\", members row 2: \"long\" is not a length."},
        {{"HEA 160", rows({{"P1", "4100", "2.5"}}), stock, {}}, "members row 1: \"2.5\" is not a whole count."},
        {{"HEA 160", rows({{"P1", "4100"}}), stock, {}}, "members row 1: the count is missing."},
        {{"HEA 160", rows({{"P1", "4100", "1"}}), rows({{"12000", "few"}}), {}},
         "stock row 1: \"few\" is not a whole count."},
        {{"HEA 160", rows({{"P1", "4100", "1"}}), stock, rows({{"12000", "", "cheap"}})},
         "purchase row 1: \"cheap\" is not a price."},
        {{"HEA 160", rows({{"P1", "4100", "1"}}), {}, {}}, "There are no stock or purchase lengths."},
        {{"HEA 160", rows({{"", " ", ""}}), stock, {}}, "There are no members to cut."},
        {{"HEA 160", rows({{"P1", "14000", "1"}}), stock, rows({{"6000", "", ""}})}, "longer than every stock length"},
        {{"HEA 160", rows({{"P1", "0", "1"}}), stock, {}}, "the length must be more than 0"},
        {{"HEA 160", rows({{"P1", "4100", "20000000"}}), stock, {}}, "the count must be from 1 to 10000000"},
    };
    for (const Case& c : cases) {
        const GroupPlan plan = planGroup(c.tables, plainSettings());
        EXPECT_FALSE(plan.planned) << c.message;
        EXPECT_NE(plan.error.str().find(c.message), std::string::npos) << plan.error.str();
        EXPECT_TRUE(plan.rows.isEmpty());
        ASSERT_EQ(plan.report.length(), 2);
        EXPECT_EQ(plan.report[1].str(), "  " + plan.error.str());
    }
}

// The stock is used first; what it cannot hold is bought, the cheapest way.
TEST(CuttingPlan, StockFirstThenPurchaseLengths) {
    GroupTables tables{"IPE 200", rows({{"B1", "5000", "5"}, {"", "", ""}, {"B2", "7000", "1"}}),
                       rows({{"6000", "3", "S235"}}), rows({{"12000", "", "90"}, {"6000", "", "50"}})};
    const GroupPlan plan = planGroup(tables, plainSettings());
    ASSERT_TRUE(plan.planned) << plan.error.str();
    EXPECT_TRUE(plan.complete);
    // Three 6 m bars from stock take three 5000s; the 7000 fits no stock
    // bar, so a 12 m bar is bought for it and for a 5000 (90 is less than
    // 50 + 50 for the 5000 alone and another bar for the 7000).
    EXPECT_EQ(plan.stockPlan.stockUsed, (std::vector<long long>{3}));
    EXPECT_EQ(piecesOf(plan.stockPlan), 3);
    EXPECT_EQ(piecesOf(plan.purchasePlan), 3);
    EXPECT_DOUBLE_EQ(plan.purchasePlan.cost, 140);
    EXPECT_EQ(plan.fromPurchase.members.size(), 2u);
    bool missing = false;
    for (int r = 0; r < plan.rows.length(); ++r) missing = missing || plan.rows[r][0] == "missing";
    EXPECT_FALSE(missing);
}

// Without purchase lengths, what the stock cannot hold is reported missing.
TEST(CuttingPlan, ShortStockWithoutPurchaseSaysWhatIsMissing) {
    GroupTables tables{"RHS 100x5", rows({{"R1", "1800", "10"}, {"R2", "950", "16"}}), rows({{"6000", "2", ""}}), {}};
    const GroupPlan plan = planGroup(tables, plainSettings());
    ASSERT_TRUE(plan.planned) << plan.error.str();
    EXPECT_FALSE(plan.complete);
    EXPECT_NE(plan.missing.str().find("Not enough stock: "), std::string::npos);
    long long missingPieces = 0;
    for (int r = 0; r < plan.rows.length(); ++r)
        if (plan.rows[r][0] == "missing") missingPieces += std::stoll(plan.rows[r][3].str());
    EXPECT_EQ(missingPieces + piecesOf(plan.stockPlan), 26);
    EXPECT_EQ(plan.report[plan.report.length() - 1].str(), "  " + plan.missing.str());
}

class CuttingPlanFiles : public TempDrive {};

// Plan files are numbered on from the highest number in the folder and read
// back as the rows that were written.
TEST_F(CuttingPlanFiles, PlanFilesAreNumberedOnAndReadBack) {
    put("lib/Cutting Stock/HEA 160/Plan2.cut", "x\r\n");
    put("lib/Cutting Stock/HEA 160/Plan7.cut", "x\r\n");
    put("lib/Cutting Stock/HEA 160/Planned.cut", "x\r\n");
    GroupTables tables{"HEA 160", rows({{"P1", "4100", "8"}}), rows({{"12000", "", ""}}), {}};
    const GroupPlan plan = planGroup(tables, plainSettings());
    ASSERT_TRUE(plan.planned);
    Kry_String path;
    ASSERT_TRUE(writePlanFile("C:\\lib\\Cutting Stock\\HEA 160\\", plan, path));
    EXPECT_EQ(path.str(), "C:\\lib\\Cutting Stock\\HEA 160\\Plan8.cut");
    Kry_StringArray lines;
    ASSERT_TRUE(ObjectExportReadFile(path, lines));
    Kry_Array<Kry_StringArray> back;
    arrToArrArr(lines, back, kListSeparator);
    ASSERT_EQ(back.length(), plan.rows.length());
    for (int r = 0; r < back.length(); ++r) EXPECT_EQ(back[r], plan.rows[r]);
    // 8 x 4100 from 12 m bars: two per bar and 3800 left as an offcut.
    EXPECT_EQ(back[0], (Kry_StringArray{"pattern", "4", "12000", "stock", "2 x 4100 P1", "3800", "offcut"}));
    ASSERT_TRUE(writePlanFile("C:\\lib\\Cutting Stock\\New\\", plan, path));
    EXPECT_EQ(path.str(), "C:\\lib\\Cutting Stock\\New\\Plan1.cut");
}
