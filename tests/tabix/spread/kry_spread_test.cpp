// Kry_Spread on a real grid window: creation, the house look, counts and
// fonts, texts and typed columns, cell types, linked check boxes, structure
// editing, Tab, keys and the context menu, driven through the test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "grid_fixture.h"
#include "platform/files/files.h"
#include "ui/font.h"
#include "ui/paint.h"
#include "keldra/kry_settings.h"
#include "tabix/grid/dlg_find_replace.h"
#include "tabix/grid/dlg_input_text.h"

namespace gridtest {
namespace {

// ---- Creation ----------------------------------------------------------------------

TEST_F(GridTest, CreationTakesThePlaceholdersPlaceAndId) {
    // The placeholder sits at (10, 30) in the host's client area; the host's
    // frame is 3 pixels and its caption 20, so the placeholder's window
    // rectangle relative to the host's is (13, 53). Without the exact
    // rectangle the grid goes 5 left and 20 up from there.
    ASSERT_TRUE(grid.createFromPlaceholder(&host, kPlaceholderId, false));
    EXPECT_TRUE(grid.created);
    EXPECT_EQ(grid.controlId, kPlaceholderId);
    EXPECT_EQ(host.child(kPlaceholderId), &grid) << "the placeholder is replaced";
    EXPECT_EQ(grid.rect(), ui::Rect::fromSize(8, 33, 700, 300));
    EXPECT_EQ(grid.className(), "fpSpread70");
    EXPECT_STREQ(grid.runtimeClassName(), "Kry_Spread");
    // The qualified call bypasses virtual dispatch, so it yields the base class's own name, while
    // the plain call before it goes through the derived class.
    EXPECT_STREQ(grid.TSpread::runtimeClassName(), "TSpread");
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.colCount(), 0);
    EXPECT_EQ(grid.sheet().appearance(), 1);
    for (int action = 0; action <= 2; ++action) EXPECT_EQ(grid.sheet().actionKey(action), 0);
}

TEST_F(GridTest, ExactCreationKeepsTheWindowOffset) {
    ASSERT_TRUE(grid.createFromPlaceholder(&host, kPlaceholderId, true));
    EXPECT_EQ(grid.rect(), ui::Rect::fromSize(13, 53, 700, 300));
}

// An id that belongs to no child of the host fails in the same way as a missing host. Neither
// attempt may consume the placeholder.
TEST_F(GridTest, CreationFailsWithoutParentOrControlAndLeavesTheGridUnusable) {
    EXPECT_FALSE(grid.createFromPlaceholder(nullptr, kPlaceholderId, false));
    EXPECT_FALSE(grid.createFromPlaceholder(&host, 4711, false));
    EXPECT_FALSE(grid.created);
    EXPECT_NE(host.child(kPlaceholderId), nullptr) << "a failed creation keeps the placeholder";

    // Every operation of an uncreated grid refuses and changes nothing.
    Kry_StringArray texts{"a", "b"};
    Kry_String text;
    std::vector<int> ints;
    int c = 0, r = 0;
    // -1 marks a grid without a window. A created grid that is merely empty answers 0, so callers
    // can tell the two apart.
    EXPECT_EQ(grid.rowCount(), -1);
    EXPECT_EQ(grid.colCount(), -1);
    EXPECT_FALSE(grid.applyLook(1));
    EXPECT_FALSE(grid.setRowCount(3));
    EXPECT_FALSE(grid.setColCount(3, false));
    EXPECT_FALSE(grid.setColumnTexts(1, texts, false));
    EXPECT_FALSE(grid.getColumnTexts(1, texts, 0));
    EXPECT_FALSE(grid.getCellText(1, 1, text, 0));
    EXPECT_FALSE(grid.getColumnInts(1, ints));
    EXPECT_FALSE(grid.insertRow(1, false, false));
    EXPECT_FALSE(grid.deleteRow(1));
    EXPECT_FALSE(grid.linkCheckBoxColumns(1, 2));
    EXPECT_FALSE(grid.getActiveCell(c, r));
    EXPECT_FALSE(grid.setContextMenu({2}));
    EXPECT_FALSE(grid.showFindDialog(false));
    EXPECT_FALSE(grid.markChanged());
    int result = 0;
    EXPECT_FALSE(grid.tabExit(9, result));
    // tabExit writes its result even when it declines. Starting from 0 proves that, because the 1
    // can only come from the call.
    EXPECT_EQ(result, 1);
    // The sheet object can be read even without a window, and it shows that the refused
    // setRowCount(3) never reached it. Option 30 is the one that editing calls switch on, so it
    // must still be off after the refused markChanged.
    EXPECT_EQ(grid.sheet().maxRows(), 0);
    EXPECT_FALSE(grid.sheet().getBool(30));
}

// ---- The house look ------------------------------------------------------------------

// Passes every setting on to the grid and writes down what it was.
class RecordingSpread : public Kry_Spread {
public:
    // Each override appends its entry before forwarding, so the list holds the calls in the order
    // they arrive, and the grid still ends up with the real settings.
    std::vector<std::string> calls;
    bool ssSetBool(int index, bool on) override {
        calls.push_back("bool " + std::to_string(index) + (on ? " on" : " off"));
        return Kry_Spread::ssSetBool(index, on);
    }
    void ssSetEditEnterAction(int action) override {
        calls.push_back("enter " + std::to_string(action));
        Kry_Spread::ssSetEditEnterAction(action);
    }
    void ssSetGrayAreaColor(std::uint32_t back, std::uint32_t fore) override {
        calls.push_back("gray " + hex(back) + " " + hex(fore));
        Kry_Spread::ssSetGrayAreaColor(back, fore);
    }
    void ssSetCursor(int kind, std::intptr_t cursor) override {
        calls.push_back("cursor " + std::to_string(kind) + " " + std::to_string(cursor));
        Kry_Spread::ssSetCursor(kind, cursor);
    }
    void ssSetSelColor(std::uint32_t back, std::uint32_t fore) override {
        calls.push_back("sel " + hex(back) + " " + hex(fore));
        Kry_Spread::ssSetSelColor(back, fore);
    }
    void ssSetLockColor(std::uint32_t back, std::uint32_t fore) override {
        calls.push_back("lock " + hex(back) + " " + hex(fore));
        Kry_Spread::ssSetLockColor(back, fore);
    }
    // Writes upper-case digits without a prefix or leading zeros, so 0xFFFFFF becomes "FFFFFF". A
    // 32-bit value needs at most eight digits and the terminator, which fits the buffer.
    static std::string hex(std::uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "%X", v);
        return b;
    }
};

// Builds the complete expected call list for one mode. Option 8 goes off first and comes back on
// last, with everything else in between. Option 21 is set three times and option 18 goes off and
// later on; the comparison is exact, so dropping a call that looks redundant or moving one makes
// the test fail. Mode 7 gives 20 entries, modes 0 and 1 give 23.
std::vector<std::string> lookSequence(int mode) {
    std::vector<std::string> s = {
        "bool 8 off",
        "bool 12 off", "bool 7 off", "bool 21 on", "bool 26 off", "bool 34 on",
        "bool 32 on", "bool 18 off", "bool 21 on", "bool 22 on", "bool 21 on",
        "gray 8000000F 8000000B", "cursor 1 -1", "sel 6A240A FFFFFF",
        "bool 11 on", "bool 3 on", "bool 4 on", "bool 18 on",
        "lock E6E6E6 8000000B",
    };
    // Modes 1 and 0 set options 13 and 10 to opposite values and differ in the enter action, 0
    // against 5. Any other mode skips all three calls and leaves those settings as they were.
    if (mode == 1) s.insert(s.end(), {"bool 13 on", "bool 10 off", "enter 0"});
    if (mode == 0) s.insert(s.end(), {"bool 13 off", "bool 10 on", "enter 5"});
    s.push_back("bool 8 on");
    return s;
}

TEST_F(GridTest, HouseLookSetsItsOptionsInTheirOrder) {
    // Browse look (1), edit look (0), and a mode that sets neither (7).
    for (int mode : {1, 0, 7}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Creating the grid uses up the placeholder, so each pass needs a clean desktop, a new
        // host and a new placeholder under the same id.
        ui::desktop().reset();
        host.create(nullptr, 0, "host", ui::Rect::fromSize(20, 20, 760, 460), ui::style::visible | ui::style::caption);
        host.addChild(std::make_unique<ui::Static>(), kPlaceholderId, "", ui::Rect::fromSize(10, 30, 700, 300),
                      ui::style::child | ui::style::visible);
        RecordingSpread g;
        ASSERT_TRUE(g.createFromPlaceholder(&host, kPlaceholderId, false));
        // Drops whatever creation recorded, so that the comparison covers applyLook alone.
        g.calls.clear();
        ASSERT_TRUE(g.applyLook(mode));
        EXPECT_EQ(g.calls, lookSequence(mode));
        EXPECT_FALSE(g.sheet().getBool(7)) << "dialog grids never recalculate by themselves";
        EXPECT_TRUE(g.sheet().getBool(8));
        g.destroy();
    }
}

// ---- Counts and fonts ---------------------------------------------------------------

TEST_F(GridTest, GrowingCopiesTheLastRowAndGivesFonts) {
    // makeGrid takes the columns first and then the rows, in the same order as cell coordinates.
    // fillCoordinates writes "column,row" into each data cell, so a text tells where it originally
    // came from.
    makeGrid(3, 2);
    fillCoordinates();
    grid.ssSetData(Kry_Spread::kHeader, 2, "second");
    // Growing from 2 to 4 rows copies row 2 into both new rows: cell (2, 4) then reads "2,2", not
    // "2,4".
    ASSERT_TRUE(grid.setRowCount(4));
    for (int r : {3, 4}) {
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(data(c, r), std::to_string(c) + ",2") << "row " << r;
        EXPECT_EQ(data(Kry_Spread::kHeader, r), "second") << "the header cell is copied too";
        EXPECT_TRUE(grid.sheet().font(Kry_Spread::kHeader, r).bold);
        EXPECT_FALSE(grid.sheet().font(2, r).bold);
        EXPECT_EQ(grid.sheet().font(2, r).name, "Tahoma");
        EXPECT_EQ(grid.sheet().font(2, r).height, 15);
    }
    EXPECT_EQ(grid.sheet().textTipStatus(), 1);
}

TEST_F(GridTest, ShrinkingKeepsTheRemainingRowsAndAppliesNoFont) {
    makeGrid(2, 4);
    fillCoordinates();
    // A font that the grid would not choose itself marks the cells that stay. If shrinking applied
    // fonts as growing does, this marker would be replaced by the standard one.
    spread::Font marked{"Courier", 22, true};
    grid.ssSetFontRange(1, 1, 2, 2, marked);
    ASSERT_TRUE(grid.setRowCount(2));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(data(1, 1), "1,1");
    EXPECT_EQ(data(2, 2), "2,2");
    EXPECT_EQ(grid.sheet().font(1, 2), marked);
}

// With no data rows there is no last row to copy from. The title in the header row must not be
// taken as one, or it would turn up as data in row 1.
TEST_F(GridTest, FirstRowsOfAnEmptyGridStartEmptyWithBoldHeaders) {
    makeGrid(2, 0);
    grid.ssSetData(1, Kry_Spread::kHeader, "Title");
    ASSERT_TRUE(grid.setRowCount(2));
    EXPECT_EQ(data(1, 1), "") << "header texts are not copied into data rows";
    EXPECT_TRUE(grid.sheet().font(1, Kry_Spread::kHeader).bold);
    EXPECT_TRUE(grid.sheet().font(Kry_Spread::kHeader, 2).bold);
    EXPECT_FALSE(grid.sheet().font(1, 2).bold);
}

TEST_F(GridTest, NewColumnsGetFontsButNoCopyUnlessAsked) {
    makeGrid(2, 2);
    fillCoordinates();
    ASSERT_TRUE(grid.setColCount(3, false));
    // Column 2 holds "2,1" in this row, so an empty cell proves that nothing was copied when the
    // second argument is false.
    EXPECT_EQ(data(3, 1), "");
    EXPECT_TRUE(grid.sheet().font(3, Kry_Spread::kHeader).bold);
    ASSERT_TRUE(grid.setColCount(4, true));
    EXPECT_EQ(data(4, 2), "") << "column 3, copied into 4, was empty";
    // Column 4 gets a text so that the next copying growth has something visible to carry over.
    // The earlier copy went through as well but had only empty cells to show.
    grid.ssSetData(4, 1, "x");
    ASSERT_TRUE(grid.setColCount(5, true));
    EXPECT_EQ(data(5, 1), "x");
}

TEST_F(GridTest, FittingUsesTheWidestTextOfTheColumn) {
    makeGrid(2, 3);
    grid.ssSetData(1, 1, "short");
    grid.ssSetData(1, 2, "a considerably longer text");
    ASSERT_TRUE(grid.fitColumnWidth(1));
    double widest = grid.cellTextWidth(1, 2);
    EXPECT_GT(widest, grid.cellTextWidth(1, 1));
    EXPECT_DOUBLE_EQ(grid.maxTextWidth(1), widest);
    // Text widths are kept in column units while the column reports pixels, so the expected width
    // goes through the sheet's own conversion instead of a fixed number that would depend on the
    // font.
    EXPECT_EQ(grid.ssGetColWidthInPixels(1), spread::Sheet::colUnitsToPixels(widest));
    ASSERT_TRUE(grid.fitColumnsToText());
    EXPECT_EQ(grid.ssGetCellTypeCode(1, Kry_Spread::kHeader), 5) << "the header row becomes static text";
    EXPECT_EQ(grid.sheet().cellType(1, Kry_Spread::kHeader).style, 140);
}

TEST_F(GridTest, FittingRowsAndHeaders) {
    makeGrid(2, 2);
    grid.ssSetData(1, 2, "one\ntwo\nthree");
    grid.ssSetData(Kry_Spread::kHeader, 1, "a rather long row title");
    ASSERT_TRUE(grid.fitAll());
    EXPECT_EQ(grid.ssGetCellTypeCode(Kry_Spread::kHeader, 2), 5) << "the header column becomes static text";
    EXPECT_GT(grid.ssGetRowHeightInPixels(2), grid.ssGetRowHeightInPixels(1)) << "three lines are taller than none";
    double w = 0, h = 0;
    // The row title is the text that decides the width of the header column, so fitting must bring
    // that column to exactly the measured size of this one cell.
    ASSERT_TRUE(grid.ssGetMaxTextCellSize(Kry_Spread::kHeader, 1, w, h));
    EXPECT_EQ(grid.ssGetColWidthInPixels(Kry_Spread::kHeader), spread::Sheet::colUnitsToPixels(w));
}

// fitAll measures each cell once for both its column and its row, and sizes
// are kept per (font, text): the result must be what the column fits and
// row fits one after the other give, and a size taken from the kept ones
// must be what the font layer measures. The grid mixes repeated and unique
// texts, kerned pairs, several lines, bold and other faces and sizes.
TEST_F(GridTest, FittingEverythingAtOnceGivesTheSeparateFits) {
    makeGrid(5, 40);
    const char* texts[] = {"AV", "Te", "IPE 200", "WAVE", "1.25", "", "x\nlonger line\ny", "fiffle", "....", "W"};
    // Stepping by 3 through ten texts reaches all of them within ten rows of each column, since 3
    // and 10 share no factor. Cell (1, 1) takes index 4, "1.25". Every fourth row appends row
    // times column to make its texts differ from the repeated ones: cell (1, 4) takes index 3 and
    // becomes "WAVE4".
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 5; ++c)
            grid.ssSetData(c, r, std::string(texts[(r * 3 + c) % 10]) + (r % 4 == 0 ? std::to_string(r * c) : ""));
    grid.ssSetData(Kry_Spread::kHeader, 7, "row title");
    grid.ssSetData(3, Kry_Spread::kHeader, "A column title");
    // The ranges overlap on purpose and the later call wins: column 2 is Courier New except in row
    // 30, which the last call turns into bold Tahoma across all five columns.
    ASSERT_TRUE(grid.setFontRange(2, 1, 2, 40, "Courier New", 19, false, false));
    ASSERT_TRUE(grid.setFontRange(4, 10, 5, 20, "Times New Roman", 12, true, false));
    ASSERT_TRUE(grid.setFontRange(1, 30, 5, 30, "Tahoma", 26, true, false));

    // Collects the six column widths, a -1 as divider and the 41 row heights into one list, so
    // that a single comparison covers the whole geometry and a width cannot be mistaken for a
    // height.
    auto sizes = [&] {
        std::vector<int> out;
        for (int c : {Kry_Spread::kHeader, 1, 2, 3, 4, 5}) out.push_back(grid.ssGetColWidthInPixels(c));
        out.push_back(-1);
        // The loop starts at the header index and skips anything between it and row 1, so it does
        // not depend on the header index being directly below 1.
        for (int r = Kry_Spread::kHeader; r <= 40; ++r)
            if (r == Kry_Spread::kHeader || r >= 1) out.push_back(grid.ssGetRowHeightInPixels(r));
        return out;
    };
    ASSERT_TRUE(grid.fitColumnsToText());
    ASSERT_TRUE(grid.fitRowsToText());
    // The header column and the header row get fitting calls of their own here, because the result
    // has to match fitAll, which covers them too.
    ASSERT_TRUE(grid.fitColumnWidth(Kry_Spread::kHeader));
    ASSERT_TRUE(grid.fitRowHeight(Kry_Spread::kHeader));
    std::vector<int> separate = sizes();
    // Shrinks the sizes to 3 pixels first. Without this the sizes from the separate fits would
    // still be in place, and a fitAll that did nothing would pass.
    for (int c = 1; c <= 5; ++c) grid.ssSetColWidthInPixels(c, 3);
    for (int r = 1; r <= 40; ++r) grid.ssSetRowHeightInPixels(r, 3);
    grid.ssSetColWidthInPixels(Kry_Spread::kHeader, 3);
    ASSERT_TRUE(grid.fitAll());
    EXPECT_EQ(sizes(), separate);
    EXPECT_NE(grid.ssGetColWidthInPixels(2), grid.ssGetColWidthInPixels(1)) << "the fonts differ in width";

    // Every single-line text against the font layer itself.
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 5; ++c) {
            std::string text = data(c, r);
            if (text.find('\n') != std::string::npos) continue;
            spread::Font f = grid.sheet().font(c, r);
            // The sheet's font only knows bold or not, while the font layer wants a weight: 700
            // stands for bold and 400 for normal.
            ui::Font font{f.name, f.height, f.bold ? 700 : 400, false};
            double w = 0, h = 0;
            ASSERT_TRUE(grid.ssGetMaxTextCellSize(c, r, w, h));
            // A cell's measured width is the text's width plus 6 pixels, converted to column
            // units. A text 30 pixels wide therefore counts as 36. The equality is exact because
            // both sides must come from the same calculation, whether or not the size was taken
            // from the kept ones.
            EXPECT_EQ(w, spread::Sheet::pixelsToColUnits(ui::textExtent(font, text).width + 6)) << text;
        }
}

// ---- Texts and typed columns -----------------------------------------------------------

TEST_F(GridTest, ColumnTextsAreCutToTheGridAndLeaveTheRest) {
    makeGrid(2, 3);
    fillCoordinates();
    ASSERT_TRUE(grid.setColumnTexts(1, Kry_StringArray{"a", "b", "c", "d", "e"}, false));
    EXPECT_EQ(data(1, 3), "c");
    EXPECT_EQ(grid.sheet().maxRows(), 3) << "extra texts do not add rows";
    ASSERT_TRUE(grid.setColumnTexts(2, Kry_StringArray{"only"}, false));
    EXPECT_EQ(data(2, 1), "only");
    EXPECT_EQ(data(2, 2), "2,2") << "rows beyond the list keep their content";
    // Column 3 of a two-column grid and row 4 of a three-row grid do not exist. A wrong position
    // is refused, whereas a list that is too long is merely cut.
    EXPECT_FALSE(grid.setColumnTexts(3, Kry_StringArray{"x"}, false));
    EXPECT_FALSE(grid.setRowTexts(4, Kry_StringArray{"x"}));

    Kry_StringArray back;
    ASSERT_TRUE(grid.getColumnTexts(1, back, 0));
    EXPECT_EQ(back, (Kry_StringArray{"a", "b", "c"}));
    ASSERT_TRUE(grid.setColumnHeaders(Kry_StringArray{"Name", "Size"}));
    // The same list is reused for the second read, so the read has to replace the three earlier
    // entries and not append to them.
    ASSERT_TRUE(grid.getColumnHeaders(back));
    EXPECT_EQ(back, (Kry_StringArray{"Name", "Size"}));
    ASSERT_TRUE(grid.setRowHeaders(Kry_StringArray{"r1", "r2", "r3"}));
    EXPECT_EQ(data(Kry_Spread::kHeader, 2), "r2");

    std::vector<Kry_StringArray> rows;
    ASSERT_TRUE(grid.getAllRows(rows));
    // There is one list per data row and the header texts set above are not among them. The outer
    // list counts from 0, so rows[1] is grid row 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (Kry_StringArray{"b", "2,2"}));
}

// Having no rows is not an error: the reads succeed. They must still clear the caller's list,
// because a stale entry would look like a value from the grid.
TEST_F(GridTest, ReadsOfAGridWithoutRowsGiveEmptyLists) {
    makeGrid(2, 0);
    Kry_StringArray texts{"stale"};
    ASSERT_TRUE(grid.getColumnTexts(1, texts, 3));
    EXPECT_TRUE(texts.isEmpty());
    std::vector<int> ints{5};
    ASSERT_TRUE(grid.getColumnInts(1, ints));
    EXPECT_TRUE(ints.empty());
}

TEST_F(GridTest, TypedColumnsRoundTripThroughTheirTexts) {
    makeGrid(4, 3);
    ASSERT_TRUE(grid.setColumnInts(1, {7, -3, 0}));
    // Numbers are stored as texts with two decimals, so precision is lost on the way in: -0.126 is
    // written as "-0.13" and comes back as -0.13.
    ASSERT_TRUE(grid.setColumnDoubles(2, {2.5, -0.126, 1000}));
    ASSERT_TRUE(grid.setColumnBools(3, {true, false, true}));
    EXPECT_EQ(data(2, 1), "2.50") << "two decimals, as the core library writes them";
    EXPECT_EQ(data(2, 3), "1000.00");
    // A false value is written as "0" and not as an empty text, which matters because the
    // single-cell read refuses an empty cell.
    EXPECT_EQ(data(3, 2), "0");

    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<bool> bools;
    ASSERT_TRUE(grid.getColumnInts(1, ints));
    ASSERT_TRUE(grid.getColumnDoubles(2, doubles));
    ASSERT_TRUE(grid.getColumnBools(3, bools));
    EXPECT_EQ(ints, (std::vector<int>{7, -3, 0}));
    EXPECT_EQ(doubles, (std::vector<double>{2.5, -0.13, 1000}));
    EXPECT_EQ(bools, (std::vector<bool>{true, false, true}));

    // Texts that are no number read as 0; only "1" is true.
    grid.setColumnTexts(4, Kry_StringArray{"abc", "12abc", "yes"}, false);
    ASSERT_TRUE(grid.getColumnInts(4, ints));
    // Leading digits count even when other characters follow, so "12abc" reads as 12, while "abc"
    // and "yes" have none and give 0.
    EXPECT_EQ(ints, (std::vector<int>{0, 12, 0}));
    ASSERT_TRUE(grid.getColumnBools(4, bools));
    EXPECT_EQ(bools, (std::vector<bool>{false, false, false}));
}

TEST_F(GridTest, SingleCellNumbersAndBools) {
    makeGrid(2, 2);
    ASSERT_TRUE(grid.setCellDouble(1, 1, 3.14159));
    EXPECT_EQ(data(1, 1), "3.14");
    double d = -1;
    ASSERT_TRUE(grid.getCellDouble(1, 1, d));
    EXPECT_DOUBLE_EQ(d, 3.14);
    // The value is put back to -1 before the failing read, so that finding -1 afterwards shows
    // that a refused read leaves the caller's variable alone.
    d = -1;
    EXPECT_FALSE(grid.getCellDouble(2, 2, d)) << "an empty cell cannot be read";
    EXPECT_EQ(d, -1);

    // getCellBool takes exactly "1" and "0".
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"true", -1}, {"01", -1}, {"", -1}};
    // An expected value of -1 means that the read must be refused; 0 and 1 are the values to be
    // read. Reading a whole column is more lenient: there, any text other than "1" simply counts
    // as false.
    for (const auto& [text, expected] : cases) {
        grid.ssSetData(2, 1, text);
        bool b = false;
        bool ok = grid.getCellBool(2, 1, b);
        EXPECT_EQ(ok, expected >= 0) << "text '" << text << "'";
        if (ok) {
            EXPECT_EQ(b, expected == 1);
        }
    }
}

TEST_F(GridTest, ComboIndicesOutsideTheItemsBecomeZero) {
    makeGrid(1, 3);
    // Five items on three rows keep the two counts apart, so an index check that used the number
    // of rows by mistake would wrongly reject item 4.
    ASSERT_TRUE(grid.setComboColumn(1, Kry_StringArray{"zero", "one", "two", "three", "four"}, false));
    EXPECT_EQ(grid.sheet().cellType(1, 2).style, 0x100000);
    EXPECT_EQ(grid.sheet().cellType(1, 2).items.size(), 5u);
    // -1 and 5 (beyond the five items) are replaced by 0; 4 names the last
    // item, whatever the number of rows.
    ASSERT_TRUE(grid.setColumnIndices(1, {-1, 5, 4}));
    std::vector<int> indices;
    ASSERT_TRUE(grid.getColumnIndices(1, indices));
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 4}));
    // One row with three items keeps the third.
    ASSERT_TRUE(grid.setRowCount(1));
    ASSERT_TRUE(grid.setComboColumn(1, Kry_StringArray{"a", "b", "c"}, false));
    ASSERT_TRUE(grid.setColumnIndices(1, {2}));
    ASSERT_TRUE(grid.getColumnIndices(1, indices));
    EXPECT_EQ(indices, (std::vector<int>{2}));
    // The grid has a single column, so column 2 is refused. With the last argument true, the
    // accepted call adds 2 to the style, giving 0x100002 where false gives 0x100000.
    EXPECT_FALSE(grid.setComboColumn(2, Kry_StringArray{"a"}, true));
    ASSERT_TRUE(grid.setComboColumn(1, Kry_StringArray{"a"}, true));
    EXPECT_EQ(grid.sheet().cellType(1, 1).style, 0x100002);
}

// ---- Cell types and linked check boxes -----------------------------------------------

TEST_F(GridTest, CheckBoxColumnUsesTheModulePictures) {
    makeGrid(3, 2);
    ASSERT_TRUE(grid.setCheckBoxColumn(1, true, true));
    const spread::CellType& t = grid.sheet().cellType(1, 2);
    EXPECT_EQ(grid.ssGetCellTypeCode(1, 2), Kry_Spread::kCheckBoxCode);
    EXPECT_EQ(t.style, 768);
    EXPECT_EQ(t.pictureKind, 6);
    ASSERT_NE(grid.uncheckedPicture, nullptr);
    ASSERT_NE(grid.checkedPicture, nullptr);
    EXPECT_EQ(grid.uncheckedPicture->bitmap().size(), (ui::Size{13, 13}));
    EXPECT_EQ(grid.checkedPicture->bitmap().size(), (ui::Size{13, 13}));
    EXPECT_NE(grid.uncheckedPicture->bitmap(), grid.checkedPicture->bitmap());
    // The handles name the sheet's own copies of the pictures.
    EXPECT_EQ(grid.sheet().picture(t.upPicture), grid.uncheckedPicture.get());
    EXPECT_EQ(grid.sheet().picture(t.downPicture), grid.checkedPicture.get());
    // Two rows with two pictures each must still register only two pictures. A count that grew
    // with the rows would mean that each cell loads its own.
    EXPECT_EQ(grid.sheet().pictureCount(), 2u) << "every cell shares the two pictures";
    int type = 0, style = 0;
    // Starts at 1 because the expected colour is 0; otherwise a call that never wrote the colour
    // would go unnoticed.
    std::uint32_t colour = 1;
    ASSERT_TRUE(grid.sheet().border(1, 1, type, style, colour));
    EXPECT_EQ(std::make_tuple(type, style, colour), std::make_tuple(2, 6, 0u));
    spread::Span span;
    ASSERT_TRUE(grid.ssGetCellSpan(2, Kry_Spread::kHeader, span)) << "one title over the box and its label";
    EXPECT_EQ(span.numCols, 2);
    EXPECT_EQ(grid.ssGetCellTypeCode(2, 1), 0);
}

// A sheet keeps the check-box pictures its cells show: moved away from its
// grid (as a table kept for the next lookup is) it still paints them after
// the grid that loaded them is gone.
TEST_F(GridTest, ASheetMovedAwayFromItsGridKeepsItsCheckBoxPictures) {
    auto first = std::make_unique<Kry_Spread>();
    ASSERT_TRUE(first->createFromPlaceholder(&host, kPlaceholderId, true));
    ASSERT_TRUE(first->setColCount(2, false));
    ASSERT_TRUE(first->setRowCount(2));
    ASSERT_TRUE(first->setCheckBoxColumn(1, false, false));
    first->ssSetData(1, 1, "1");
    // Taken as a value, since the grid that owns the picture is destroyed before the pixels are
    // compared.
    const ui::Bitmap ticked = first->checkedPicture->bitmap();
    spread::Sheet kept;
    // The swap leaves an empty sheet in the first grid, so destroying that grid cannot take the
    // filled sheet down with it.
    std::swap(kept, first->sheet());
    first.reset();

    // The first grid took the original placeholder's place, so the second one needs a new
    // placeholder, under an id of its own.
    auto* frame = host.addChild(std::make_unique<ui::Static>(), 2000, "", ui::Rect::fromSize(10, 30, 400, 200),
                                ui::style::child | ui::style::visible);
    ASSERT_NE(frame, nullptr);
    Kry_Spread second;
    ASSERT_TRUE(second.createFromPlaceholder(&host, 2000, true));
    std::swap(second.sheet(), kept);
    // The sheet arrives with the client size of its former, larger window. It has to be told the
    // size of the window it now paints into.
    second.sheet().setClientSize(second.clientRect().width(), second.clientRect().height());
    const ui::Bitmap shot = ui::renderWindow(second);
    EXPECT_TRUE(ui::saveWindowPng(second, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/grid_kept_pictures.png")));
    const ui::Rect cell = second.cellRect(1, 1);
    const spread::CellType& type = second.sheet().cellType(1, 1);
    ASSERT_NE(second.sheet().picture(type.downPicture), nullptr);
    // The ticked picture is drawn somewhere in the cell.
    int matched = 0;
    // Tries every position at which the picture fits inside both the cell and the image, so the
    // test does not depend on how the cell aligns its picture. The two limits also keep each pixel
    // read inside the image.
    for (int oy = cell.top; oy + ticked.height() <= cell.bottom && oy + ticked.height() <= shot.height(); ++oy)
        for (int ox = cell.left; ox + ticked.width() <= cell.right && ox + ticked.width() <= shot.width(); ++ox) {
            int here = 0;
            for (int y = 0; y < ticked.height(); ++y)
                for (int x = 0; x < ticked.width(); ++x)
                    if (shot.pixel(ox + x, oy + y) == ticked.pixel(x, y)) ++here;
            matched = std::max(matched, here);
        }
    // The best position has to match in every pixel, 13 x 13 = 169 of them. A near match, such as
    // the box without its tick, is not enough.
    EXPECT_EQ(matched, ticked.width() * ticked.height());
}

// Label number i, counted from 0, puts its box in column 2i + 1 and its text in column 2i + 2, so
// three labels need six columns. The label "Welds" has i = 2 and goes to columns 5 and 6. A
// missing value leaves the box empty, which differs from the "0" of a box that is switched off.
TEST_F(GridTest, CheckBoxRowPairsBoxesAndLabels) {
    makeGrid(6, 1);
    ASSERT_TRUE(grid.setCheckBoxRow(Kry_StringArray{"Bolts", "Plates", "Welds"}, {true, false}, 1));
    EXPECT_EQ(data(1, 1), "1");
    EXPECT_EQ(data(2, 1), "Bolts");
    EXPECT_EQ(data(3, 1), "0");
    EXPECT_EQ(data(4, 1), "Plates");
    EXPECT_EQ(data(5, 1), "") << "no value for the third label";
    EXPECT_EQ(data(6, 1), "Welds");
}

TEST_F(GridTest, LinkedCheckBoxesLockAndUnlockAsTheUserClicks) {
    makeGrid(2, 3);
    ASSERT_TRUE(grid.setCheckBoxColumn(1, false, false));
    grid.setColumnTexts(1, Kry_StringArray{"1", "0", "maybe"}, false);
    // The row with the unclear text is locked beforehand, so an unwanted unlocking by the link
    // would show.
    grid.ssSetLock(2, 3, true);
    EXPECT_FALSE(grid.linkCheckBoxColumns(1, 3));
    // Linking applies the rule to the present content at once: row 1 holds "1" and its partner is
    // free, row 2 holds "0" and its partner is locked. No click is needed first.
    ASSERT_TRUE(grid.linkCheckBoxColumns(1, 2));
    EXPECT_FALSE(grid.ssGetLock(2, 1));
    EXPECT_TRUE(grid.ssGetLock(2, 2));
    EXPECT_TRUE(grid.ssGetLock(2, 3)) << "a box that is neither on nor off leaves its row alone";

    // Switching the box of row 2 on unlocks its partner and moves there.
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 2)));
    EXPECT_EQ(data(1, 2), "1");
    EXPECT_FALSE(grid.ssGetLock(2, 2));
    EXPECT_EQ(active(), std::make_pair(2, 2));
    // Off again: locked again.
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 2)));
    EXPECT_EQ(data(1, 2), "0");
    EXPECT_TRUE(grid.ssGetLock(2, 2));
    // The space bar on the box of row 1.
    grid.ssSetActiveCell(1, 1);
    ASSERT_TRUE(driver.pressKey(ui::Key::space));
    EXPECT_EQ(data(1, 1), "0");
    EXPECT_TRUE(grid.ssGetLock(2, 1));
}

// A program that switches a box of the link column keeps the rule as the
// user's click does, row by row, without moving the active cell: single
// writes, whole columns, the context menu's "check all" and a paste.
TEST_F(GridTest, LinkedCheckBoxesFollowTheProgramsSwitchesToo) {
    makeGrid(2, 4);
    ASSERT_TRUE(grid.setCheckBoxColumn(1, false, false));
    grid.setColumnTexts(1, Kry_StringArray{"0", "0", "0", "0"}, false);
    ASSERT_TRUE(grid.linkCheckBoxColumns(1, 2));
    grid.ssSetActiveCell(2, 4);
    // One letter per row, L for a locked partner and a dash for a free one, so that a single
    // comparison also catches a row that changed although it should not have.
    auto locks = [&] {
        std::string out;
        for (int r = 1; r <= 4; ++r) out += grid.ssGetLock(2, r) ? 'L' : '-';
        return out;
    };
    ASSERT_EQ(locks(), "LLLL");
    ASSERT_TRUE(grid.setCellBool(1, 1, true));
    EXPECT_EQ(locks(), "-LLL");
    ASSERT_TRUE(grid.ssSetValue(1, 2, "1"));
    EXPECT_EQ(locks(), "--LL");
    // Writing the column again goes both ways: rows 1 and 3 fall back to "0" and lock, while rows
    // 2 and 4 are on and free.
    grid.setColumnTexts(1, Kry_StringArray{"0", "1", "0", "1"}, false);
    EXPECT_EQ(locks(), "L-L-");
    // The block covers rows 1 to 3 only. Row 4 is free already from the column write before, so
    // afterwards no row is locked.
    grid.setSelection(1, 1, 1, 3);
    ASSERT_TRUE(grid.setCheckBoxesInSelection(true));
    EXPECT_EQ(locks(), "----");
    // With the block gone the paste starts at the active cell (1, 3). Its two lines go into rows 3
    // and 4, switch both boxes off and lock their partners, while rows 1 and 2 stay free.
    grid.sheet().clearSelection();
    ui::desktop().setClipboardText("0\r\n0\r\n");
    grid.ssSetActiveCell(1, 3);
    ASSERT_TRUE(grid.ssClipboardPaste());
    EXPECT_EQ(locks(), "--LL");
    EXPECT_EQ(active(), std::make_pair(1, 3)) << "a program's switch leaves the active cell where it is";
}

TEST_F(GridTest, CheckBoxesInTheSelectionAreSetAndOtherCellsKept) {
    makeGrid(3, 3);
    grid.setCheckBoxColumn(1, false, false);
    grid.setCheckBoxColumn(3, false, false);
    grid.ssSetData(2, 2, "text");
    // Option 30 is cleared first, so that finding it on afterwards shows that switching the boxes
    // marked the grid as changed.
    grid.ssSetBool(30, false);
    // A block of whole rows 2..3 (columns -1) reaches over every column.
    grid.setSelection(-1, 2, -1, 3);
    ASSERT_TRUE(grid.setCheckBoxesInSelection(true));
    // Row 1 lies outside the block, so its box keeps its empty text and does not turn into "0".
    EXPECT_EQ(data(1, 1), "");
    for (int r : {2, 3}) {
        EXPECT_EQ(data(1, r), "1");
        EXPECT_EQ(data(3, r), "1");
    }
    EXPECT_EQ(data(2, 2), "text");
    EXPECT_TRUE(grid.sheet().getBool(30));
    // Without a block: the active cell alone.
    grid.sheet().clearSelection();
    grid.ssSetActiveCell(3, 3);
    ASSERT_TRUE(grid.setCheckBoxesInSelection(false));
    EXPECT_EQ(data(3, 3), "0");
    // The neighbouring box in the same row keeps its "1": without a block, the active cell does
    // not stand for its whole row.
    EXPECT_EQ(data(1, 3), "1");
}

TEST_F(GridTest, ButtonAndEditCells) {
    makeGrid(2, 2);
    // Cleared so that the option can only be on again because setButtonCell marked the grid as
    // changed.
    grid.ssSetBool(30, false);
    ASSERT_TRUE(grid.setButtonCell(2, 1, "Pick"));
    EXPECT_EQ(grid.ssGetCellTypeCode(2, 1), 7);
    EXPECT_EQ(grid.sheet().cellType(2, 1).text, "Pick");
    EXPECT_TRUE(grid.sheet().getBool(30));
    ASSERT_TRUE(grid.setEditCells(1, 1, 1, 2, 0x110000, 200));
    EXPECT_EQ(grid.sheet().cellType(1, 2).maxLength, 200);
    ASSERT_TRUE(grid.lockColumn(1));
    EXPECT_TRUE(grid.ssGetLock(1, 2));
    EXPECT_FALSE(grid.ssGetLock(2, 2));
}

TEST_F(GridTest, FreeHelpersForCellTypesAndTexts) {
    makeGrid(3, 3);
    gridSetEditCells(&grid, 1, 1, 1, 3);
    EXPECT_EQ(grid.sheet().cellType(1, 2).style, 0x400000);
    EXPECT_EQ(grid.sheet().cellType(1, 2).maxLength, 100);
    // Combo ranges carry no 0x100000, unlike combo columns.
    gridSetComboRange(&grid, 2, 1, 3, 2, Kry_StringArray{"x", "y"}, true);
    EXPECT_EQ(grid.sheet().cellType(3, 2).style, 2);
    EXPECT_EQ(grid.sheet().cellType(3, 2).items, (std::vector<std::string>{"x", "y"}));
    gridSetComboRange(&grid, 2, 3, 2, 3, Kry_StringArray{"x"}, false);
    EXPECT_EQ(grid.sheet().cellType(2, 3).style, 0);
    // The value written to a combo cell is an item index counted from 0, so "1" picks the second
    // item, "y". The two reads below differ only in their last argument: 3 returns the index and 0
    // the shown text.
    grid.ssSetValue(2, 1, "1");
    Kry_String kry;
    std::string plain;
    ASSERT_TRUE(gridCellText(&grid, 2, 1, kry, 3));
    EXPECT_EQ(kry, "1") << "a combo's value is its item's index";
    ASSERT_TRUE(gridCellText(&grid, 2, 1, plain, 0));
    EXPECT_EQ(plain, "y");
    // A null grid is refused and the output is emptied too, so the "y" from the read before does
    // not survive as a seemingly valid answer.
    EXPECT_FALSE(gridCellText(nullptr, 2, 1, plain, 0));
    EXPECT_TRUE(plain.empty());
    gridSetFontRange(&grid, 1, 1, 1, 1, GridFontStyle{"Verdana", 20, true, false});
    EXPECT_EQ(grid.sheet().font(1, 1), (spread::Font{"Verdana", 20, true}));
}

// ---- Structure editing -------------------------------------------------------------------

TEST_F(GridTest, InsertRowCopiesItsNeighbourAndMarksChanged) {
    makeGrid(2, 3);
    fillCoordinates();
    grid.ssSetBool(30, false);
    // The second argument asks for a name and the third copies the neighbour. The old row 2 moves
    // down to row 3 and the new row 2 takes its content, so "1,2" stands in both.
    ASSERT_TRUE(grid.insertRow(2, false, true));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(data(1, 1), "1,1");
    EXPECT_EQ(data(1, 2), "1,2") << "a copy of the row that was at this position";
    EXPECT_EQ(data(1, 3), "1,2");
    EXPECT_EQ(data(2, 4), "2,3");
    EXPECT_TRUE(grid.sheet().getBool(30));
    ASSERT_TRUE(grid.insertRow(5, false, false)) << "rowCount + 1 appends";
    EXPECT_EQ(data(1, 5), "");
    // With five rows, position 6 would still append but 7 would leave a gap, so it is refused and
    // the count stays at 5.
    EXPECT_FALSE(grid.insertRow(grid.rowCount() + 2, false, false));
    EXPECT_EQ(grid.rowCount(), 5);
}

TEST_F(GridTest, InsertWithANameAsksForIt) {
    makeGrid(2, 2);
    fillCoordinates();
    // The handler has to be in place before the insert, because the insert does not return until
    // the question has been answered; the handler runs while the dialog is open.
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        auto& d = static_cast<ui::Dialog&>(w);
        EXPECT_EQ(w.text(), dialString(1150).str());
        EXPECT_EQ(d.itemText(DlgInputText::labelId), (dialString(1151) + " " + dialString(1153) + ":").str());
        EXPECT_EQ(d.itemText(DlgInputText::editId), dialString(171).str());
        EXPECT_EQ(d.itemText(ui::id::ok), "Ok");
        // The question runs under the grid's window, which waits disabled.
        EXPECT_EQ(w.owner(), &host);
        EXPECT_FALSE(host.isEnabled());
        // The header later reads "Length" and nothing else, so typing replaces the proposed name
        // and is not added to it.
        ASSERT_TRUE(driver.type("Length"));
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    ASSERT_TRUE(grid.insertColumn(1, true, true));
    EXPECT_EQ(data(1, Kry_Spread::kHeader), "Length");
    // The new column 1 is a copy of the former column 1, which has moved to 2; the former column 2
    // is now column 3.
    EXPECT_EQ(data(1, 2), "1,2");
    EXPECT_EQ(data(2, 2), "1,2");
    EXPECT_EQ(data(3, 2), "2,2");

    // Cancel keeps the proposed name.
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) { ASSERT_TRUE(driver.click(w, ui::id::cancel)); });
    // Cancelling only declines to enter a name. The row is inserted all the same and the call
    // succeeds.
    ASSERT_TRUE(grid.insertRow(1, true, false));
    EXPECT_EQ(data(Kry_Spread::kHeader, 1), dialString(171).str());

    // The grid's window goes while the question is open: the insert stops
    // there and nothing more is written into the gone grid.
    auto doomed = std::make_unique<Kry_Spread>();
    ui::Window* frame = host.addChild(std::make_unique<ui::Static>(), 2000, "", ui::Rect::fromSize(0, 0, 100, 100),
                                      ui::style::child | ui::style::visible);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(doomed->createFromPlaceholder(&host, 2000, true));
    ASSERT_TRUE(doomed->setColCount(2, false));
    ASSERT_TRUE(doomed->setRowCount(2));
    driver.onDialog(DlgInputText::templateId, [&](ui::Window& w) {
        // Only the window goes here. The object is still held by the pointer, which is why the
        // sheet can be examined afterwards and must show no name in the header.
        doomed->destroy();
        ASSERT_TRUE(driver.click(w, ui::id::ok));
    });
    EXPECT_FALSE(doomed->insertRow(1, true, false));
    EXPECT_EQ(doomed->sheet().data(Kry_Spread::kHeader, 1), "");
}

TEST_F(GridTest, DeleteAndMoveRows) {
    makeGrid(2, 4);
    fillCoordinates();
    ASSERT_TRUE(grid.deleteRow(2));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(data(1, 2), "1,3");
    EXPECT_FALSE(grid.deleteRow(9));
    ASSERT_TRUE(grid.deleteColumn(1));
    EXPECT_EQ(grid.colCount(), 1);
    EXPECT_EQ(data(1, 1), "2,1");

    // Moving: targets 0 and beyond rowCount do nothing.
    for (int target : {0, 4}) {
        EXPECT_FALSE(grid.moveRows(1, 1, target)) << target;
        EXPECT_EQ(data(1, 1), "2,1");
    }
    grid.ssSetActiveCell(1, 3);
    // The single column reads "2,1", "2,3", "2,4". Moving row 3 up gives "2,1", "2,4", "2,3". The
    // active cell goes with the row, and the move down relies on that to restore the earlier
    // order.
    ASSERT_TRUE(grid.moveCurrentRowUp());
    EXPECT_EQ(data(1, 2), "2,4");
    EXPECT_EQ(data(1, 3), "2,3");
    EXPECT_EQ(grid.currentRow(), 2) << "the moved row stays selected";
    ASSERT_TRUE(grid.moveCurrentRowDown());
    EXPECT_EQ(data(1, 3), "2,4");
    // The source comes first and the target second: row 2 is overwritten with row 1 and no row is
    // added.
    ASSERT_TRUE(grid.copyRow(1, 2));
    EXPECT_EQ(data(1, 2), "2,1");
    ASSERT_TRUE(grid.insertColumn(2, false, false));
    ASSERT_TRUE(grid.copyColumn(1, 2));
    EXPECT_EQ(data(2, 3), "2,4");
    // Rows are now "2,1", "2,1", "2,4". Below row 2 comes a copy of the row
    // that was at position 3.
    grid.ssSetActiveCell(1, 2);
    ASSERT_TRUE(grid.insertRowBelowCurrent(true));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(data(1, 3), "2,4");
    EXPECT_EQ(data(1, 4), "2,4");
    // Below the last row there is nothing to copy: the new row is empty.
    grid.ssSetActiveCell(1, 4);
    ASSERT_TRUE(grid.insertRowBelowCurrent(true));
    EXPECT_EQ(data(1, 5), "");
    grid.ssSetActiveCell(1, 1);
    // Rows 1 and 2 hold the same text, so the text alone cannot show the deletion; the count
    // falling from 5 to 4 does.
    ASSERT_TRUE(grid.deleteCurrentRow());
    EXPECT_EQ(data(1, 1), "2,1");
    EXPECT_EQ(grid.rowCount(), 4);
}

// ---- Selection, Tab and keys -------------------------------------------------------------

TEST_F(GridTest, ActiveCellDefaultsToTheFirstCell) {
    makeGrid(2, 2);
    int c = 0, r = 0;
    ASSERT_TRUE(grid.getActiveCell(c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 1));
    EXPECT_EQ(active(), std::make_pair(1, 1));
    grid.setSelection(2, 2, 2, 2);
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentRow(), 2);
    ASSERT_TRUE(grid.selectRow(1));
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(grid.ssGetSelectBlock(c1, r1, c2, r2));
    // Selecting a row makes a block that begins at the header column and ends at the last column,
    // so code that walks the block must expect the header index as its left edge.
    EXPECT_EQ(std::make_tuple(c1, r1, c2, r2), std::make_tuple(Kry_Spread::kHeader, 1, 2, 1));
}

TEST_F(GridTest, TabLeavesAtTheFirstAndLastFreeCells) {
    // 3 x 3 grid: (1,1) locked; (2,3)..(3,3) span anchored at (2,3); (1,3)
    // locked. The first free cell is (2,1); the last free cell is the span
    // (its anchor column 2, row 3).
    makeGrid(3, 3);
    grid.ssSetLock(1, 1, true);
    grid.ssSetLock(1, 3, true);
    ASSERT_TRUE(grid.ssAddCellSpan(2, 3, 2, 1));
    // The host passes a Tab key on to this grid and keeps the answer and the result, which the
    // loop below reads.
    host.tabGrid = &grid;
    grid.setFocus();
    // Result 0 means that the Tab stays in the grid, 2 that it leaves forwards and 3 that it
    // leaves backwards. tabExit returns true for all three; result 1 comes with false, when the
    // decision is not the grid's.
    struct Case {
        const char* what;
        int col, row;
        bool shift;
        int result;
    };
    const Case cases[] = {
        {"Shift+Tab on the first free cell leaves backwards", 2, 1, true, 3},
        {"Tab on the last free cell leaves forwards", 2, 3, false, 2},
        {"Tab elsewhere stays in the grid", 2, 1, false, 0},
        {"Shift+Tab elsewhere stays in the grid", 3, 2, true, 0},
        {"Tab on the locked (1,1) stays", 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        grid.ssSetActiveCell(c.col, c.row);
        ASSERT_TRUE(driver.pressKey(ui::Key::tab, c.shift ? ui::withShift : ui::noModifiers)) << c.what;
        EXPECT_TRUE(host.lastTabAnswer) << c.what;
        EXPECT_EQ(host.lastTabResult, c.result) << c.what;
    }
    // Any other key: false with result 1.
    int result = 0;
    // 13 is the Enter key, which the grid does not decide here even though it has the focus; 9 is
    // Tab.
    EXPECT_FALSE(grid.tabExit(13, result));
    EXPECT_EQ(result, 1);
    // The focus elsewhere: not the grid's business.
    auto* other = host.addChild(std::make_unique<ui::Edit>(), 7, "", ui::Rect::fromSize(0, 0, 50, 20),
                                ui::style::child | ui::style::visible | ui::style::tabStop);
    other->setFocus();
    EXPECT_FALSE(grid.tabExit(9, result));
    EXPECT_EQ(result, 1);
}

// With another grid focused this grid is not the grid window, and a Tab
// there is not decided with this grid's cells.
TEST_F(GridTest, TabOnAnotherGridIsNotThisGridsBusiness) {
    makeGrid(3, 3);
    auto* second = host.addChild(std::make_unique<ui::Static>(), 2000, "", ui::Rect::fromSize(0, 340, 300, 100),
                                 ui::style::child | ui::style::visible);
    ASSERT_NE(second, nullptr);
    Kry_Spread other;
    ASSERT_TRUE(other.createFromPlaceholder(&host, 2000, true));
    ASSERT_TRUE(other.setColCount(2, false));
    ASSERT_TRUE(other.setRowCount(2));
    // Both grids exist and work, so only the focus can make the difference: isGridWindow and
    // tabExit follow it, and the checks turn round once the first grid gets it back.
    ASSERT_TRUE(other.setFocus());
    EXPECT_TRUE(other.isGridWindow());
    EXPECT_FALSE(grid.isGridWindow());
    int result = 0;
    EXPECT_FALSE(grid.tabExit(9, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(other.tabExit(9, result));
    ASSERT_TRUE(grid.setFocus());
    EXPECT_TRUE(grid.isGridWindow());
    EXPECT_FALSE(other.isGridWindow());
}

TEST_F(GridTest, FirstAndLastUnlockedCellsAreSelected) {
    makeGrid(3, 2);
    grid.ssSetLock(1, 1, true);
    grid.ssSetLock(3, 2, true);
    // The search goes along the rows: (1, 1) is locked, so the first free cell is (2, 1). From the
    // end, (3, 2) is locked and (2, 2) is the last free one. The call also gives the grid the
    // focus.
    ASSERT_TRUE(grid.selectFirstOrLastUnlocked(true));
    EXPECT_EQ(active(), std::make_pair(2, 1));
    EXPECT_TRUE(grid.hasFocus());
    ASSERT_TRUE(grid.selectFirstOrLastUnlocked(false));
    EXPECT_EQ(active(), std::make_pair(2, 2));
    // Once every cell is locked there is nothing to select, and the call reports that with false.
    grid.ssSetLockRange(1, 1, 3, 2, true);
    EXPECT_FALSE(grid.selectFirstOrLastUnlocked(true));
}

TEST_F(GridTest, F8TogglesTheEditorOptionAndPassesTheKeyOn) {
    makeGrid(2, 2);
    // The edit look switches option 13 off, which gives the toggling a known starting point.
    grid.applyLook(0);
    grid.setFocus();
    ASSERT_FALSE(grid.ssGetBool(13));
    ASSERT_TRUE(driver.pressKey(ui::Key::f8));
    EXPECT_TRUE(grid.ssGetBool(13));
    ASSERT_TRUE(driver.pressKey(ui::Key::f8));
    EXPECT_FALSE(grid.ssGetBool(13));
    // With the member off, F8 leaves the option alone, so it keeps the value from the second
    // press.
    grid.f8Toggles = false;
    ASSERT_TRUE(driver.pressKey(ui::Key::f8));
    EXPECT_FALSE(grid.ssGetBool(13));
}

TEST_F(GridTest, PrivateMessageIsAnsweredWithZero) {
    makeGrid(1, 1);
    EXPECT_EQ(grid.send(Kry_Spread::kPrivateMessage, 5, 7), 0);
}

TEST_F(GridTest, LayoutIsReappliedOnResize) {
    makeGrid(3, 1);
    grid.ssSetBool(4, false);
    // The layout is set once and then applied by each resize: 600 pixels over three equal columns
    // give 200 each, and 300 give 100.
    grid.setLayout(1, 0, 0);
    grid.resize({600, 200});
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid.ssGetColWidthInPixels(c), 200) << c;
    grid.resize({300, 200});
    EXPECT_EQ(grid.ssGetColWidthInPixels(2), 100);
}

// ---- Context menu -----------------------------------------------------------------------

struct MenuEntry {
    int id;
    std::string text;
    // The generated comparison checks id and text, which lets whole menus be compared as lists.
    bool operator==(const MenuEntry&) const = default;
};

// Copies the entries out of the menu, so that they can be checked after it has closed.
std::vector<MenuEntry> entries(const ui::PopupMenu& menu) {
    std::vector<MenuEntry> out;
    for (const auto& item : menu.items()) out.push_back({item.id, item.text});
    return out;
}

TEST_F(GridTest, ContextMenuShowsItsActionsAndRunsTheChosenOne) {
    makeGrid(2, 3);
    fillCoordinates();
    // Action 1 is a separator, shown with id 0 and no text. Ids go by an item's place among the
    // real items and not by its action number: action 2 gets 32811 and action 4 gets 32812.
    ASSERT_TRUE(grid.setContextMenu({2, 1, 4}));
    std::vector<MenuEntry> shown;
    int answer = 32812;
    // The handler captures the answer by reference, so changing the variable later makes the same
    // handler choose another item.
    driver.onPopupMenu([&](const ui::PopupMenu& menu) {
        shown = entries(menu);
        return answer;
    });
    // Insert-row on row 2: a copy of row 2 above it.
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 2), ui::MouseButton::right));
    const std::vector<MenuEntry> expected = {
        {32811, dialString(1154).str()}, {0, ""}, {32812, dialString(774).str()}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(data(1, 2), "1,2");
    EXPECT_EQ(data(1, 3), "1,2");
    EXPECT_EQ(data(1, 4), "1,3");

    // Copy of the clicked cell.
    answer = 32811;
    ASSERT_TRUE(driver.clickAt(grid, centre(2, 4), ui::MouseButton::right));
    // The row inserted before moved the old row 3 to position 4, so the clicked cell reads "2,3".
    // Only the first three characters are compared, which leaves open what follows the cell's text
    // on the clipboard.
    EXPECT_EQ(ui::desktop().clipboardText().substr(0, 3), "2,3");
    EXPECT_EQ(grid.rowCount(), 4);

    // An id beyond the list's items does nothing.
    answer = 32816;
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 1), ui::MouseButton::right));
    EXPECT_EQ(grid.rowCount(), 4);
}

TEST_F(GridTest, ContextMenuStopsAfterTenItems) {
    makeGrid(2, 2);
    // Twelve items with separators between: after the tenth item nothing
    // more is added, not even a separator.
    std::vector<int> actions = {2, 3, 1, 4, 5, 6, 7, 1, 8, 9, 2, 3, 1, 4, 5};
    ASSERT_TRUE(grid.setContextMenu(actions));
    std::vector<MenuEntry> shown;
    driver.onPopupMenu([&](const ui::PopupMenu& menu) {
        shown = entries(menu);
        return 0;
    });
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 1), ui::MouseButton::right));
    std::vector<int> ids;
    for (const MenuEntry& e : shown) ids.push_back(e.id);
    // The ids are not consecutive: the first two items get 32811 and 32812, the next three 32816
    // to 32818, the sixth 32800 and the last four 32801 to 32804. Code that maps an id back to its
    // action has to follow these jumps and cannot subtract a fixed base.
    EXPECT_EQ(ids, (std::vector<int>{32811, 32812, 0, 32816, 32817, 32818, 32800, 0, 32801, 32802, 32803, 32804}));

    // No menu without actions.
    ASSERT_TRUE(grid.setContextMenu({}));
    // Emptied first, because a menu that never opens does not run the handler, and the previous
    // list would still be there.
    shown.clear();
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 1), ui::MouseButton::right));
    EXPECT_TRUE(shown.empty());
}

TEST_F(GridTest, ContextMenuChecksTheSelectedBoxes) {
    makeGrid(2, 3);
    grid.setCheckBoxColumn(1, false, false);
    // Action 8 switches boxes on and action 9 switches them off; as the first and second item they
    // answer to 32811 and 32812. No block is selected, so only the clicked cell changes and the
    // box in row 2 stays empty.
    grid.setContextMenu({8, 9});
    int answer = 32811;
    driver.onPopupMenu([&](const ui::PopupMenu&) { return answer; });
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 3), ui::MouseButton::right));
    EXPECT_EQ(data(1, 3), "1");
    EXPECT_EQ(data(1, 2), "");
    answer = 32812;
    ASSERT_TRUE(driver.clickAt(grid, centre(1, 3), ui::MouseButton::right));
    EXPECT_EQ(data(1, 3), "0");
}

// ---- Find dialog ownership -------------------------------------------------------------------

TEST_F(GridTest, F3AndF5OpenOneFindDialogWhichTheGridFrees) {
    auto owned = std::make_unique<Kry_Spread>();
    ASSERT_TRUE(owned->createFromPlaceholder(&host, kPlaceholderId, true));
    owned->setColCount(1, false);
    owned->setRowCount(1);
    owned->setFocus();
    ASSERT_TRUE(driver.pressKey(ui::Key::f3));
    ASSERT_NE(owned->findDialog, nullptr);
    // The plain pointer is kept to show that F5 uses the same dialog again. The grid remains the
    // owner.
    DlgFindReplace* dlg = owned->findDialog.get();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->replaceMode);
    EXPECT_FALSE(dlg->item(DlgFindReplace::replaceFieldId)->isVisible());
    // F5 has to reach the grid, so the focus is put back there and not left with the opened
    // dialog.
    owned->setFocus();
    ASSERT_TRUE(driver.pressKey(ui::Key::f5));
    EXPECT_EQ(owned->findDialog.get(), dlg) << "one dialog per grid";
    EXPECT_TRUE(dlg->replaceMode);
    EXPECT_TRUE(dlg->item(DlgFindReplace::replaceFieldId)->isVisible());
    // The plain pointer is invalid once the grid is gone, but the handle can still be asked
    // whether its window exists.
    ui::WindowHandle window = dlg->handle();
    owned.reset();
    EXPECT_FALSE(window.isWindow()) << "the grid's destruction closes its find dialog";
}

}  // namespace
}  // namespace gridtest
