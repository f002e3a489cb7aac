// Kry_ProfValuesTable into and out of a real grid on a dialog.
#include "library_fixture.h"

#include "tabix/grid/kry_spread.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/testing/driver.h"

namespace {

// Puts a live grid on a modeless dialog and sends tables through it with setToTabix and
// getFromTabix. Reading back into a second table shows what the grid itself carries and what it
// pads, cuts or converts. The dialog must exist before the grid, which takes the place of its
// control 1196, and TearDown goes the other way round.
class ProfValuesGridTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        ui::DialogTemplate dialogTemplate;
        dialogTemplate.rect = {0, 0, 300, 200};
        dialogTemplate.style = ui::style::caption;
        dialogTemplate.controls.push_back(
            ui::ControlTemplate{1196, "Static", "", {5, 5, 290, 190}, ui::style::visible, 0});
        ASSERT_TRUE(dialog.createModeless(dialogTemplate));
        ASSERT_TRUE(grid.createFromPlaceholder(&dialog, 1196, true));
    }
    void TearDown() override {
        grid.destroy();
        dialog.destroy();
        ui::desktop().reset();
        LibraryFixture::TearDown();
    }
    // Answers any modal window and keeps the desktop on its virtual clock.
    ui::testing::Driver driver;
    ui::Dialog dialog;
    Kry_Spread grid;
};

TEST_F(ProfValuesGridTest, RoundTripPadsAndCutsRowsToTheColumns) {
    Kry_ProfValuesTable t;
    t.name = "RHS";
    t.headerText = "10";
    t.columns = row({"SysName", "I/O", "English", "h", "b"});
    t.rows.append(row({"100x50x5", "1", "RHS 100x50x5", "100", "50"}));
    t.rows.append(row({"120x60x6", "0"}));                                        // short
    t.rows.append(row({"150x100x8", "1", "RHS 150x100x8", "150", "100", "8", "x"}));  // long
    // Sets the change flag first; otherwise the check that filling clears it could pass on a flag
    // that was never set.
    grid.markChanged();
    ASSERT_TRUE(t.setToTabix(grid));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.colCount(), 5);
    // The arguments are column and row, both counted from 1: column 2 is "I/O", checked in the
    // first and the last row.
    EXPECT_EQ(grid.ssGetCellTypeCode(2, 1), Kry_Spread::kCheckBoxCode);
    EXPECT_EQ(grid.ssGetCellTypeCode(2, 3), Kry_Spread::kCheckBoxCode);
    EXPECT_FALSE(grid.ssGetBool(30)) << "filling the grid clears its change flag";
    EXPECT_TRUE(grid.ssGetBool(8));

    Kry_ProfValuesTable back;
    // The grid does not carry the shape text, so a reader's own text must stay, while the name
    // does come back from the grid.
    back.headerText = "kept";
    ASSERT_TRUE(back.getFromTabix(grid));
    EXPECT_EQ(back.name, "RHS");
    EXPECT_EQ(back.headerText, "kept");
    EXPECT_EQ(back.columns, t.columns);
    EXPECT_EQ(rowsAsText(back.rows),
              "[100x50x5|1|RHS 100x50x5|100|50]"
              "[120x60x6|0|||]"
              "[150x100x8|1|RHS 150x100x8|150|100]");
}

TEST_F(ProfValuesGridTest, CheckBoxColumnGivesOneOrZero) {
    // A flag that is neither "1" nor "0" comes back as the check box reads it.
    Kry_ProfValuesTable t;
    t.name = "T";
    t.columns = row({"SysName", "I/O"});
    t.rows.append(row({"a", "1"}));
    t.rows.append(row({"b", ""}));
    ASSERT_TRUE(t.setToTabix(grid));
    Kry_ProfValuesTable back;
    ASSERT_TRUE(back.getFromTabix(grid));
    ASSERT_EQ(back.rows.length(), 2);
    EXPECT_EQ(back.rows[0][1], "1");
    // An empty flag does not survive the grid: it returns as "0". That matters to
    // removeInactiveEntries, which keeps a row with an empty flag but drops one with "0".
    EXPECT_EQ(back.rows[1][1], "0");
}

TEST_F(ProfValuesGridTest, EmptyTableLeavesAnEmptyGrid) {
    Kry_ProfValuesTable full;
    full.name = "Full";
    full.columns = row({"SysName", "I/O"});
    full.rows.append(row({"a", "1"}));
    // Fills the grid first, so that the empty table below has a row and columns to clear.
    ASSERT_TRUE(full.setToTabix(grid));

    Kry_ProfValuesTable empty;
    empty.columns = row({"SysName", "I/O"});
    // False does not mean that nothing happened: without rows the grid still loses its former
    // content, the columns included.
    EXPECT_FALSE(empty.setToTabix(grid));
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.colCount(), 0);
    EXPECT_TRUE(grid.ssGetBool(8)) << "redrawing is switched on again";

    // Reading an empty grid changes nothing.
    Kry_ProfValuesTable t = full;
    EXPECT_FALSE(t.getFromTabix(grid));
    EXPECT_EQ(t.name, "Full");
    EXPECT_EQ(rowsAsText(t.rows), "[a|1]");
}

}  // namespace
