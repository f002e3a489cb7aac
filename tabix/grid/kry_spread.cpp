// Kry_Spread: the steps of each operation.
//
// Sections:
//   1. Construction, creation and the house look
//   2. Layouts
//   3. Counts, fonts and fitting
//   4. Texts and typed columns
//   5. Cell types and linked check boxes
//   6. Structure editing
//   7. Selection, Tab and keys
//   8. Context menu
//   9. Find and replace helpers
//  10. Free helpers
#include "tabix/grid/kry_spread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "keldra/kry_settings.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/grid/dlg_find_replace.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/desktop.h"
#include "ui/resources.h"

namespace {

// Grid options the wrapper sets by number.
constexpr int kOptHeaderColumn = 4;
// Set to false before a run of option, colour or count changes and back to true after it. Both
// applyLook and gridSetupListGrid end with it on, so a caller that turned it off must turn it off
// again after calling either.
constexpr int kOptRedraw = 8;
constexpr int kOptHScroll = 10;
constexpr int kOptEditModePermanent = 13;
constexpr int kOptChanged = 30;

// System colours as the grid takes them: 0x80000000 + the colour's number.
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kSystemForeground = 0x8000000B;
constexpr int kStaticTextStyle = 140;

// A cell of the text operations: 0 and kHeader both address the header.
int headerOrSelf(int index) { return index == 0 ? spread::kHeader : index; }

spread::Font makeFont(const Kry_String& name, int height, bool bold) {
    spread::Font f;
    f.name = name.str();
    f.height = height;
    f.bold = bold;
    return f;
}

Kry_String joinWithTabs(const Kry_StringArray& items) { return arrToStr(items, '\t'); }

Kry_String doubleText(double value) { return Kry_String(value, 2, false); }

}  // namespace

// ============================================================================
// 1. Construction, creation and the house look
// ============================================================================

const std::vector<int>& Kry_Spread::contextCommandIds() {
    // The order is the contract: buildContextMenu hands these ids out by position to the entries
    // that are not separators, and onCommand turns the position back into an action. An id says
    // nothing by itself about which action it runs.
    static const std::vector<int> ids{32811, 32812, 32816, 32817, 32818, 32800, 32801, 32802, 32803, 32804};
    return ids;
}

Kry_Spread::Kry_Spread() = default;

Kry_Spread::~Kry_Spread() {
    // The find dialog's window goes first: it reads the grid's options as
    // it closes.
    if (findDialog) ui::desktop().deleteLater(std::move(findDialog));
    contextMenu.reset();
}

// Replaces the dialog's placeholder control by this grid, under the same id and at the same place.
// Refuses a second call, a parent that is not live and an id without a control, and in these cases
// the dialog is left as it was.
bool Kry_Spread::createFromPlaceholder(ui::Window* parent, int id, bool exactRect) {
    if (!parent || !parent->isLive() || created) return false;
    ui::Window* placeholder = parent->child(id);
    if (!placeholder) return false;
    ui::Rect outer = parent->windowRect();
    ui::Rect r = placeholder->windowRect();
    // Turns the placeholder's rectangle into offsets from the parent's outer corner. With the
    // parent at (100, 50) and the placeholder's corner at (115, 90) this gives (15, 40), and
    // without exactRect the shift below makes it (10, 20).
    r = {r.left - outer.left, r.top - outer.top, r.right - outer.left, r.bottom - outer.top};
    if (!exactRect) {
        // The window rectangle includes the parent's frame and caption.
        r = {r.left - 5, r.top - 20, r.right - 5, r.bottom - 20};
    }
    // The placeholder goes first, so that two children of the parent do not hold the same id while
    // the grid is created.
    placeholder->destroy();
    if (!create(parent, id, "", r, ui::style::child | ui::style::visible)) return false;
    // The counts are set through the grid's own calls because setRowCount and setColCount refuse
    // to work until created is true. Starting from 0 also makes the first growth take their path
    // for an empty grid.
    ssSetMaxRows(0);
    ssSetMaxCols(0);
    created = true;
    controlId = id;
    ssSetAppearance(1);
    for (int action = 0; action <= 2; ++action) ssClearActionKey(action);
    return true;
}

// Mode 0 and mode 1 differ in permanent edit mode, the horizontal scroll bar option and the action
// of Enter in the editor. With another mode number these three stay as they are and the rest of
// the look is still applied.
bool Kry_Spread::applyLook(int mode) {
    if (!created) return false;
    ssSetBool(kOptRedraw, false);
    // Option 21 is set three times, always on: that is the sequence the
    // dialogs were tuned with.
    static const std::pair<int, bool> sequence[] = {
        {12, false}, {7, false}, {21, true}, {26, false}, {34, true},
        {32, true}, {18, false}, {21, true}, {22, true}, {21, true},
    };
    for (const auto& [index, on] : sequence) ssSetBool(index, on);
    ssSetGrayAreaColor(kButtonFace, kSystemForeground);
    ssSetCursor(1, -1);
    ssSetSelColor(0x6A240A, 0xFFFFFF);
    // Must come after the sequence above, which turns option 18 off: here it goes on again and
    // stays on. Option 4 is the header column that layoutFrame counts as a slot.
    for (int index : {11, 3, 4, 18}) ssSetBool(index, true);
    ssSetLockColor(0xE6E6E6, kSystemForeground);
    if (mode == 1) {
        ssSetBool(kOptEditModePermanent, true);
        ssSetBool(kOptHScroll, false);
        ssSetEditEnterAction(0);
    } else if (mode == 0) {
        ssSetBool(kOptEditModePermanent, false);
        ssSetBool(kOptHScroll, true);
        ssSetEditEnterAction(5);
    }
    ssSetBool(kOptRedraw, true);
    return true;
}

// Only stores the choice; widths change at the next relayout, which onSize also triggers. For mode
// 3 the two numbers are the count and the percentage, for mode 4 the column and its width; modes 1
// and 2 ignore them.
void Kry_Spread::setLayout(int mode, int a, int b) {
    layoutMode = mode;
    layoutA = a;
    layoutB = b;
}

// Stores the lists for mode 5, the one mode that reads them. As with setLayout, nothing moves
// until relayout runs.
void Kry_Spread::setLayoutColumns(int mode, const std::vector<int>& columns, const std::vector<int>& widths) {
    layoutMode = mode;
    layoutColumns = columns;
    layoutWidths = widths;
}

// Works out the widths anew from the stored layout, so it can be called after each change of size,
// column count or text. A mode outside 1 to 5 leaves the widths alone. In mode 2 the columns are
// fitted before the rows.
void Kry_Spread::relayout() {
    if (!created) return;
    switch (layoutMode) {
        case 1: gridEqualColumns(this, true, -1); break;
        case 2:
            fitColumnsToText();
            fitRowsToText();
            break;
        case 3: gridProportionalColumns(this, layoutA, layoutB); break;
        case 4: gridFixedColumn(this, layoutA, layoutB); break;
        case 5: gridColumnWidths(this, layoutColumns, layoutWidths); break;
        default: break;
    }
}

void Kry_Spread::onSize(ui::Size size) {
    // The base class takes the new size first, because the layouts read the client width from the
    // grid.
    TSpread::onSize(size);
    relayout();
}

int64_t Kry_Spread::onMessage(const ui::Message& message) {
    // The grid's note that its cell editor opened: answered and ignored.
    if (message.code == kPrivateMessage) return 0;
    return TSpread::onMessage(message);
}

// ============================================================================
// 2. Layouts
// ============================================================================

namespace {

// The measurements shared by the pixel layouts. They are read afresh at each call, since the
// client width and the header column can change between two of them.
struct LayoutFrame {
    int width = 0;        // W
    int cols = 0;
    bool headerShown = false;
    // The number of columns the width is divided among, with the header column counted when it is
    // shown: 4 columns and a visible header make 5 slots.
    int slots = 0;
};

// Fails for a null grid, one not yet created and one without columns. After success slots is
// therefore at least 1 and can be divided by; a layout that sets a column aside still has to check
// what is left.
bool layoutFrame(Kry_Spread* grid, LayoutFrame& f) {
    if (!grid || !grid->created) return false;
    f.cols = grid->colCount();
    if (f.cols < 1) return false;
    f.width = grid->ssGetClientWidth();
    f.headerShown = grid->ssGetBool(kOptHeaderColumn);
    f.slots = f.headerShown ? f.cols + 1 : f.cols;
    return true;
}

}  // namespace

// Gives all slots the same width, or one column a fixed width and the others equal shares. With a
// width of 400, 3 columns and a visible header, each slot gets 100; with fixedWidth 70 the others
// get (400 - 70) / 3 = 110.
void gridEqualColumns(Kry_Spread* grid, bool fixedFirst, int fixedWidth) {
    LayoutFrame f;
    if (!layoutFrame(grid, f)) return;
    int equal = f.width / f.slots;
    // A fixed width below 1 means none is wanted. One wider than the equal share is dropped too,
    // so that the fixed column does not squeeze the others.
    if (fixedWidth < 1 || equal < fixedWidth) {
        for (int c = 1; c <= f.cols; ++c) grid->ssSetColWidthInPixels(c, equal);
        grid->ssSetColWidthInPixels(spread::kHeader, equal);
        return;
    }
    // A single slot has nobody to share the rest with.
    if (f.slots - 1 < 1) return;
    int rest = (f.width - fixedWidth) / (f.slots - 1);
    int fixedCol = fixedFirst ? 1 : f.cols;
    for (int c = 1; c <= f.cols; ++c) grid->ssSetColWidthInPixels(c, c == fixedCol ? fixedWidth : rest);
    grid->ssSetColWidthInPixels(spread::kHeader, rest);
}

// The first count columns, or the last ones when count is negative, share percent of the width,
// and the other slots share the rest. With width 500, 4 columns and a visible header, count 2 and
// percent 50 give 250 / 2 = 125 each, and the other three slots get 250 / 3 = 83.
void gridProportionalColumns(Kry_Spread* grid, int count, int percent) {
    LayoutFrame f;
    if (!layoutFrame(grid, f)) return;
    bool fromStart = count >= 0;
    int k = std::abs(count);
    // No proportional column, more than there are, or nothing left over to
    // share the rest: no sensible widths, so they stay.
    if (k < 1 || k > f.cols || f.slots - k < 1) return;
    // The percentage is for the k columns together, not for each. Rounding down keeps their sum
    // within it, and the pixels cut off here go into the rest computed next.
    int each = static_cast<int>(std::trunc(f.width * (percent / 100.0) / k));
    int rest = (f.width - each * k) / (f.slots - k);
    for (int c = 1; c <= f.cols; ++c) {
        bool proportional = fromStart ? c <= k : c > f.cols - k;
        grid->ssSetColWidthInPixels(c, proportional ? each : rest);
    }
    if (f.headerShown) grid->ssSetColWidthInPixels(spread::kHeader, rest);
}

// One column keeps the given width and the other slots share what is left. Either 0 or kHeader
// names the header column. With width 400, 3 columns, a visible header and column 2 fixed at 130,
// the other three slots get 270 / 3 = 90.
void gridFixedColumn(Kry_Spread* grid, int col, int width) {
    LayoutFrame f;
    if (!layoutFrame(grid, f)) return;
    if (col == spread::kHeader) col = 0;
    if (f.slots - 1 < 1) return;
    int rest = (f.width - width) / (f.slots - 1);
    if (col == 0) grid->ssSetColWidthInPixels(spread::kHeader, width);
    for (int c = 1; c <= f.cols; ++c) grid->ssSetColWidthInPixels(c, c == col ? width : rest);
    if (col != 0 && f.headerShown) grid->ssSetColWidthInPixels(spread::kHeader, rest);
}

// Sets the listed columns to their own widths and divides what is left among the unlisted slots.
// With width 500, 4 columns, a visible header, columns {1, 3} and widths {120, 80}, three slots
// are free and get 300 / 3 = 100 each.
void gridColumnWidths(Kry_Spread* grid, const std::vector<int>& columns, const std::vector<int>& widths) {
    LayoutFrame f;
    if (!layoutFrame(grid, f)) return;
    std::size_t k = std::min(columns.size(), widths.size());
    long long sum = 0;
    for (std::size_t i = 0; i < k; ++i) sum += widths[i];
    // Each listed pair is counted as one slot, so the list must name a column once only; a
    // repeated one would count twice here and make the shares too wide.
    int free = f.slots - static_cast<int>(k);
    // Searches the whole column list, also entries that have no width of their own. The header
    // column is asked for as 0 and matches both 0 and kHeader in the list.
    auto listed = [&](int c) {
        for (int l : columns) {
            if (l == c || (c == 0 && l == spread::kHeader)) return true;
        }
        return false;
    };
    // When the list covers all slots there is nobody to share with, and the division must not be
    // reached.
    if (free > 0) {
        int share = static_cast<int>((f.width - sum) / free);
        for (int c = 1; c <= f.cols; ++c)
            if (!listed(c)) grid->ssSetColWidthInPixels(c, share);
        if (f.headerShown && !listed(0)) grid->ssSetColWidthInPixels(spread::kHeader, share);
    }
    for (std::size_t p = 0; p < columns.size() && p < widths.size(); ++p)
        grid->ssSetColWidthInPixels(headerOrSelf(columns[p]), widths[p]);
}

// ============================================================================
// 3. Counts, fonts and fitting
// ============================================================================

int Kry_Spread::rowCount() const { return created ? ssGetMaxRows() : -1; }

// Gives -1 before creation, as rowCount does, so loops from 1 up to the count do not run at all
// and range checks fail without a separate test.
int Kry_Spread::colCount() const { return created ? ssGetMaxCols() : -1; }

// Shrinking or keeping the count ends right after the grid has taken it. Growing also fills each
// new row as a copy of the last old one and sets the fonts again. From 3 to 5 rows, rows 4 and 5
// both become copies of row 3.
bool Kry_Spread::setRowCount(int n) {
    if (!created) return false;
    // Read before the count changes: it tells growth from shrinking and names the row to copy
    // from.
    int old = rowCount();
    if (!ssSetMaxRows(n)) return false;
    if (n <= old) return true;
    int cols = colCount();
    // A grid without rows has only its header row to copy, and header
    // texts do not belong in data rows: new rows then start empty.
    if (old > 0) {
        // The range starts at the header column, so the row's header cell is copied along with its
        // data. A caller that wants empty new rows has to overwrite them.
        for (int r = old + 1; r <= n; ++r) ssCopyRange(spread::kHeader, old, std::max(cols, 0), old, spread::kHeader, r);
    }
    spread::Font bold = makeFont(fontName, fontHeight, true);
    if (old == 0) {
        setHeaderFonts();
    } else {
        ssSetFontRange(spread::kHeader, old, spread::kHeader, n, bold);
        ssSetTextTip(1, 0, bold, ssGetTextTipColor());
    }
    // Data cells get the plain font again over the whole grown part, starting with the last old
    // row. The start is at least 1 because row 0 would be the header, which stays bold.
    if (cols >= 1) ssSetFontRange(1, std::max(old, 1), cols, n, makeFont(fontName, fontHeight, false));
    return true;
}

// The counterpart of setRowCount, except that the contents of the last old column are copied only
// on request. insertColumn and deleteColumn pass false because they fill or drop the column
// themselves.
bool Kry_Spread::setColCount(int n, bool copyPrevious) {
    if (!created) return false;
    int old = colCount();
    if (!ssSetMaxCols(n)) return false;
    if (n <= old) return true;
    int rows = rowCount();
    if (copyPrevious && old > 0) {
        for (int c = old + 1; c <= n; ++c) ssCopyRange(old, spread::kHeader, old, std::max(rows, 0), c, spread::kHeader);
    }
    spread::Font bold = makeFont(fontName, fontHeight, true);
    if (old == 0) {
        setHeaderFonts();
    } else {
        ssSetFontRange(old, spread::kHeader, n, spread::kHeader, bold);
        ssSetTextTip(1, 0, bold, ssGetTextTipColor());
    }
    if (rows >= 1) ssSetFontRange(std::max(old, 1), 1, n, rows, makeFont(fontName, fontHeight, false));
    return true;
}

// The result speaks for the cells alone; whether the tip took the font is not reported. Callers
// that format plain data pass withTip as false, so the tips keep the bold header font.
bool Kry_Spread::setFontRange(int c1, int r1, int c2, int r2, const Kry_String& name, int height, bool bold,
                              bool withTip) {
    if (!created) return false;
    spread::Font font = makeFont(name, height, bold);
    bool ok = ssSetFontRange(c1, r1, c2, r2, font);
    // Tips keep the colours the grid has.
    if (withTip) ssSetTextTip(1, 0, font, ssGetTextTipColor());
    return ok;
}

// Sets the column headers and the row headers in bold; the corner cell belongs to neither range. A
// side without columns or rows is skipped and does not count as a failure.
bool Kry_Spread::setHeaderFonts() {
    if (!created) return false;
    bool ok = true;
    // The call stands before "&& ok" so that it runs even if an earlier one failed. Swapped round,
    // a failure here would leave the row headers without their font.
    if (colCount() >= 1) ok = setFontRange(1, spread::kHeader, colCount(), spread::kHeader, fontName, fontHeight, true, true) && ok;
    if (rowCount() >= 1) ok = setFontRange(spread::kHeader, 1, spread::kHeader, rowCount(), fontName, fontHeight, true, true) && ok;
    return ok;
}

// Covers the data cells from column 1 on and leaves out the row's header cell. Without columns the
// range would run from 1 to 0, so it is refused.
bool Kry_Spread::setRowFont(int row) {
    if (!created || colCount() < 1) return false;
    return setFontRange(1, row, colCount(), row, fontName, fontHeight, false, false);
}

bool Kry_Spread::setColFont(int col) {
    if (!created || rowCount() < 1) return false;
    return setFontRange(col, 1, col, rowCount(), fontName, fontHeight, false, false);
}

// The header text counts as well as the data, and cells the grid cannot measure are passed over.
// The measured width goes straight to ssSetColWidth, not to the pixel call the layouts use. If
// nothing could be measured, the column is set to width 0.
bool Kry_Spread::fitColumnWidth(int col) {
    if (!created) return false;
    double widest = 0;
    double w = 0, h = 0;
    if (ssGetMaxTextCellSize(col, spread::kHeader, w, h)) widest = std::max(widest, w);
    for (int r = 1; r <= rowCount(); ++r)
        if (ssGetMaxTextCellSize(col, r, w, h)) widest = std::max(widest, w);
    return ssSetColWidth(col, widest);
}

// Works along the row as fitColumnWidth does down the column, with the row's header cell included
// in the comparison.
bool Kry_Spread::fitRowHeight(int row) {
    if (!created) return false;
    double tallest = 0;
    double w = 0, h = 0;
    if (ssGetMaxTextCellSize(spread::kHeader, row, w, h)) tallest = std::max(tallest, h);
    for (int c = 1; c <= colCount(); ++c)
        if (ssGetMaxTextCellSize(c, row, w, h)) tallest = std::max(tallest, h);
    return ssSetRowHeight(row, tallest);
}

// The header cells become static text before the loop, since fitColumnWidth measures them too.
// Only columns 1 and up are fitted; the width of the header column itself is left to fitAll.
bool Kry_Spread::fitColumnsToText() {
    if (!created) return false;
    if (colCount() >= 1)
        ssSetCellTypeRange(1, spread::kHeader, colCount(), spread::kHeader, spread::CellType::staticText(kStaticTextStyle));
    for (int c = 1; c <= colCount(); ++c) fitColumnWidth(c);
    return true;
}

bool Kry_Spread::fitRowsToText() {
    if (!created) return false;
    if (rowCount() >= 1)
        ssSetCellTypeRange(spread::kHeader, 1, spread::kHeader, rowCount(), spread::CellType::staticText(kStaticTextStyle));
    for (int r = 1; r <= rowCount(); ++r) fitRowHeight(r);
    return true;
}

// Does the work of fitColumnsToText and fitRowsToText in one pass, and also fits the header column
// and header row themselves. With 100 rows and 10 columns it measures 101 * 11 = 1111 cells once,
// where the two separate fits would measure 1010 + 1100 = 2110.
bool Kry_Spread::fitAll() {
    if (!created) return false;
    int cols = std::max(colCount(), 0), rows = std::max(rowCount(), 0);
    // The headers take their type before anything is measured, as the
    // column and row fits one after the other would give it to them.
    if (cols >= 1) ssSetCellTypeRange(1, spread::kHeader, cols, spread::kHeader, spread::CellType::staticText(kStaticTextStyle));
    if (rows >= 1) ssSetCellTypeRange(spread::kHeader, 1, spread::kHeader, rows, spread::CellType::staticText(kStaticTextStyle));
    // One measurement per cell serves both its column's width and its row's
    // height; index 0 stands for the header.
    std::vector<double> widest(static_cast<size_t>(cols) + 1, 0.0), tallest(static_cast<size_t>(rows) + 1, 0.0);
    double w = 0, h = 0;
    // Both loops begin at 0 so that the header cells count towards their column and row. The
    // corner cell at 0, 0 counts for the header column's width and for the header row's height.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            if (ssGetMaxTextCellSize(c == 0 ? spread::kHeader : c, r == 0 ? spread::kHeader : r, w, h)) {
                widest[static_cast<size_t>(c)] = std::max(widest[static_cast<size_t>(c)], w);
                tallest[static_cast<size_t>(r)] = std::max(tallest[static_cast<size_t>(r)], h);
            }
    for (int c = 1; c <= cols; ++c) ssSetColWidth(c, widest[static_cast<size_t>(c)]);
    for (int r = 1; r <= rows; ++r) ssSetRowHeight(r, tallest[static_cast<size_t>(r)]);
    ssSetColWidth(spread::kHeader, widest[0]);
    ssSetRowHeight(spread::kHeader, tallest[0]);
    return true;
}

double Kry_Spread::cellTextWidth(int col, int row) const {
    double w = 0, h = 0;
    if (!created || !ssGetMaxTextCellSize(col, row, w, h)) return 0;
    return w;
}

// Looks at data rows only, unlike fitColumnWidth, which counts the header too. The result is 0 for
// a grid that is empty or not created.
double Kry_Spread::maxTextWidth(int col) const {
    double widest = 0;
    for (int r = 1; r <= rowCount(); ++r) widest = std::max(widest, cellTextWidth(col, r));
    return widest;
}

// ============================================================================
// 4. Texts and typed columns
// ============================================================================

namespace {

// The column (row) argument of a text operation: the header or 1..count.
bool inTextRange(int index, int count) {
    // Both 0 and kHeader pass as the header, whatever the count. An empty grid therefore accepts
    // header texts but no data index.
    return index == spread::kHeader || index == 0 || (index >= 1 && index <= count);
}

}  // namespace

// Writes from row 1 down and stops at the shorter of the two lengths; the grid does not grow. With
// 5 rows and 3 texts, rows 4 and 5 keep what they had; with 3 rows and 5 texts, the last two are
// dropped.
bool Kry_Spread::setColumnTexts(int col, const Kry_StringArray& texts, bool asValue) {
    if (!created || !inTextRange(col, colCount())) return false;
    int rows = rowCount();
    int n = std::min(rows, texts.length());
    for (int i = 0; i < n; ++i) {
        // asValue goes through ssSetValue, which setColumnIndices needs for combo boxes; plain
        // texts go through ssSetData. The results of the single writes are not collected, so true
        // means that the column was valid.
        if (asValue) ssSetValue(col, i + 1, texts[i].str());
        else ssSetData(col, i + 1, texts[i].str());
    }
    return true;
}

// Fills the row from column 1 with the same rule as setColumnTexts: surplus texts are dropped and
// cells without a text stay as they are.
bool Kry_Spread::setRowTexts(int row, const Kry_StringArray& texts) {
    if (!created || !inTextRange(row, rowCount())) return false;
    int n = std::min(colCount(), texts.length());
    for (int i = 0; i < n; ++i) ssSetData(i + 1, row, texts[i].str());
    return true;
}

bool Kry_Spread::setColumnHeaders(const Kry_StringArray& texts) { return setRowTexts(spread::kHeader, texts); }

bool Kry_Spread::setRowHeaders(const Kry_StringArray& texts) { return setColumnTexts(spread::kHeader, texts, false); }

// The text is emptied before anything can fail, so a false result does not leave the previous
// cell's text with the caller. A read for which the grid returns 0 also counts as false.
bool Kry_Spread::getCellText(int col, int row, Kry_String& text, int kind) const {
    text = Kry_String();
    if (!created) return false;
    std::string buffer;
    if (ssGetText(col, row, kind, buffer) == 0) return false;
    text = Kry_String(std::move(buffer));
    return true;
}

// On success the array has one entry per row, and texts[0] belongs to row 1. The result of a
// single read is not reported, so true tells only that the column was valid.
bool Kry_Spread::getColumnTexts(int col, Kry_StringArray& texts, int kind) const {
    texts.removeAll();
    if (!created || !inTextRange(col, colCount())) return false;
    int rows = rowCount();
    // Sized once and filled in place: a column read is one pass over the
    // grid's cells with no copy of a text beyond the grid's own read.
    texts.setLogicalLength(rows);
    std::string buffer;
    for (int r = 1; r <= rows; ++r) {
        ssGetText(col, r, kind, buffer);
        texts[r - 1] = Kry_String(std::move(buffer));
    }
    return true;
}

bool Kry_Spread::getColumnHeaders(Kry_StringArray& texts) const {
    texts.removeAll();
    if (!created) return false;
    Kry_String text;
    for (int c = 1; c <= colCount(); ++c) {
        // The result is ignored on purpose: getCellText empties the text when it fails, and
        // appending that empty text keeps entry c - 1 in step with column c.
        getCellText(c, spread::kHeader, text, 3);
        texts.append(text);
    }
    return true;
}

// Gives one entry per column, empty ones included, so the position in the array can be used as
// column - 1. The row's header cell is not part of it.
bool Kry_Spread::getRowTexts(int row, Kry_StringArray& texts) const {
    texts.removeAll();
    if (!created || !inTextRange(row, rowCount())) return false;
    Kry_String text;
    for (int c = 1; c <= colCount(); ++c) {
        getCellText(c, row, text, 3);
        texts.append(text);
    }
    return true;
}

// rows[0] is grid row 1; neither the header row nor the row headers are included. A grid without
// rows gives an empty list and still returns true.
bool Kry_Spread::getAllRows(std::vector<Kry_StringArray>& rows) const {
    rows.clear();
    if (!created) return false;
    for (int r = 1; r <= rowCount(); ++r) {
        Kry_StringArray texts;
        getRowTexts(r, texts);
        rows.push_back(std::move(texts));
    }
    return true;
}

bool Kry_Spread::setColumnInts(int col, const std::vector<int>& ints) {
    Kry_StringArray texts;
    for (int v : ints) texts.append(Kry_String(v));
    return setColumnTexts(col, texts, false);
}

bool Kry_Spread::setColumnDoubles(int col, const std::vector<double>& doubles) {
    Kry_StringArray texts;
    for (double v : doubles) texts.append(doubleText(v));
    return setColumnTexts(col, texts, false);
}

// "1" and "0" are the forms getColumnBools and getCellBool compare against, so other spellings
// must not be written here.
bool Kry_Spread::setColumnBools(int col, const std::vector<bool>& bools) {
    Kry_StringArray texts;
    for (bool v : bools) texts.append(v ? "1" : "0");
    return setColumnTexts(col, texts, false);
}

// A text that does not begin with a number, the empty text included, reads as 0, and trailing text
// is ignored: "12 kg" gives 12. The list keeps one entry per row.
bool Kry_Spread::getColumnInts(int col, std::vector<int>& ints) const {
    ints.clear();
    Kry_StringArray texts;
    if (!getColumnTexts(col, texts, 3)) return false;
    for (const Kry_String& t : texts) ints.push_back(std::atoi(t.c_str()));
    return true;
}

bool Kry_Spread::getColumnDoubles(int col, std::vector<double>& doubles) const {
    doubles.clear();
    Kry_StringArray texts;
    if (!getColumnTexts(col, texts, 3)) return false;
    for (const Kry_String& t : texts) doubles.push_back(std::atof(t.c_str()));
    return true;
}

// Whatever is not exactly "1" reads as false here, so each row gets an answer. getCellBool is
// stricter and fails for a text that is neither "1" nor "0".
bool Kry_Spread::getColumnBools(int col, std::vector<bool>& bools) const {
    bools.clear();
    Kry_StringArray texts;
    if (!getColumnTexts(col, texts, 3)) return false;
    for (const Kry_String& t : texts) bools.push_back(t == "1");
    return true;
}

bool Kry_Spread::setColumnIndices(int col, const std::vector<int>& ints) {
    if (!created) return false;
    // An index names an item of the row's combo box: one beyond its items
    // (or below 0) is written as 0. A cell without items is bounded by the
    // row count.
    Kry_StringArray texts;
    const int rows = rowCount();
    for (size_t i = 0; i < ints.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // The list may be longer than the grid. The cell type is looked up only for rows that
        // exist; setColumnTexts drops the surplus entries afterwards.
        const int items = row <= rows ? static_cast<int>(sheet().cellType(col, row).items.size()) : 0;
        // With 3 items the limit is 2: index 2 stays, while 3 and -1 become 0. In a cell without
        // items in a grid of 10 rows, 10 still passes and 11 becomes 0.
        const int limit = items > 0 ? items - 1 : rows;
        const int v = ints[i];
        texts.append(Kry_String(v < 0 || v > limit ? 0 : v));
    }
    // Written as values and not as display texts, since the number stands for a choice in the
    // combo box.
    return setColumnTexts(col, texts, true);
}

bool Kry_Spread::getColumnIndices(int col, std::vector<int>& ints) const { return getColumnInts(col, ints); }

bool Kry_Spread::setCellDouble(int col, int row, double value) {
    if (!created) return false;
    return ssSetData(col, row, doubleText(value).str());
}

// On false the caller's value is left untouched, so it can hold a default beforehand. The number
// is read as in getColumnDoubles, where a text that is not a number gives 0.
bool Kry_Spread::getCellDouble(int col, int row, double& value) const {
    Kry_String text;
    if (!getCellText(col, row, text, 3)) return false;
    value = std::atof(text.c_str());
    return true;
}

bool Kry_Spread::setCellBool(int col, int row, bool value) {
    if (!created) return false;
    return ssSetData(col, row, value ? "1" : "0");
}

// Has three outcomes: on, off, or false with the caller's value unchanged. applyLinkRule relies on
// the third to leave a row alone.
bool Kry_Spread::getCellBool(int col, int row, bool& value) const {
    Kry_String text;
    if (!getCellText(col, row, text, 3)) return false;
    if (text == "1") value = true;
    else if (text == "0") value = false;
    else return false;
    return true;
}

// ============================================================================
// 5. Cell types and linked check boxes
// ============================================================================

bool Kry_Spread::setComboColumn(int col, const Kry_StringArray& items, bool editable) {
    if (!created || col < 1 || col > colCount()) return false;
    spread::CellType type = spread::CellType::comboBox(0x100000 | (editable ? 2 : 0), joinWithTabs(items).str());
    // Without rows there is nothing to give the type to, and the items are not remembered for
    // later. Rows have to exist before the call, or it must be repeated once they do.
    if (rowCount() < 1) return true;
    return ssSetCellTypeRange(col, 1, col, rowCount(), type);
}

// Loads each picture once and keeps it for later calls. One that could not be loaded stays empty
// and is tried again the next time; true means that both are there.
bool Kry_Spread::ensurePictures() {
    auto load = [](int id, std::shared_ptr<const spread::BitmapPicture>& picture) {
        if (picture) return;
        ui::Bitmap bitmap;
        if (ui::loadBitmapResource(id, bitmap) && !bitmap.isNull())
            picture = std::make_shared<const spread::BitmapPicture>(std::move(bitmap));
    };
    load(kUncheckedPictureId, uncheckedPicture);
    load(kCheckedPictureId, checkedPicture);
    return uncheckedPicture && checkedPicture;
}

spread::CellType Kry_Spread::checkBoxType() {
    ensurePictures();
    // The sheet keeps the pictures its cells show: it may be moved away from
    // this grid (a table kept for the next lookup) and outlive it.
    spread::PictureHandle up = sheet().addPicture(uncheckedPicture);
    spread::PictureHandle down = sheet().addPicture(checkedPicture);
    return spread::CellType::checkBox(768, "", 6, up, down, up, down);
}

// The result tells whether the cells took the type; border and span do not affect it. In a grid
// without rows only the header span is made.
bool Kry_Spread::setCheckBoxColumn(int col, bool withBorder, bool spanHeader) {
    if (!created || col < 1 || col > colCount()) return false;
    bool ok = true;
    if (rowCount() >= 1) {
        ok = ssSetCellTypeRange(col, 1, col, rowCount(), checkBoxType());
        if (withBorder) ssSetBorderRange(col, 1, col, rowCount(), 2, 6, 0);
    }
    // The header cell covers two columns, the box column and the one to its right, so both stand
    // under one heading.
    if (spanHeader) ssAddCellSpan(col, spread::kHeader, 2, 1);
    return ok;
}

bool Kry_Spread::setCheckBoxCell(int col, int row, bool withBorder) {
    if (!created) return false;
    bool ok = ssSetCellType(col, row, checkBoxType());
    if (ok && withBorder) ssSetBorder(col, row, 2, 6, 0);
    return ok;
}

// Lays the row out in pairs, a box and then its label. Label 0 has its box in column 1 and its
// text in column 2; label 2 uses columns 5 and 6. A label without an entry in values gets its text
// while its box stays as it is.
bool Kry_Spread::setCheckBoxRow(const Kry_StringArray& labels, const std::vector<bool>& values, int row) {
    if (!created) return false;
    for (int i = 0; i < labels.length(); ++i) {
        ssSetData(2 * i + 2, row, labels[i].str());
        if (static_cast<std::size_t>(i) < values.size()) ssSetData(2 * i + 1, row, values[i] ? "1" : "0");
    }
    return true;
}

void Kry_Spread::applyLinkRule(int row) {
    bool checked = false;
    // A box that is neither on nor off leaves its row alone.
    if (!getCellBool(linkColumn, row, checked)) return;
    // A checked box opens the linked cell of its row, and an unchecked one locks it.
    ssSetLock(linkedColumn, row, !checked);
}

// The grid keeps one linked pair, so a second call replaces the first. The rule is applied at once
// to the rows that exist now; later it runs row by row as boxes are switched.
bool Kry_Spread::linkCheckBoxColumns(int link, int linked) {
    if (!created || link < 1 || link > colCount() || linked < 1 || linked > colCount()) return false;
    linkColumn = link;
    linkedColumn = linked;
    for (int r = 1; r <= rowCount(); ++r) applyLinkRule(r);
    return true;
}

// A switch made by the program takes effect at once. One made by the user is only noted here,
// because onCommand also moves the active cell, and that has to wait until the grid has finished
// with the key or click. tellUserSwitch delivers it.
void Kry_Spread::onCheckBoxSwitched(int col, int row, bool checked, SwitchedBy by) {
    if (!created || linkColumn < 1 || col != linkColumn) return;
    if (by == SwitchedBy::program) {
        applyLinkRule(row);
        return;
    }
    pendingUserSwitch_ = checked ? spread::notify::Checked : spread::notify::Unchecked;
}

void Kry_Spread::tellUserSwitch() {
    int code = pendingUserSwitch_;
    // Cleared before the message is sent, so that input handled during the send does not find the
    // same switch again and report it twice.
    pendingUserSwitch_ = 0;
    if (code == 0 || !isLive()) return;
    ui::Message m;
    m.code = ui::msg::command;
    m.wParam = ui::commandParam(id(), code);
    m.source = this;
    send(m);
}

// Handles two kinds of command, the check box notices from tellUserSwitch and the entries of the
// context menu. The base class gets each command afterwards.
void Kry_Spread::onCommand(int id, int code, ui::Window* source) {
    if (created && linkColumn >= 1 && (code == spread::notify::Checked || code == spread::notify::Unchecked)) {
        int c = 1, r = 1;
        // The notice carries no cell, so the row is taken from the active cell. If that lies
        // outside the link column, another box was switched and the link rule does not apply.
        getActiveCell(c, r);
        if (c == linkColumn) {
            applyLinkRule(r);
            ssSetActiveCell(linkedColumn, r);
        }
    }
    const std::vector<int>& ids = contextCommandIds();
    auto it = std::find(ids.begin(), ids.end(), id);
    if (created && code == 0 && it != ids.end()) {
        // The separators are taken out again so that positions match those given in
        // buildContextMenu. For actions {2, 3, 1, 4} the id 32816 stands at position 2, and the
        // third remaining entry is action 4.
        std::vector<int> items;
        for (int kind : contextActions)
            if (kind != 1) items.push_back(kind);
        std::size_t n = static_cast<std::size_t>(it - ids.begin());
        if (n < items.size()) runContextAction(items[n]);
    }
    TSpread::onCommand(id, code, source);
}

bool Kry_Spread::setButtonCell(int col, int row, const Kry_String& text) {
    if (!created) return false;
    bool ok = ssSetCellType(col, row, spread::CellType::button(0, text.str(), 0, 0, 1));
    markChanged();
    return ok;
}

bool Kry_Spread::setCellLock(int col, int row, bool lock) {
    if (!created) return false;
    ssSetLock(col, row, lock);
    return true;
}

// Locks the data cells only; the header cell is outside the range. An empty grid returns false.
bool Kry_Spread::lockColumn(int col) {
    if (!created || rowCount() < 1) return false;
    return ssSetLockRange(col, 1, col, rowCount(), true);
}

bool Kry_Spread::setEditCells(int c1, int r1, int c2, int r2, std::int64_t style, int maxLength) {
    if (!created) return false;
    return ssSetCellTypeRange(c1, r1, c2, r2, spread::CellType::edit(style, maxLength, 0, 1));
}

// ============================================================================
// 6. Structure editing
// ============================================================================

bool Kry_Spread::markChanged() {
    if (!created) return false;
    return ssSetBool(kOptChanged, true);
}

// Accepts positions from 1 to one past the last row, which appends. The new row can start as a
// copy of the row it pushes down and can get a header name from the user. On false after the
// question the grid may no longer exist, so the caller must not touch it.
bool Kry_Spread::insertRow(int row, bool askName, bool copyNeighbour) {
    // Row 0 would be the header row, which is never inserted.
    if (!created || row < 1 || row > rowCount() + 1) return false;
    // The grid has to be one row longer before ssInsRow, which does not change the count itself.
    // The row setRowCount fills at the end only makes room for the shift.
    if (!setRowCount(rowCount() + 1)) return false;
    ssInsRow(row);
    setRowFont(row);
    // After the insertion the row that stood here is at row + 1. A row appended at the end has no
    // such neighbour. The copy brings the header text along, so the name has to be written after
    // it.
    if (copyNeighbour && row + 1 <= rowCount()) copyRow(row + 1, row);
    if (askName) {
        const ui::WindowHandle self = handle();
        const Kry_String name = askRowOrColumnName(true, this);
        // The question ran a modal loop; the grid may be gone since.
        if (!self.isWindow()) return false;
        ssSetData(spread::kHeader, row, name.str());
    }
    markChanged();
    return true;
}

// Follows the steps of insertRow with columns, but the extra column is added without a copy. The
// same rule holds after the name question: false can mean that the grid is gone.
bool Kry_Spread::insertColumn(int col, bool askName, bool copyNeighbour) {
    if (!created || col < 1 || col > colCount() + 1) return false;
    if (!setColCount(colCount() + 1, false)) return false;
    ssInsCol(col);
    setColFont(col);
    if (copyNeighbour && col + 1 <= colCount()) copyColumn(col + 1, col);
    if (askName) {
        const ui::WindowHandle self = handle();
        const Kry_String name = askRowOrColumnName(false, this);
        if (!self.isWindow()) return false;
        ssSetData(col, spread::kHeader, name.str());
    }
    markChanged();
    return true;
}

bool Kry_Spread::insertRowBelowCurrent(bool copy) { return created && insertRow(currentRow() + 1, false, copy); }

bool Kry_Spread::deleteRow(int row) {
    if (!created || row < 1 || row > rowCount()) return false;
    bool ok = ssDelRow(row);
    // ssDelRow leaves the row count alone, so the spare row at the end is cut off here. This must
    // depend on ok, or a refused deletion would cost the last row.
    if (ok) setRowCount(rowCount() - 1);
    markChanged();
    return ok;
}

bool Kry_Spread::deleteColumn(int col) {
    if (!created || col < 1 || col > colCount()) return false;
    bool ok = ssDelCol(col);
    if (ok) setColCount(colCount() - 1, false);
    markChanged();
    return ok;
}

bool Kry_Spread::deleteCurrentRow() { return created && deleteRow(currentRow()); }

// Overwrites the target row, header text included, because the range starts at the header column.
// The grid is not made longer for it.
bool Kry_Spread::copyRow(int source, int target) {
    if (!created || colCount() < 1) return false;
    bool ok = ssCopyRange(spread::kHeader, source, colCount(), source, spread::kHeader, target);
    markChanged();
    return ok;
}

bool Kry_Spread::copyColumn(int source, int target) {
    if (!created || rowCount() < 1) return false;
    bool ok = ssCopyRange(source, spread::kHeader, source, rowCount(), target, spread::kHeader);
    markChanged();
    return ok;
}

// Exchanges the block with the cells at target instead of shifting the rows between. Row headers
// stay where they are, since the range starts at column 1. Active cell and selection follow to
// target, so repeated moves carry the same row on.
bool Kry_Spread::moveRows(int first, int last, int target) {
    if (!created || target < 1 || target > rowCount() || colCount() < 1) return false;
    int col = currentCol();
    bool ok = ssSwapRange(1, first, colCount(), last, 1, target);
    if (ok) {
        ssSetActiveCell(col, target);
        setSelection(col, target, col, target);
    }
    markChanged();
    return ok;
}

// In row 1 the target would be 0, which moveRows refuses, so the top row stays. In the same way
// moveCurrentRowDown stops at the last row.
bool Kry_Spread::moveCurrentRowUp() {
    int r = currentRow();
    return created && moveRows(r, r, r - 1);
}

bool Kry_Spread::moveCurrentRowDown() {
    int r = currentRow();
    return created && moveRows(r, r, r + 1);
}

bool Kry_Spread::setCheckBoxesInSelection(bool checked) {
    if (!created) return false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // Without a selected block the active cell alone is treated.
    if (!ssGetSelectBlock(c1, r1, c2, r2)) {
        getActiveCell(c1, r1);
        c2 = c1;
        r2 = r1;
    }
    // Whole rows or columns come with -1 at both ends.
    if (c1 < 1) c1 = 1;
    if (r1 < 1) r1 = 1;
    if (c2 < 0) c2 = colCount();
    if (r2 < 0) r2 = rowCount();
    // The limits are cut to the present counts, and cells that are not check boxes are skipped, so
    // a mixed selection keeps its texts.
    for (int r = r1; r <= std::min(r2, rowCount()); ++r)
        for (int c = c1; c <= std::min(c2, colCount()); ++c)
            if (ssGetCellTypeCode(c, r) == kCheckBoxCode) ssSetValue(c, r, checked ? "1" : "0");
    markChanged();
    return true;
}

// ============================================================================
// 7. Selection, Tab and keys
// ============================================================================

bool Kry_Spread::getActiveCell(int& col, int& row) {
    // When the grid has no active cell, this makes cell 1, 1 active and returns it. That side
    // effect sets it apart from currentCol and currentRow, which answer 1 in that case and change
    // nothing.
    if (!created) return false;
    if (!ssGetActiveCell(col, row)) {
        col = 1;
        row = 1;
        ssSetActiveCell(1, 1);
    }
    return true;
}

int Kry_Spread::currentCol() const {
    if (!created) return -1;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // A block of whole rows starts at -1: its column is the active cell's.
    if (ssGetSelectBlock(c1, r1, c2, r2) && c1 >= 1) return c1;
    int c = 1, r = 1;
    if (!ssGetActiveCell(c, r)) return 1;
    return c;
}

// Takes the first row of the selected block, otherwise the active cell's row. With rows 4 to 6
// selected the answer is 4, even if the active cell is in row 6. Blocks of whole columns start at
// -1 and fall through.
int Kry_Spread::currentRow() const {
    if (!created) return -1;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (ssGetSelectBlock(c1, r1, c2, r2) && r1 >= 1) return r1;
    int c = 1, r = 1;
    if (!ssGetActiveCell(c, r)) return 1;
    return r;
}

bool Kry_Spread::setSelection(int c1, int r1, int c2, int r2) {
    if (!created) return false;
    return ssSetSelectBlock(c1, r1, c2, r2);
}

bool Kry_Spread::selectRow(int row) {
    if (!created) return false;
    return ssSetSelectBlock(spread::kHeader, row, colCount(), row);
}

bool Kry_Spread::getEditSelection(int& start, int& end) const {
    if (!created || !ssGetEditMode()) return false;
    return ssGetSel(start, end);
}

bool Kry_Spread::isGridWindow() const {
    // This grid, not any grid: the callers go on with this grid's cells.
    ui::Window* focus = ui::desktop().focus();
    return focus && isLive() && focus->isSelfOrDescendantOf(this);
}

// Searches row by row from the top left, and findLastFree does the reverse from the bottom right.
// Together they give tabExit the two ends of the Tab path. On false the output values are not
// touched.
bool Kry_Spread::findFirstFree(int& col, int& row) const {
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = 1; c <= colCount(); ++c)
            if (isFree(c, r)) {
                col = c;
                row = r;
                return true;
            }
    return false;
}

bool Kry_Spread::findLastFree(int& col, int& row) const {
    for (int r = rowCount(); r >= 1; --r)
        for (int c = colCount(); c >= 1; --c)
            if (isFree(c, r)) {
                spread::Span span;
                // The active cell of a span is its anchor.
                col = ssGetCellSpan(c, r, span) ? span.col : c;
                row = r;
                return true;
            }
    return false;
}

// Decides where Tab goes. The result is 0 to stay in the grid, 2 to leave forwards, 3 to leave
// backwards, and 1 when this grid has no say, in which case the function returns false. With all
// cells of a 3 by 5 grid free, Tab in column 3, row 5 gives 2, and Shift+Tab in column 1, row 1
// gives 3.
bool Kry_Spread::tabExit(int key, int& result) {
    result = 1;
    if (key != 9 || !created || !isVisible() || !isGridWindow()) return false;
    int col = 0, row = 0;
    if (!getActiveCell(col, row)) return false;
    bool shift = ui::desktop().modifiers().shift;
    int c = 0, r = 0;
    bool found = shift ? findFirstFree(c, r) : findLastFree(c, r);
    // With no free cell at all there is nothing to move to inside the grid.
    if (!found || (c == col && r == row)) result = shift ? 3 : 2;
    else result = 0;
    return true;
}

bool Kry_Spread::selectFirstOrLastUnlocked(bool first) {
    if (!created || !isVisible()) return false;
    int c = 0, r = 0;
    if (!(first ? findFirstFree(c, r) : findLastFree(c, r))) return false;
    setFocus();
    ssSetActiveCell(c, r);
    // The block is set along with the active cell because currentCol and currentRow look at the
    // selection first and would otherwise answer with an older block.
    ssSetSelectBlock(c, r, c, r);
    return true;
}

// F3 opens the search and F5 the replacement, and both keys end here. F8 switches permanent edit
// mode when f8Toggles allows it, but still goes on to the base class.
bool Kry_Spread::preTranslateMessage(const ui::Message& message) {
    if (created && message.code == ui::msg::keyDown) {
        auto key = static_cast<ui::Key>(message.wParam);
        if (key == ui::Key::f3) {
            showFindDialog(false);
            return true;
        }
        if (key == ui::Key::f5) {
            showFindDialog(true);
            return true;
        }
        if (key == ui::Key::f8 && f8Toggles) ssSetBool(kOptEditModePermanent, !ssGetBool(kOptEditModePermanent));
    }
    return TSpread::preTranslateMessage(message);
}

void Kry_Spread::onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    // Drops a note left from earlier, for example a switch outside a click or key, so that
    // tellUserSwitch reports just what the base handler does now.
    pendingUserSwitch_ = 0;
    TSpread::onDoubleClick(button, p, m);
    tellUserSwitch();
}

void Kry_Spread::onChar(char32_t ch, ui::Modifiers m) {
    pendingUserSwitch_ = 0;
    TSpread::onChar(ch, m);
    tellUserSwitch();
}

// ============================================================================
// 8. Context menu
// ============================================================================

bool Kry_Spread::setContextMenu(const std::vector<int>& actions) {
    // Keeps the wanted actions; the entries themselves are made at each right click. Numbers
    // outside 1 to 9 are left out, which also keeps the index into the text table of
    // buildContextMenu in range. An empty list means that no menu opens.
    if (!created) return false;
    contextMenu = std::make_unique<ui::PopupMenu>();
    contextActions.clear();
    for (int kind : actions)
        if (kind >= 1 && kind <= 9) contextActions.push_back(kind);
    return true;
}

bool Kry_Spread::buildContextMenu(ui::PopupMenu& menu) const {
    // Text numbers by action kind. Places 0 and 1 are fillers: setContextMenu lets no 0 through,
    // and kind 1 is a separator without a text.
    static const int texts[] = {0, 0, 1154, 1155, 774, 775, 1156, 1157, 1400, 1401};
    menu = ui::PopupMenu();
    const std::vector<int>& ids = contextCommandIds();
    std::size_t placed = 0;
    for (int kind : contextActions) {
        // Ten items fill the id list; nothing at all follows them.
        if (placed >= ids.size()) break;
        if (kind == 1) {
            menu.appendSeparator();
            continue;
        }
        // Only real entries use up an id, so position n in the id list is the n-th entry that is
        // not a separator, as onCommand expects.
        menu.append(ids[placed++], dialString(texts[kind]).str());
    }
    return !menu.items().empty();
}

bool Kry_Spread::runContextAction(int kind) {
    switch (kind) {
        case 2: return ssClipboardCopy();
        case 3: return ssClipboardPaste();
        // Inserts above the current row, as a copy of it and without asking for a name. The column
        // variant below does ask for one.
        case 4: return insertRow(currentRow(), false, true);
        case 5: return deleteRow(currentRow());
        case 6: return insertColumn(currentCol(), true, true);
        case 7: return deleteColumn(currentCol());
        case 8: return setCheckBoxesInSelection(true);
        case 9: return setCheckBoxesInSelection(false);
        default: return false;
    }
}

void Kry_Spread::onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    int chosen = 0;
    // The menu runs before the base class sees the click, and the choice is held in chosen until
    // that handling is over. Closing the menu without a choice leaves it at 0, and the click is
    // then handled as usual.
    if (button == ui::MouseButton::right && created && contextMenu && !contextActions.empty()) {
        buildContextMenu(*contextMenu);
        const ui::WindowHandle self = handle();
        chosen = contextMenu->track(this, clientToScreen(p));
        // Timers run while the menu is open; one of them may have closed
        // the dialog this grid lies on.
        if (!self.isWindow()) return;
    }
    pendingUserSwitch_ = 0;
    TSpread::onMouseDown(button, p, m);
    tellUserSwitch();
    // The chosen command arrives after the grid's own right-click handling,
    // so the action works on the cell that was clicked.
    if (chosen != 0 && isLive()) {
        ui::Message cmd;
        cmd.code = ui::msg::command;
        // Code 0 marks a menu command; onCommand looks up the id only with that code, so that
        // notices from controls are not taken for menu choices.
        cmd.wParam = ui::commandParam(chosen, 0);
        send(cmd);
    }
}

// ============================================================================
// 9. Find and replace helpers
// ============================================================================

bool Kry_Spread::showFindDialog(bool replace) {
    // A grid has one find dialog at most. If it is open already, the call just switches it between
    // searching and replacing. Otherwise grid handle and mode are set before the window is
    // created, and a failed creation drops the object so that the next call can try again.
    if (!created || !isLive()) return false;
    if (findDialog && findDialog->isLive()) {
        findDialog->setReplaceMode(replace);
        return true;
    }
    findDialog = std::make_unique<DlgFindReplace>();
    findDialog->setGridWindow(handle());
    findDialog->replaceMode = replace;
    if (!findDialog->createModeless(this)) {
        findDialog.reset();
        return false;
    }
    findDialog->setVisible(true);
    return true;
}

void Kry_Spread::forgetFindDialog() {
    // Deletion is deferred, so this can be called while the dialog's own code is still running.
    // The pointer is empty from here on, and the next showFindDialog builds a new dialog.
    if (findDialog) ui::desktop().deleteLater(std::move(findDialog));
}

bool Kry_Spread::findInRow(const Kry_String& text, int row, int fromCol, int& foundCol) const {
    // An empty text is found everywhere, which no search can make progress on.
    if (!created || text.isEmpty() || row < 0 || row > rowCount()) return false;
    std::string value;
    // Starts at column 1 at the earliest, so row headers are not searched. The match is a plain,
    // case-sensitive substring, and foundCol changes only on success.
    for (int c = std::max(fromCol, 1); c <= colCount(); ++c) {
        if (ssGetText(c, row, 3, value) == 0) continue;
        if (value.find(text.str()) != std::string::npos) {
            foundCol = c;
            return true;
        }
    }
    return false;
}

// Searches the rest of the starting row from fromCol on, then the rows below from column 1, and
// does not wrap to the top. The starting cell itself is included, so to go on from a match in
// column 3 pass 4; a column past the end simply leads to the next row.
bool Kry_Spread::findNext(const Kry_String& text, int fromCol, int fromRow, int& foundCol, int& foundRow) const {
    if (!created) return false;
    if (findInRow(text, fromRow, fromCol, foundCol)) {
        foundRow = fromRow;
        return true;
    }
    // A fromRow of -1 makes the loop begin at row 0, so that the search covers that row too.
    for (int r = std::max(fromRow + 1, 0); r <= rowCount(); ++r) {
        if (findInRow(text, r, 1, foundCol)) {
            foundRow = r;
            return true;
        }
    }
    return false;
}

// Reports the first occurrence as start and length, the form selectTextAt takes. Both outputs keep
// their values when nothing is found.
bool Kry_Spread::findInCell(const Kry_String& text, int col, int row, int& start, int& length) const {
    Kry_String value;
    if (text.isEmpty() || !getCellText(col, row, value, 3)) return false;
    int at = value.find(text);
    if (at < 0) return false;
    start = at;
    length = text.length();
    return true;
}

// Marks part of a cell's text by opening its editor, since the selection lives in the editor and
// not in the cell. Each step needs the one before: focus, active cell, edit mode, then the range.
// Start 4 and length 3 select from 4 to 7.
bool Kry_Spread::selectTextAt(int col, int row, int start, int length) {
    if (!created) return false;
    setFocus();
    int c = 0, r = 0;
    // The editor belongs to the active cell: another cell's editor closes first.
    if (ssGetEditMode() && ssGetActiveCell(c, r) && (c != col || r != row)) setEditMode(false, true);
    if (!ssSetActiveCell(col, row)) return false;
    if (!ssGetEditMode() && !ssSetEditMode(true)) return false;
    return ssSetSel(start, start + length);
}

bool Kry_Spread::selectFoundText(const Kry_String& text, int col, int row) {
    int start = 0, length = 0;
    if (!findInCell(text, col, row, start, length)) return false;
    return selectTextAt(col, row, start, length);
}

// Works on the stored text, not on an open editor's selection. An empty search text is refused,
// and a cell whose text cannot be read is left alone.
bool Kry_Spread::replaceInCell(int col, int row, const Kry_String& find, const Kry_String& replacement) {
    Kry_String value;
    if (find.isEmpty() || !getCellText(col, row, value, 3)) return false;
    return ssSetData(col, row, value.replaced(find, replacement).str());
}

// ============================================================================
// 10. Free helpers
// ============================================================================

void gridInsertRowBelowActive(Kry_Spread* grid) {
    if (!grid || !grid->created) return;
    int col = 1, row = 1;
    grid->getActiveCell(col, row);
    if (!grid->setRowCount(grid->rowCount() + 1)) return;
    // The row was added above, so there is room for the insertion. Unlike insertRowBelowCurrent,
    // this goes by the active cell and not by the selected block, and gives the new row a fixed
    // font of its own, header cell included.
    grid->ssInsRow(row + 1);
    if (grid->colCount() >= 1)
        grid->setFontRange(spread::kHeader, row + 1, grid->colCount(), row + 1, "Tahoma", 15, false, false);
    grid->setFocus();
    grid->ssSetActiveCell(col, row + 1);
}

// Reads the position before deleting, because the same column and row are used again to place the
// cursor on the row that moved up.
void gridDeleteActiveRow(Kry_Spread* grid) {
    if (!grid || !grid->created || grid->rowCount() <= 0) return;
    int col = 1, row = 1;
    grid->getActiveCell(col, row);
    grid->ssDelRow(row);
    grid->setFocus();
    grid->setRowCount(grid->rowCount() - 1);
    // The cell at the same place, when there still is one, shows its text
    // selected, ready to be typed over.
    if (grid->ssSetActiveCell(col, row) && grid->ssSetEditMode(true)) grid->ssSetSel(0, -1);
}

void gridSetFontRange(Kry_Spread* grid, int c1, int r1, int c2, int r2, const GridFontStyle& style) {
    if (!grid) return;
    grid->setFontRange(c1, r1, c2, r2, style.faceName, style.height, style.bold, style.withTip);
}

void gridSetEditCells(Kry_Spread* grid, int c1, int r1, int c2, int r2) {
    if (!grid) return;
    grid->ssSetCellTypeRange(c1, r1, c2, r2, spread::CellType::edit(0x400000, 100, 0, 1));
}

// Prepares a list of four columns without a header column, the last three narrow and the first
// taking the rest. rowCount is the number of rows to start with.
void gridSetupListGrid(Kry_Spread* grid, int rowCount) {
    if (!grid) return;
    grid->applyLook(1);
    // applyLook has just turned redrawing on again, so it goes off a second time for the changes
    // below.
    grid->ssSetBool(kOptRedraw, false);
    // Must follow applyLook, which turned options 3, 4 and 18 on. Here 3 and 4 go off, and with 4
    // the header column, so the layout has just the four columns as slots.
    for (const auto& [index, on] : {std::pair{25, true}, {3, false}, {4, false}, {18, true}, {0, true}, {22, true}})
        grid->ssSetBool(index, on);
    grid->setColCount(4, false);
    grid->setRowCount(rowCount);
    // With width 400 the last three columns get 212 / 3, cut to 70, and column 1 gets 400 - 210 =
    // 190. This is only stored here and takes effect at the next relayout.
    grid->setLayout(3, -3, 53);
    grid->ssSetBackColorStyle(1);
    grid->ssSetLockColor(0xE6E6E6, kSystemForeground);
    grid->ssSetBool(kOptRedraw, true);
}

// Sets a free range of cells, where setComboColumn covers one whole column. The style passed here
// is also without the 0x100000 that setComboColumn adds.
void gridSetComboRange(Kry_Spread* grid, int c1, int r1, int c2, int r2, const Kry_StringArray& items, bool editable) {
    if (!grid) return;
    grid->ssSetCellTypeRange(c1, r1, c2, r2, spread::CellType::comboBox(editable ? 2 : 0, joinWithTabs(items).str()));
}

bool gridCellText(Kry_Spread* grid, int col, int row, Kry_String& text, int kind) {
    if (!grid) return false;
    return grid->getCellText(col, row, text, kind);
}

// Empties the text first, so a failed read, a null grid included, does not leave an old value
// behind.
bool gridCellText(Kry_Spread* grid, int col, int row, std::string& text, int kind) {
    text.clear();
    Kry_String t;
    if (!gridCellText(grid, col, row, t, kind)) return false;
    text = t.str();
    return true;
}

// Runs a modal dialog, during which the caller's window can be destroyed; insertRow and
// insertColumn therefore check their handle afterwards. How the dialog was closed is not examined:
// the answer is whatever its edit text then holds, which starts out as a default text.
Kry_String askRowOrColumnName(bool isRow, ui::Window* caller) {
    DlgInputText dlg;
    dlg.title = dialString(1150);
    dlg.labelText = dialString(1151) + " " + dialString(isRow ? 1152 : 1153) + ":";
    dlg.editText = dialString(171);
    dlg.okText = "Ok";
    dlg.cancelText = "";
    dlg.doModal(tabix::modalOwner(caller));
    return dlg.editText;
}
