// The grid control: a child window that shows a `Sheet`, takes the user's
// clicks and keys, and tells its parent what happened.
//
// Notifications reach the parent as msg::command with the control's id and
// one of the codes below in the high word. The two edit messages go to the
// control itself, so a class derived from it can watch the cell editor:
// `kEditOpenMessage` (0x517) when the editor opens and `kEditCloseMessage`
// (0x521) when it closes, both with the column in wParam and the row in
// lParam; their answer is ignored.
//
// Drawing touches only the cells inside the client area: the cost of a paint
// does not grow with the number of rows or columns.
#pragma once

#include <string>

#include "spread/sheet.h"
#include "ui/bitmap.h"
#include "ui/paint.h"
#include "ui/window.h"

namespace spread {

inline constexpr const char* kGridClassName = "fpSpread70";
inline constexpr std::uint32_t kEditOpenMessage = 0x517;
inline constexpr std::uint32_t kEditCloseMessage = 0x521;

// A bitmap in a sheet's picture table, as check-box cells show it.
class BitmapPicture : public Picture {
public:
    explicit BitmapPicture(ui::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}
    const ui::Bitmap& bitmap() const { return bitmap_; }

private:
    ui::Bitmap bitmap_;
};

namespace notify {
inline constexpr int Click = 50;          // a cell was clicked (after the active cell moved)
inline constexpr int DoubleClick = 51;
inline constexpr int HeaderClick = 52;    // a column or row title was clicked
inline constexpr int RightClick = 53;
inline constexpr int Change = 54;         // the user changed a cell's content
inline constexpr int ButtonClicked = 56;  // a push-button cell was pressed
inline constexpr int ComboChange = 57;    // an item of a combo-box cell was chosen
inline constexpr int Checked = 59;        // a check box was switched on
inline constexpr int Unchecked = 60;      // a check box was switched off
}  // namespace notify

// Edit-Enter actions: what Enter does after it closes the cell editor.
//   0 stays, 1 up, 2 down, 3 left, 4 right, 5 next cell (left to right, then
//   down), 6 previous cell, 7 stays, 8 first column of the next row.

class GridWindow : public ui::Window {
public:
    explicit GridWindow(std::string className = kGridClassName);

    Sheet& sheet() { return sheet_; }
    const Sheet& sheet() const { return sheet_; }

    // --- Layout (client coordinates) ---------------------------------------
    // The cell under a point: the header row and column answer 0. False
    // outside every cell.
    bool cellAt(ui::Point p, int& col, int& row) const;
    // Rectangle of a cell (of its whole span for an anchor); empty when it
    // is not in view.
    ui::Rect cellRect(int col, int row) const;
    // Scrolls so that the cell is in view.
    void showCell(int col, int row);
    // Rows and columns that fit in the client area from the top-left cell.
    int visibleRows() const;
    int visibleCols() const;
    // Cells painted by the last paint (for the proof that painting only
    // touches what is in view).
    int lastPaintedCells() const { return paintedCells_; }

    // --- Actions as the user triggers them -----------------------------------
    // Moves the active cell to the next free cell in a direction: locked
    // cells, and cells inside a span whose anchor is locked, are passed over.
    bool moveActive(int dCol, int dRow);
    bool moveToNextFree(bool backwards);
    bool copyToClipboard();
    bool pasteFromClipboard();
    // Switches a check-box cell and tells the parent (59 / 60).
    bool toggleCheckBox(int col, int row);
    // Opens the item list of the active combo-box cell as a pop-up menu; a
    // chosen item becomes the cell's value and the parent is told.
    bool dropDownCombo();
    // Records the wanted visible area and sizes the window so that exactly
    // `cols` columns and `rows` rows from the top-left cell fit, with the
    // headers that are shown. False for counts below 1.
    bool setAutoSizeVisible(int cols, int rows);
    // Opens or closes the cell editor of the active cell as the user does,
    // with the edit messages; closing with `commit` keeps the typed text.
    bool setEditMode(bool on, bool commit = true);

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override;

    // Free as the tab-out rule counts it: not locked, and the anchor of a
    // span around it not locked either.
    bool isFree(int col, int row) const;

protected:
    void onSize(ui::Size size) override;
    void onPaint(ui::DeviceContext& dc) override;
    bool onEraseBackground(ui::DeviceContext& dc) override;
    void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onKeyDown(ui::Key key, ui::Modifiers m) override;
    void onChar(char32_t ch, ui::Modifiers m) override;
    void onKillFocus(ui::Window* next) override;

    // Opens / closes the cell editor and sends the edit messages.
    bool beginEdit(bool selectAll, std::string_view initial = {}, bool replace = false);
    void endEdit(bool commit);

private:
    int headerWidth() const;
    int headerHeight() const;
    void paintCell(ui::DeviceContext& dc, int col, int row, const ui::Rect& r);
    void tell(int code);

    Sheet sheet_;
    int paintedCells_ = 0;
};

}  // namespace spread
