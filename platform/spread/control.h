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
// Every switch of a check-box cell, whatever made it (the user, a program
// call on the sheet, a paste, clearing a block), reaches the control's own
// `onCheckBoxSwitched`, so a class derived from it can keep a rule about its
// boxes; only the user's switches are also told to the parent (59 / 60).
//
// Drawing touches only the cells inside the client area: the cost of a paint
// does not grow with the number of rows or columns.
//
// Scroll bars: option 11 switches the vertical bar on, option 10 the
// horizontal one, option 22 shows them only while the cells do not all fit.
// They lie in the frame, outside the client area, as a window's own scroll
// bars do: clientRect() is the cells' area, and when a bar comes or goes the
// window is told its new client size (msg::size), so that an owner laying
// out its columns on resize lays them out again.
#pragma once

#include <string>

#include "spread/sheet.h"
#include "ui/bitmap.h"
#include "ui/paint.h"
#include "ui/scroll_bar.h"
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

    // --- Scroll bars -------------------------------------------------------------
    // The bars in client coordinates (right of and below the client area);
    // an empty rectangle when a bar is hidden. Positions count from 0: the
    // vertical bar's position is the top row less one.
    const ui::ScrollBar& verticalBar() const;
    const ui::ScrollBar& horizontalBar() const;
    bool hasVerticalBar() const { return bars().vertical; }
    bool hasHorizontalBar() const { return bars().horizontal; }
    // Scrolls so that the given column and row are the top-left cell, as far
    // as the range allows (the last row and column may not leave the bottom
    // and right edge).
    void scrollTo(int leftCol, int topRow);
    // Tells the window its client size when the bars changed it since the
    // last msg::size, and keeps the scrolled position in range. Painting and
    // input do this by themselves.
    void syncScrollBars();
    ui::Rect nonClientInsets() const override;
    void paintNonClient(ui::DeviceContext& dc) override;

    // --- Column sizing by the mouse (option 12) -----------------------------------
    // The column whose right border lies under a client point of the header
    // row (0 for the row titles), or -1.
    int columnBorderAt(ui::Point p) const;
    // Makes a column as wide as its widest text, its title included.
    bool fitColumn(int col);

    bool acceptsFocus() const override { return true; }
    // While a cell is edited Escape belongs to the editor: it cancels the
    // edit and leaves the dialog open.
    unsigned dialogKeys() const override;
    // A cell under the headers holds a text or a formula.
    bool showsContent() const override;

    // Free as the tab-out rule counts it: not locked, and the anchor of a
    // span around it not locked either.
    bool isFree(int col, int row) const;

protected:
    // The client size a window starts with counts as told.
    void onCreate() override;
    void onSize(ui::Size size) override;
    void onPaint(ui::DeviceContext& dc) override;
    bool onEraseBackground(ui::DeviceContext& dc) override;
    void onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    void onKeyDown(ui::Key key, ui::Modifiers m) override;
    void onChar(char32_t ch, ui::Modifiers m) override;
    void onKillFocus(ui::Window* next) override;
    // Focus arriving on a grid without an active cell makes its first free
    // cell active, so there is always a cell that typing goes to.
    void onSetFocus(ui::Window* previous) override;
    void onMouseMove(ui::Point p, ui::Modifiers m) override;
    void onMouseUp(ui::MouseButton button, ui::Point p, ui::Modifiers m) override;
    bool onSetCursor(ui::Window* over) override;
    // The mouse wheel scrolls three rows a notch; the active cell stays.
    int64_t onMessage(const ui::Message& message) override;
    // A scroll-bar arrow or the track held down repeats.
    void onTimer(int timerId) override;

    // Who switched a check box.
    enum class SwitchedBy { user, program };
    // A check-box cell went on or off; called after the sheet changed and,
    // for the user's switch, before the parent is told.
    virtual void onCheckBoxSwitched(int /*col*/, int /*row*/, bool /*checked*/, SwitchedBy) {}

    // Opens / closes the cell editor and sends the edit messages.
    bool beginEdit(bool selectAll, std::string_view initial = {}, bool replace = false);
    void endEdit(bool commit);

private:
    struct Bars {
        bool vertical = false, horizontal = false;
    };
    Bars bars() const;
    void layoutBars() const;
    // Rows (columns) that fit wholly when the last one is at the bottom
    // (right) edge: the scroll range's page.
    int rowsAtEnd() const;
    int colsAtEnd() const;
    bool scrollBarPress(ui::Point p);
    void applyBarAction(ui::ScrollBar::Action action);
    void endMouseTracking();
    int headerWidth() const;
    int headerHeight() const;
    void paintCell(ui::DeviceContext& dc, int col, int row, const ui::Rect& r);
    void tell(int code);

    Sheet sheet_;
    int paintedCells_ = 0;
    mutable ui::ScrollBar vbar_{ui::ScrollBar::Orientation::vertical};
    mutable ui::ScrollBar hbar_{ui::ScrollBar::Orientation::horizontal};
    int barHeld_ = 0;          // 1 vertical, 2 horizontal: pressed, until released
    int resizing_ = -1;        // the column whose border is being dragged
    int resizeFromX_ = 0, resizeFromWidth_ = 0;
    bool overBorder_ = false;  // the pointer rests on a column border
    ui::Size toldClient_{-1, -1};  // the client size of the last msg::size
    bool syncing_ = false;
    bool userSwitch_ = false;  // inside toggleCheckBox
};

}  // namespace spread
