/*
 * Carries out the grid calls that need more than a straight pass to the Sheet: writing under an
 * open editor, deleting without shrinking the grid, and bringing a new active cell into view. It
 * also registers the window class while static objects are initialised, so that dialog templates
 * can create the control by class name.
 */
#include "tabix/grid/tspread.h"

#include <memory>

#include "ui/controls.h"

TSpread::TSpread() : spread::GridWindow(spread::kGridClassName) {}

TSpread::~TSpread() = default;

bool TSpread::ssSetBool(int index, bool on) { return sheet().setBool(index, on); }

void TSpread::ssSetEditEnterAction(int action) { sheet().setEditEnterAction(action); }

void TSpread::ssSetGrayAreaColor(std::uint32_t back, std::uint32_t fore) { sheet().setGrayAreaColor({back, fore}); }

void TSpread::ssSetCursor(int kind, std::intptr_t cursor) { sheet().setCursor(kind, cursor); }

void TSpread::ssSetSelColor(std::uint32_t back, std::uint32_t fore) { sheet().setSelColor({back, fore}); }

void TSpread::ssSetLockColor(std::uint32_t back, std::uint32_t fore) { sheet().setLockColor({back, fore}); }

bool TSpread::ssSetData(int col, int row, std::string_view text) {
    if (!sheet().setData(col, row, text)) return false;
    // The model's editor holds a copy taken when it opened; a program that
    // writes the cell under it expects the editor to show what it wrote.
    int c = 0, r = 0;
    if (sheet().editMode() && sheet().activeCell(c, r) && c == col && r == row) {
        // Replacing the editor's text may move its selection, so the selection is read before and
        // put back after.
        int s = 0, e = 0;
        sheet().getSel(s, e);
        sheet().setEditText(text);
        sheet().setSel(s, e);
    }
    return true;
}

bool TSpread::ssSetValue(int col, int row, std::string_view text) { return sheet().setValue(col, row, text); }

int TSpread::ssGetText(int col, int row, int kind, std::string& out) const {
    out.clear();
    // Checked before the cast, so that no value outside the four kinds reaches the sheet.
    if (kind < 0 || kind > 3) return 0;
    if (!sheet().cellText(col, row, static_cast<spread::TextKind>(kind), out)) {
        out.clear();
        return 0;
    }
    return static_cast<int>(out.size());
}

bool TSpread::ssDelRow(int row) {
    // Taken before the deletion: in a grid of 10 rows, deleting row 3 moves the later rows up and
    // the count is then set back to 10.
    int rows = sheet().maxRows();
    if (!sheet().deleteRows(row, 1)) return false;
    sheet().setMaxRows(rows);
    return true;
}

bool TSpread::ssDelCol(int col) {
    int cols = sheet().maxCols();
    if (!sheet().deleteCols(col, 1)) return false;
    sheet().setMaxCols(cols);
    return true;
}

bool TSpread::ssSetActiveCell(int col, int row) {
    if (!sheet().setActiveCell(col, row)) return false;
    showCell(col, row);
    return true;
}

void registerGridWindowClass() {
    static bool done = false;
    if (done) return;
    // A failed registration leaves the flag false, so the next call tries again.
    done = ui::registerWindowClass(spread::kGridClassName, [] { return std::make_unique<TSpread>(); });
}

namespace {
// Templates may name the grid class before any code of this file has run.
const bool gridClassRegistered = (registerGridWindowClass(), true);
}  // namespace
