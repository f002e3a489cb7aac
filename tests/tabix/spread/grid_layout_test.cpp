// The five column-width layouts on a grid whose client area is W = 700
// pixels wide, with their figures worked out by hand, and the cases that
// would divide by zero.
#include <gtest/gtest.h>

#include <vector>

#include "grid_fixture.h"

namespace gridtest {
namespace {

// Known widths, so that a layout that must change nothing shows it.
void presetWidths(Kry_Spread& g, int cols, bool headerShown) {
    g.ssSetBool(4, headerShown);
    for (int c = 0; c <= cols; ++c) g.ssSetColWidthInPixels(c == 0 ? Kry_Spread::kHeader : c, 33);
}

// A grid of its own for one case of a table: 700 pixels wide, 2 rows.
struct Bed {
    Host host;
    Kry_Spread grid;
    Bed(int cols, bool headerShown) {
        host.create(nullptr, 0, "bed", ui::Rect::fromSize(0, 0, 760, 400), ui::style::visible | ui::style::caption);
        host.addChild(std::make_unique<ui::Static>(), kPlaceholderId, "", ui::Rect::fromSize(0, 0, 700, 300),
                      ui::style::child | ui::style::visible);
        grid.createFromPlaceholder(&host, kPlaceholderId, true);
        // No scroll bars: the client area is the whole 700 pixels.
        grid.ssSetBool(10, false);
        grid.ssSetBool(11, false);
        grid.setColCount(cols, false);
        grid.setRowCount(2);
        presetWidths(grid, cols, headerShown);
    }
};

class GridLayout : public GridTest {
protected:
    // The grid's widths: the header column first, then columns 1..colCount.
    static std::vector<int> widths(const Kry_Spread& g) {
        std::vector<int> w{g.ssGetColWidthInPixels(Kry_Spread::kHeader)};
        for (int c = 1; c <= g.colCount(); ++c) w.push_back(g.ssGetColWidthInPixels(c));
        return w;
    }
    void setUpGrid(int cols, bool headerShown) {
        makeGrid(cols, 2, 700);
        presetWidths(grid, cols, headerShown);
    }
};

TEST_F(GridLayout, EqualWidths) {
    struct Case {
        const char* what;
        int cols;
        bool header;
        bool fixedFirst;
        int fixed;
        std::vector<int> expected;  // header, then columns
    };
    const Case cases[] = {
        {"6 columns and the header share 700: 100 each", 6, true, true, -1, {100, 100, 100, 100, 100, 100, 100}},
        {"a fixed first column of 40: the rest 660 / 6 = 110", 6, true, true, 40, {110, 40, 110, 110, 110, 110, 110}},
        {"a fixed last column of 40", 6, true, false, 40, {110, 110, 110, 110, 110, 110, 40}},
        {"190 is above the equal share of 100: all equal", 6, true, true, 190, {100, 100, 100, 100, 100, 100, 100}},
        {"no header: 700 / 3 = 233, remainder dropped; the header too", 3, false, true, -1, {233, 233, 233, 233}},
        {"no header, fixed 100: 600 / 2 = 300", 3, false, true, 100, {300, 100, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed(c.cols, c.header);
        ASSERT_EQ(bed.grid.ssGetClientWidth(), 700);
        gridEqualColumns(&bed.grid, c.fixedFirst, c.fixed);
        EXPECT_EQ(widths(bed.grid), c.expected);
    }
}

TEST_F(GridLayout, Proportional) {
    struct Case {
        const char* what;
        int cols;
        bool header;
        int count, percent;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // P = trunc(700 * 0.53 / 3) = 123; R = (700 - 369) / (5 - 3) = 165.
        {"the last 3 of 4 columns share 53 percent, header shown", 4, true, -3, 53, {165, 165, 123, 123, 123}},
        // P = 700 * 0.5 / 2 = 175; R = (700 - 350) / 2 = 175; the hidden header keeps its width.
        {"the first 2 of 4 share half, no header", 4, false, 2, 50, {33, 175, 175, 175, 175}},
        // P = trunc(700 * 0.3) = 210; R = 490 / 3 = 163.
        {"the first column takes 30 percent", 3, true, 1, 30, {163, 210, 163, 163}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed(c.cols, c.header);
        ASSERT_EQ(bed.grid.ssGetClientWidth(), 700);
        gridProportionalColumns(&bed.grid, c.count, c.percent);
        EXPECT_EQ(widths(bed.grid), c.expected);
    }
}

TEST_F(GridLayout, OneFixedColumn) {
    struct Case {
        const char* what;
        int cols;
        bool header;
        int col, width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"column 2 of 4 gets 100, the rest 600 / 4 = 150", 4, true, 2, 100, {150, 150, 100, 150, 150}},
        {"the header (0) gets 60, the columns 640 / 4 = 160", 4, true, 0, 60, {60, 160, 160, 160, 160}},
        {"the header as -32767", 4, true, Kry_Spread::kHeader, 60, {60, 160, 160, 160, 160}},
        {"no header: 600 / 2 = 300, the header untouched", 3, false, 3, 100, {33, 300, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed(c.cols, c.header);
        ASSERT_EQ(bed.grid.ssGetClientWidth(), 700);
        gridFixedColumn(&bed.grid, c.col, c.width);
        EXPECT_EQ(widths(bed.grid), c.expected);
    }
}

TEST_F(GridLayout, ListedWidths) {
    struct Case {
        const char* what;
        int cols;
        bool header;
        std::vector<int> columns, widths;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"columns 1 and 3 listed: the other 2 slots share 700 - 300 = 400", 3, true, {1, 3}, {100, 200},
         {200, 100, 200, 200}},
        {"the header listed as 0", 3, true, {0, 2}, {50, 250}, {50, 200, 250, 200}},
        {"the header listed as -32767", 3, true, {Kry_Spread::kHeader}, {100}, {100, 200, 200, 200}},
        // Column 2 is listed but has no width: it gets neither share nor width.
        {"more columns than widths", 2, false, {1, 2}, {300}, {33, 300, 33}},
        {"a listed column without width among free ones", 3, false, {1}, {100, 999}, {33, 100, 300, 300}},
        {"every slot listed: nothing left to share", 2, false, {1, 2}, {10, 20}, {33, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed(c.cols, c.header);
        ASSERT_EQ(bed.grid.ssGetClientWidth(), 700);
        gridColumnWidths(&bed.grid, c.columns, c.widths);
        EXPECT_EQ(widths(bed.grid), c.expected);
    }
}

TEST_F(GridLayout, DivisionsByZeroLeaveTheWidths) {
    // One column and no header is a single slot: the fixed-width forms of
    // the equal and one-column layouts have nobody to share the rest with.
    setUpGrid(1, false);
    gridEqualColumns(&grid, true, 40);
    EXPECT_EQ(widths(grid), (std::vector<int>{33, 33}));
    gridFixedColumn(&grid, 1, 40);
    EXPECT_EQ(widths(grid), (std::vector<int>{33, 33}));
    // The proportional layout with k equal to the slots (3 columns, no
    // header, k = 3), with k = 0, and with k beyond the columns.
    ASSERT_TRUE(grid.setColCount(3, false));
    for (int c = 1; c <= 3; ++c) grid.ssSetColWidthInPixels(c, 33);
    for (int k : {3, -3, 0, 5}) {
        gridProportionalColumns(&grid, k, 50);
        EXPECT_EQ(widths(grid), (std::vector<int>{33, 33, 33, 33})) << "k = " << k;
    }
}

TEST_F(GridLayout, AGridWithoutColumnsIsLeftAlone) {
    makeGrid(0, 3, 700);
    grid.ssSetColWidthInPixels(Kry_Spread::kHeader, 33);
    gridEqualColumns(&grid, true, -1);
    gridProportionalColumns(&grid, 1, 50);
    gridFixedColumn(&grid, 0, 50);
    gridColumnWidths(&grid, {0}, {80});
    for (int mode = 1; mode <= 5; ++mode) {
        grid.setLayout(mode, 1, 50);
        grid.relayout();
    }
    EXPECT_EQ(grid.ssGetColWidthInPixels(Kry_Spread::kHeader), 33);
    gridEqualColumns(nullptr, true, -1);  // a null grid is no fault
}

TEST_F(GridLayout, RelayoutAppliesTheStoredMode) {
    setUpGrid(4, true);
    grid.setLayout(3, -3, 53);
    grid.relayout();
    EXPECT_EQ(widths(grid), (std::vector<int>{165, 165, 123, 123, 123}));
    grid.setLayout(4, 2, 100);
    grid.relayout();
    EXPECT_EQ(widths(grid), (std::vector<int>{150, 150, 100, 150, 150}));
    grid.setLayoutColumns(5, {1, 3}, {100, 200});
    grid.relayout();
    EXPECT_EQ(widths(grid), (std::vector<int>{133, 100, 133, 200, 133}));
}

TEST_F(GridLayout, ListGridPreset) {
    makeGrid(1, 1, 700);
    gridSetupListGrid(&grid, 6);
    EXPECT_EQ(grid.colCount(), 4);
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.layoutMode, 3);
    EXPECT_EQ(grid.layoutA, -3);
    EXPECT_EQ(grid.layoutB, 53);
    EXPECT_FALSE(grid.ssGetBool(3));
    EXPECT_FALSE(grid.ssGetBool(4));
    EXPECT_TRUE(grid.ssGetBool(25));
    EXPECT_TRUE(grid.ssGetBool(8));
    EXPECT_EQ(grid.sheet().backColorStyle(), 1);
    grid.relayout();
    // No header slot: P = trunc(700 * 0.53 / 3) = 123, R = 700 - 369 = 331.
    EXPECT_EQ(grid.ssGetColWidthInPixels(1), 331);
    EXPECT_EQ(grid.ssGetColWidthInPixels(4), 123);
}

}  // namespace
}  // namespace gridtest
