// The bill output has no grid: a whole feed through it changes nothing and
// its end reports that the list went nowhere.
#include "tabix/grid/bill_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/cad/command_line.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Lists every file below a folder with its size, so that a feed that wrote
// anything anywhere in it shows up as a difference.
std::vector<std::pair<std::string, std::uintmax_t>> listing(const fs::path& folder) {
    std::vector<std::pair<std::string, std::uintmax_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out.emplace_back(e.path().string(), e.is_regular_file() ? e.file_size() : 0);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TabixBillOutput, ACompleteFeedWritesNothingAndEndsWithInvalidInput) {
    const fs::path folder = test_support::makeTempFolder("bill_output");
    ASSERT_FALSE(folder.empty());
    const fs::path cwd = fs::current_path();
    fs::current_path(folder);
    cad::clearTranscript();

    VhTabixBillOutput out;
    out.init(Kry_String("Bill of material"));
    // The statuses as numbers: eOk is 0, eInvalidInput 3.
    EXPECT_EQ(int(out.init("Bill of material", Kry_StringArray{"Pos", "Name"}, AcArray<int>{1, 2}, AcArray<int>{3})),
              0);
    // The core library drives it through its base class.
    Kry_ListOutputCallback& feed = out;
    EXPECT_EQ(int(feed.onStartFeed()), 0);
    EXPECT_EQ(int(feed.onNewPage()), 0);
    feed.onAddRow(Kry_StringArray{"1", "HEA 200", "6000"});
    feed.onAddRow(Kry_StringArray{"2", "IPE 300", "4500"});
    feed.onAddSubTotals(Kry_StringArray{"Length"}, AcArray<double>{10500.0}, false, 1);
    feed.onAddSeperation(1);
    feed.onAddRow(Kry_StringArray{"3", "PL 10", "200"});
    EXPECT_EQ(int(feed.onEndFeed()), 3);

    fs::current_path(cwd);
    EXPECT_TRUE(listing(folder).empty());
    EXPECT_EQ(out.rowCount, 0) << "rows were counted as if a grid had taken them";
    EXPECT_TRUE(out.billName.isEmpty());
    EXPECT_EQ(cad::printedText(), "");
    fs::remove_all(folder);
}

TEST(TabixBillOutput, CopyAndAssignmentCarryEveryField) {
    VhTabixBillOutput a;
    a.reserved = 7;
    a.rowCount = 3;
    a.billName = "Plates";
    a.billText = "Level 2";
    a.billKeys = Kry_StringArray{"k1", "k2"};
    a.billValues = Kry_StringArray{"v1"};

    auto check = [](const VhTabixBillOutput& b) {
        EXPECT_EQ(b.reserved, 7);
        EXPECT_EQ(b.rowCount, 3);
        EXPECT_EQ(b.billName, "Plates");
        EXPECT_EQ(b.billText, "Level 2");
        EXPECT_EQ(b.billKeys, (Kry_StringArray{"k1", "k2"}));
        EXPECT_EQ(b.billValues, (Kry_StringArray{"v1"}));
    };
    VhTabixBillOutput copied(a);
    check(copied);
    VhTabixBillOutput assigned;
    assigned = a;
    check(assigned);
    // Through the base, as the core library deletes it.
    std::unique_ptr<Kry_ListOutputCallback> owned = std::make_unique<VhTabixBillOutput>(a);
    EXPECT_EQ(int(owned->onEndFeed()), 3);
}

}  // namespace
