// The grid model: counts, texts of the four kinds, cell types, structure
// editing, spans, locks, fonts, sizes, options and edit state.
#include <gtest/gtest.h>

#include <string>

#include "spread/sheet.h"

namespace spread {
namespace {

Sheet grid(int cols, int rows) {
    Sheet s;
    s.setMaxCols(cols);
    s.setMaxRows(rows);
    return s;
}

TEST(SpreadSheet, CountsAndAddressing) {
    Sheet s = grid(3, 4);
    // Cells inside the counts and the header (as -32767 and as 0) are
    // valid; everything else is refused.
    struct Addr { int col, row; bool valid; };
    const Addr table[] = {{1, 1, true}, {3, 4, true}, {kHeader, 2, true}, {0, 2, true}, {2, kHeader, true},
                          {kHeader, kHeader, true}, {4, 1, false}, {1, 5, false}, {-1, 1, false}, {1, -2, false}};
    for (const Addr& a : table) {
        EXPECT_EQ(s.isValidCell(a.col, a.row), a.valid) << a.col << "," << a.row;
        EXPECT_EQ(s.setData(a.col, a.row, "x"), a.valid) << a.col << "," << a.row;
    }
    EXPECT_EQ(s.data(0, 2), "x") << "0 and the header coordinate are the same cell";
    EXPECT_FALSE(s.setMaxRows(-1));
    EXPECT_FALSE(s.setMaxCols(kMaxCols + 1));
    // Shrinking keeps the cells; growing back shows them again.
    s.setData(3, 4, "kept");
    ASSERT_TRUE(s.setMaxRows(2));
    EXPECT_EQ(s.data(3, 4), "");
    ASSERT_TRUE(s.setMaxRows(4));
    EXPECT_EQ(s.data(3, 4), "kept");
}

TEST(SpreadSheet, TextKindsOfACell) {
    Sheet s = grid(3, 3);
    s.setData(1, 1, "2");
    s.setFormula(2, 1, "=A1*3");
    s.setTag(3, 1, "hidden");
    std::string out;
    // kind, cell, expected text, whether the read succeeds
    struct Read { TextKind kind; int col; const char* text; bool ok; };
    const Read reads[] = {
        {TextKind::Data, 1, "2", true},     {TextKind::Formula, 1, "", false}, {TextKind::Value, 1, "2", true},
        {TextKind::Data, 2, "6", true},     {TextKind::Formula, 2, "=A1*3", true}, {TextKind::Value, 2, "6", true},
        {TextKind::Tag, 3, "hidden", true}, {TextKind::Data, 3, "", false},
    };
    for (const Read& r : reads) {
        EXPECT_EQ(s.cellText(r.col, 1, r.kind, out), r.ok) << int(r.kind) << " col " << r.col;
        EXPECT_EQ(out, r.text);
    }
    // Data replaces a formula.
    s.setData(2, 1, "plain");
    EXPECT_FALSE(s.hasFormula(2, 1));
    s.setData(1, 1, "5");
    EXPECT_EQ(s.value(2, 1), "plain");
}

TEST(SpreadSheet, CellTypesReadAndWriteValues) {
    Sheet s = grid(6, 3);
    s.setCellType(1, 1, CellType::comboBox(0x100000, "red\tgreen\tblue"));
    s.setCellType(2, 1, CellType::checkBox(768, "", 6, 11, 12));
    s.setCellType(3, 1, CellType::number(0x10000200, 2, 9999, -9999, true));
    s.setCellType(4, 1, CellType::edit(0x110000, 5, 0, 2));
    s.setCellType(5, 1, CellType::comboBox(2, "a\tb"));
    s.setCellType(6, 1, CellType::integer(0, 0, 100));
    // The type codes the callers test.
    EXPECT_EQ(s.cellTypeCode(1, 1), 8);
    EXPECT_EQ(s.cellTypeCode(2, 1), 12);
    EXPECT_EQ(s.cellTypeCode(3, 1), 14);
    EXPECT_EQ(s.cellTypeCode(6, 1), 10);
    EXPECT_EQ(s.cellTypeCode(1, 2), 0);
    EXPECT_EQ(s.cellType(3, 1).minimum, -9999) << "bounds given in either order";

    // cell, value written, data stored, value read back
    struct Io { int col; const char* write; const char* data; const char* value; };
    const Io table[] = {
        {1, "2", "blue", "2"},      // combo: the value is the index
        {1, "7", "", "-1"},         // an index outside the items selects nothing
        {2, "1", "1", "1"},         // check box: "1" / "0"
        {2, "0", "0", "0"},
        {3, "3.14159", "3.14159", "3.14"},  // number: shown with its decimals
        {3, "123456", "9999", "9999.00"},   // clamped into the bounds
        {5, "zzz", "zzz", "-1"},    // an editable combo keeps free text
        {6, "42", "42", "42"},
    };
    for (const Io& io : table) {
        ASSERT_TRUE(s.setValue(io.col, 1, io.write)) << io.col << " " << io.write;
        EXPECT_EQ(s.data(io.col, 1), io.data) << io.col << " " << io.write;
        EXPECT_EQ(s.value(io.col, 1), io.value) << io.col << " " << io.write;
    }
    EXPECT_FALSE(s.setValue(3, 1, "abc")) << "a number cell refuses a text";
    EXPECT_EQ(s.value(2, 2), "") << "no type: plain empty";
    EXPECT_EQ(s.cellType(1, 1).items, (std::vector<std::string>{"red", "green", "blue"}));

    // Formulas see combo indices and check states as numbers.
    s.setValue(1, 1, "1");
    s.setValue(2, 1, "1");
    s.setFormula(1, 3, "=A1*10+B1");
    EXPECT_EQ(s.value(1, 3), "11");
    // A formula in a number cell shows its result with the cell's decimals.
    s.setFormula(3, 1, "=1/3");
    EXPECT_EQ(s.value(3, 1), "0.33");
    EXPECT_EQ(s.data(3, 1), "0.333333333333333");

    // The cell editor applies case and maximum length of edit cells.
    s.setActiveCell(4, 1);
    ASSERT_TRUE(s.setEditMode(true));
    s.setEditText("abcdefgh");
    EXPECT_EQ(s.editText(), "ABCDE");
    s.setEditMode(false);
    EXPECT_EQ(s.data(4, 1), "ABCDE");
    EXPECT_TRUE(s.getBool(option::Changed)) << "an edit sets the change flag";
}

TEST(SpreadSheet, LocksFontsColoursAndBorders) {
    Sheet s = grid(4, 4);
    s.setLockRange(2, 1, 2, 4, true);
    Font bold{"Tahoma", 15, true};
    s.setFontRange(kHeader, 1, 4, 1, bold);
    s.setColorRange(1, 2, 2, 2, Color{0xFF, 0x00});
    s.setBorderRange(3, 3, 4, 4, 2, 6, 0);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(s.isLocked(2, r));
        EXPECT_FALSE(s.isLocked(1, r));
    }
    EXPECT_TRUE(s.font(kHeader, 1).bold);
    EXPECT_TRUE(s.font(4, 1).bold);
    EXPECT_FALSE(s.font(4, 2).bold);
    EXPECT_EQ(s.color(2, 2).back, 0xFFu);
    EXPECT_EQ(s.color(3, 2).back, 0xFFFFFFu);
    int type = 0, style = 0;
    std::uint32_t color = 1;
    EXPECT_TRUE(s.border(4, 4, type, style, color));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(s.border(2, 4, type, style, color));
    // A locked cell does not open its editor.
    s.setActiveCell(2, 2);
    EXPECT_FALSE(s.setEditMode(true));
}

TEST(SpreadSheet, SpansAndTheirAnchors) {
    Sheet s = grid(6, 6);
    ASSERT_TRUE(s.addSpan(2, kHeader, 2, 1));
    ASSERT_TRUE(s.addSpan(3, 3, 2, 2));
    // Overlaps, a single cell and a block off the grid are refused.
    EXPECT_FALSE(s.addSpan(4, 4, 2, 2));
    EXPECT_FALSE(s.addSpan(1, 1, 1, 1));
    EXPECT_FALSE(s.addSpan(2, 1, kMaxCols, 1));
    Span sp;
    ASSERT_TRUE(s.spanAt(4, 4, sp));
    EXPECT_EQ(sp.col, 3);
    EXPECT_EQ(sp.row, 3);
    ASSERT_TRUE(s.spanAt(3, 0, sp));
    EXPECT_EQ(sp.col, 2);
    EXPECT_FALSE(s.spanAt(5, 5, sp));
    // Structure edits move spans with their cells.
    s.insertRows(1);
    ASSERT_TRUE(s.spanAt(3, 4, sp));
    EXPECT_EQ(sp.row, 4);
    s.deleteCols(1);
    ASSERT_TRUE(s.spanAt(2, 4, sp));
    EXPECT_EQ(sp.col, 2);
    EXPECT_TRUE(s.removeSpan(2, 4));
    EXPECT_FALSE(s.spanAt(2, 4, sp));
}

// Fills column c with "r<row>" texts and a format per row.
void fillColumn(Sheet& s, int c) {
    for (int r = 0; r <= s.maxRows(); ++r) s.setData(c, r, (r == 0 ? "title" : "r" + std::to_string(r)));
}

TEST(SpreadSheet, InsertDeleteMoveContentFormatsAndSizes) {
    Sheet s = grid(3, 5);
    fillColumn(s, 1);
    s.setRowHeightInPixels(3, 33);
    s.setColWidthInPixels(2, 77);
    s.setLock(1, 3, true);
    ASSERT_TRUE(s.insertRows(3, 2));
    EXPECT_EQ(s.data(1, 2), "r2");
    EXPECT_EQ(s.data(1, 3), "");
    EXPECT_EQ(s.data(1, 5), "r3");
    EXPECT_TRUE(s.isLocked(1, 5));
    EXPECT_EQ(s.rowHeightInPixels(5), 33);
    EXPECT_EQ(s.maxRows(), 5) << "the count stays; the last rows move past it";
    s.setMaxRows(7);
    EXPECT_EQ(s.data(1, 7), "r5");
    ASSERT_TRUE(s.deleteRows(1, 2));
    EXPECT_EQ(s.data(1, 3), "r3");
    EXPECT_EQ(s.maxRows(), 5);
    ASSERT_TRUE(s.insertCols(2));
    EXPECT_EQ(s.colWidthInPixels(3), 77);
    EXPECT_EQ(s.data(1, 3), "r3");
    ASSERT_TRUE(s.deleteCols(1));
    EXPECT_EQ(s.data(1, 3), "");
    EXPECT_EQ(s.colWidthInPixels(2), 77);
    // Out of range is refused.
    EXPECT_FALSE(s.insertRows(s.maxRows() + 2));
    EXPECT_FALSE(s.deleteRows(0));
    EXPECT_FALSE(s.deleteCols(s.maxCols() + 1));
}

TEST(SpreadSheet, InsertAtTopOfALargeGridKeepsEveryRow) {
    Sheet s = grid(2, 100000);
    for (int r = 1; r <= 100000; ++r) s.setData(1, r, std::to_string(r));
    s.setMaxRows(100001);
    ASSERT_TRUE(s.insertRows(1));
    EXPECT_EQ(s.data(1, 1), "");
    EXPECT_EQ(s.data(1, 2), "1");
    EXPECT_EQ(s.data(1, 100001), "100000");
}

TEST(SpreadSheet, CopyAndSwapRanges) {
    Sheet s = grid(3, 4);
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 3; ++c) s.setData(c, r, std::to_string(c) + ":" + std::to_string(r));
    s.setCellType(2, 1, CellType::checkBox(768, "", 6, 1, 2));
    s.setLock(3, 1, true);
    // A whole row with its header cell onto another row.
    ASSERT_TRUE(s.copyRange(kHeader, 1, 3, 1, kHeader, 4));
    EXPECT_EQ(s.data(0, 4), "0:1");
    EXPECT_EQ(s.data(3, 4), "3:1");
    EXPECT_EQ(s.cellTypeCode(2, 4), 12);
    EXPECT_TRUE(s.isLocked(3, 4));
    // Overlapping copy one row down behaves as through a buffer.
    ASSERT_TRUE(s.copyRange(1, 1, 1, 2, 1, 2));
    EXPECT_EQ(s.data(1, 2), "1:1");
    EXPECT_EQ(s.data(1, 3), "1:2");
    // Swapping rows 1 and 3, all columns.
    std::string row1 = s.data(2, 1), row3 = s.data(2, 3);
    ASSERT_TRUE(s.swapRange(1, 1, 3, 1, 1, 3));
    EXPECT_EQ(s.data(2, 1), row3);
    EXPECT_EQ(s.data(2, 3), row1);
    EXPECT_EQ(s.cellTypeCode(2, 3), 12);
    EXPECT_FALSE(s.swapRange(1, 1, 3, 2, 1, 2)) << "overlapping blocks";
    EXPECT_FALSE(s.copyRange(1, 1, 3, 1, 2, 1)) << "target leaves the grid";
}

TEST(SpreadSheet, HugeBlocksCostWhatTheirCellsCostNotTheirArea) {
    // A grid of the largest size with a few cells: copying and swapping the
    // whole of it must follow the stored cells (a run over 17 billion cells
    // would not end), and formats over it are refused, not allocated.
    Sheet s = grid(kMaxCols, kMaxRows);
    s.setData(1, 1, "a");
    s.setData(3, 2, "b");
    s.setData(1, kMaxRows, "last");
    ASSERT_TRUE(s.copyRange(1, 1, kMaxCols - 1, kMaxRows - 1, 2, 2));
    EXPECT_EQ(s.data(2, 2), "a");
    EXPECT_EQ(s.data(4, 3), "b");
    EXPECT_EQ(s.data(3, 2), "") << "the target block is emptied where the source is empty";
    EXPECT_EQ(s.data(1, kMaxRows), "last") << "outside the target";
    ASSERT_TRUE(s.swapRange(1, 1, 1, kMaxRows / 2, 2, kMaxRows / 2 + 1));
    EXPECT_EQ(s.data(2, kMaxRows / 2 + 1), "a");
    EXPECT_FALSE(s.setLockRange(1, 1, kMaxCols, kMaxRows, true));
    EXPECT_FALSE(s.isLocked(5, 5));
}

TEST(SpreadSheet, SizesInPixelsAndUnitsAndTextExtents) {
    Sheet s = grid(3, 3);
    // units <-> pixels, both directions
    s.setColWidth(1, 10);
    EXPECT_EQ(s.colWidthInPixels(1), 70);
    s.setColWidthInPixels(2, 35);
    EXPECT_DOUBLE_EQ(s.colWidth(2), 5);
    s.setRowHeight(1, 15);
    EXPECT_EQ(s.rowHeightInPixels(1), 20);
    s.setRowHeightInPixels(0, 30);
    EXPECT_DOUBLE_EQ(s.rowHeight(kHeader), 22.5);
    EXPECT_FALSE(s.setColWidthInPixels(4, 10));
    // Longer texts and bold fonts measure wider; lines add height.
    s.setData(1, 1, "short");
    s.setData(1, 2, "a much longer text");
    s.setData(1, 3, "two\nlines");
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(s.maxTextCellSize(1, 1, w1, h1));
    ASSERT_TRUE(s.maxTextCellSize(1, 2, w2, h2));
    ASSERT_TRUE(s.maxTextCellSize(1, 3, w3, h3));
    EXPECT_GT(w2, w1);
    EXPECT_GT(h3, h1);
    s.setFont(1, 1, Font{"Tahoma", 15, true});
    double wb = 0, hb = 0;
    s.maxTextCellSize(1, 1, wb, hb);
    EXPECT_GT(wb, w1);
    // An installed measure is used.
    s.setTextMeasure([](const Font&, std::string_view t, int& w, int& h) { w = int(t.size()) * 10; h = 10; });
    s.maxTextCellSize(1, 1, w1, h1);
    EXPECT_DOUBLE_EQ(w1, (50 + 6) / 7.0);
}

TEST(SpreadSheet, OptionsActiveCellSelectionAndEditSelection) {
    Sheet s = grid(4, 4);
    // Defaults of the mapped options.
    EXPECT_TRUE(s.getBool(option::RowHeaders));
    EXPECT_TRUE(s.getBool(option::AutoCalc));
    EXPECT_FALSE(s.getBool(option::Changed));
    EXPECT_FALSE(s.setBool(option::Count, true));
    int c = 0, r = 0, c2 = 0, r2 = 0;
    EXPECT_FALSE(s.activeCell(c, r));
    ASSERT_TRUE(s.setSelectBlock(2, 2, 3, 4));
    ASSERT_TRUE(s.selectBlock(c, r, c2, r2));
    EXPECT_EQ(c2, 3);
    ASSERT_TRUE(s.activeCell(c, r));
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(s.setSelectBlock(1, 1, 9, 1));
    s.setData(2, 2, "hello");
    ASSERT_TRUE(s.setEditMode(true));
    int a = 0, b = 0;
    ASSERT_TRUE(s.getSel(a, b));
    EXPECT_EQ(b, 5) << "entering edit mode selects the text";
    s.setSel(1, 3);
    s.getSel(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    s.setSel(4, 99);
    s.getSel(a, b);
    EXPECT_EQ(b, 5);
    // Leaving without commit keeps the data.
    s.setEditText("bye");
    s.setEditMode(false, false);
    EXPECT_EQ(s.data(2, 2), "hello");
    EXPECT_FALSE(s.getSel(a, b));
    // With option 0 typed "=" texts become formulas.
    s.setBool(option::AllowFormulas, true);
    s.setEditMode(true);
    s.setEditText("=1+1");
    s.setEditMode(false);
    EXPECT_EQ(s.formula(2, 2), "=1+1");
    EXPECT_EQ(s.value(2, 2), "2");
}

TEST(SpreadSheet, ClipboardTextOfABlock) {
    Sheet s = grid(3, 3);
    s.setData(1, 1, "a");
    s.setData(2, 1, "b");
    s.setData(1, 2, "c");
    s.setFormula(2, 2, "=1+1");
    EXPECT_EQ(s.clipText(1, 1, 2, 2), "a\tb\r\nc\t2\r\n");
    // Pasting: lines end in LF or CR LF, what passes the counts is dropped,
    // a locked cell keeps its text.
    s.setLock(2, 3, true);
    s.setData(2, 3, "locked");
    EXPECT_TRUE(s.pasteText(2, 2, "x\ty\tz\r\np\tq\nlost\n"));
    EXPECT_EQ(s.data(2, 2), "x");
    EXPECT_FALSE(s.hasFormula(2, 2));
    EXPECT_EQ(s.data(3, 2), "y");
    EXPECT_EQ(s.data(2, 3), "locked");
    EXPECT_EQ(s.data(3, 3), "q");
    EXPECT_FALSE(s.pasteText(3, 3, "q")) << "nothing changed";
}

// Cells with tabs, line ends or a leading quote travel in double quotes, as
// spreadsheet programs write and read them; each row of the table is a cell
// text, its clipboard form, and how a paste of that form reads back.
TEST(SpreadSheet, ClipboardTextQuotesWhatWouldBreakTheBlock) {
    struct Case {
        const char* what;
        std::string data, clip;
    };
    const Case cases[] = {
        {"plain text stays bare", "IPE 200", "IPE 200"},
        {"a line break inside a cell", "first\r\nsecond", "\"first\r\nsecond\""},
        {"a tab inside a cell", "a\tb", "\"a\tb\""},
        {"a leading quote, doubled", "\"quoted\" text", "\"\"\"quoted\"\" text\""},
        {"a quote inside stays bare", "12\" pipe", "12\" pipe"},
    };
    for (const Case& c : cases) {
        Sheet s = grid(2, 2);
        s.setData(1, 1, c.data);
        s.setData(2, 1, "next");
        EXPECT_EQ(s.clipText(1, 1, 2, 1), c.clip + "\tnext\r\n") << c.what;
        Sheet t = grid(2, 2);
        EXPECT_TRUE(t.pasteText(1, 1, s.clipText(1, 1, 2, 1))) << c.what;
        EXPECT_EQ(t.data(1, 1), c.data) << c.what;
        EXPECT_EQ(t.data(2, 1), "next") << c.what;
        EXPECT_EQ(t.data(1, 2), "") << c.what << ": no row of its own";
    }
    // From other programs: text after a closing quote is kept, a quote that
    // never closes is taken as it stands, CR alone ends a row.
    Sheet s = grid(3, 3);
    EXPECT_TRUE(s.pasteText(1, 1, "\"a\"b\t\"open\rlast"));
    EXPECT_EQ(s.data(1, 1), "ab");
    EXPECT_EQ(s.data(2, 1), "\"open");
    EXPECT_EQ(s.data(1, 2), "last");
}

}  // namespace
}  // namespace spread
