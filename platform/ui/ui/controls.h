// The standard controls. Each class decides its behaviour here and in its
// source; how it looks is the paint routine registered for its class name
// (paint.h), so a look module can replace the look without touching this.
//
// Programmatic changes (setCheck, setCurSel, ...) do not notify the parent
// unless asked with Notify::yes; the user's input always notifies. Setting
// an edit's text does send notify::editChange, as the classic edit does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/bitmap.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace ui {

// --- Class registry -------------------------------------------------------
// Dialog templates name controls by class; custom controls (the grid, for
// instance) register a factory under their class name.
using WindowFactory = std::function<std::unique_ptr<Window>()>;
bool registerWindowClass(std::string className, WindowFactory factory);
// Null for an unknown class.
std::unique_ptr<Window> createWindowOfClass(std::string_view className);

// --- Mnemonics ------------------------------------------------------------------
// The access key of a caption: the letter or digit after a single "&"
// ("&&" shows one "&"), in upper case; 0 when there is none.
char mnemonicOf(std::string_view caption);
// Byte offset of the mnemonic character in the caption as shown (with the
// "&" markers taken out), or -1.
int mnemonicIndex(std::string_view caption);
// The caption as shown: markers out, "&&" as one "&".
std::string captionText(std::string_view caption);

// --- Static text, picture and frame ----------------------------------------
class Static : public Window {
public:
    Static();
    uint64_t kind() const { return style() & style::stat::kindMask; }
    void setBitmap(const Bitmap& bitmap) { bitmap_ = bitmap; }
    const Bitmap& bitmap() const { return bitmap_; }
    void setIcon(const Icon& icon) { icon_ = icon; }
    const Icon& icon() const { return icon_; }
    // Plain text and pictures let the mouse through unless they notify.
    bool hitTransparent() const override { return !hasStyle(style::stat::notify); }
    // A picture shows content; a label's text is the dialog's own.
    bool showsContent() const override;

protected:
    void onCreate() override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onDoubleClick(MouseButton, Point, Modifiers) override;

private:
    Bitmap bitmap_;
    Icon icon_;
};

// --- Buttons -----------------------------------------------------------------
enum class CheckState { unchecked = 0, checked = 1, indeterminate = 2 };

class Button : public Window {
public:
    Button();
    uint64_t kind() const { return style() & style::button::kindMask; }
    bool isPushButton() const;
    bool isCheckKind() const;   // check box or three-state, of any kind
    bool isRadio() const;
    bool isDefault() const { return kind() == style::button::defPushButton; }
    void setDefault(bool isDefault);

    CheckState check() const { return check_; }
    void setCheck(CheckState state, Notify notify = Notify::no);
    bool isPressed() const { return pressed_; }

    // What a click does: the automatic kinds change their state (a
    // three-state box cycles unchecked, checked, indeterminate), an automatic
    // radio button checks itself and clears the others of its group; then the
    // parent gets notify::buttonClicked.
    void click();

    // Picture buttons (style::button::icon / bitmap).
    void setIcon(const Icon& icon) { icon_ = icon; }
    const Icon& icon() const { return icon_; }
    // `transparent` is left out where the bitmap is drawn.
    void setBitmap(const Bitmap& bitmap, Color transparent);
    const Bitmap& bitmap() const { return bitmap_; }
    const Mask& bitmapMask() const { return bitmapMask_; }

    bool acceptsFocus() const override;
    unsigned dialogKeys() const override;
    // A group box lets the mouse through to the controls inside it.
    bool hitTransparent() const override { return kind() == style::button::groupBox; }
    bool isBackdrop() const override { return kind() == style::button::groupBox; }

protected:
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onMouseUp(MouseButton, Point, Modifiers) override;
    void onDoubleClick(MouseButton, Point, Modifiers) override;
    void onKeyDown(Key, Modifiers) override;
    void onKeyUp(Key, Modifiers) override;
    void onSetFocus(Window*) override;
    void onKillFocus(Window*) override;
    // A group box leaves its inside alone: the controls it frames lie below it.
    bool onEraseBackground(DeviceContext& dc) override;

private:
    CheckState check_ = CheckState::unchecked;
    bool pressed_ = false;
    Icon icon_;
    Bitmap bitmap_;
    Mask bitmapMask_;
};

// --- Edit ----------------------------------------------------------------------
class Edit : public Window {
public:
    Edit();
    bool isMultiLine() const { return hasStyle(style::edit::multiLine); }
    bool isReadOnly() const { return hasStyle(style::edit::readOnly); }
    bool showsContent() const override { return !text().empty(); }
    void setReadOnly(bool readOnly);
    // 0 means no limit of our own (the text still stops at 1 MiB).
    void setLimitText(size_t limit) { limit_ = limit; }
    size_t limitText() const { return limit_; }
    // Byte offsets into the (Windows-1252) text; end -1 means the end of the text.
    void selection(int& start, int& end) const { start = selStart_; end = selEnd_; }
    void setSelection(int start, int end);
    std::string selectedText() const;
    // Replaces the selection as typing would (limit respected, change sent).
    void replaceSelection(std::string_view text);
    int lineCount() const;
    // The caret: the end of the selection that moves with Shift and arrows.
    int caret() const { return selStart_ == anchor_ ? selEnd_ : selStart_; }
    // What the edit scrolled to keep the caret in view: pixels cut off at
    // the left of a one-line edit, the first line shown by a multi-line one.
    int scrollX() const { return scrollX_; }
    int firstVisibleLine() const { return topLine_; }
    // Line (from 0) and the byte offset where it starts, for an offset.
    int lineOf(int offset) const;
    int lineStart(int line) const;
    int lineHeight() const;
    // Left of the text and top of the first line in client coordinates.
    static constexpr int kTextInset = 3;
    // A multi-line edit shows a vertical bar with style::vscroll and a
    // horizontal one with style::hscroll; the text lies beside them.
    Rect textArea() const;
    void setScrollX(int x);
    const ScrollBar& verticalBar() const;
    const ScrollBar& horizontalBar() const;
    void copy();
    void cut();
    void paste();

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override;

protected:
    void onSetText(std::string_view text) override;
    void onSetFocus(Window*) override;
    void onKillFocus(Window*) override;
    void onKeyDown(Key, Modifiers) override;
    void onChar(char32_t, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    // Dragging with the button down selects from the press to the pointer.
    void onMouseMove(Point, Modifiers) override;
    void onMouseUp(MouseButton, Point, Modifiers) override;
    bool onSetCursor(Window*) override;
    // The mouse wheel scrolls a multi-line edit; the caret stays.
    int64_t onMessage(const Message& message) override;
    // A scroll-bar arrow or the track held down repeats.
    void onTimer(int timerId) override;

private:
    void eraseCharacter(bool forward);
    int visibleLines() const;
    void scrollLines(int lines);
    void moveLine(int lines, Modifiers m);
    // Puts the caret at `to`; with `extend` the selection runs from the anchor to it.
    void moveCaretTo(int to, bool extend);
    int offsetAtX(int line, int x) const;
    int offsetAt(Point client) const;
    void scrollToCaret();
    bool hasVerticalBar() const;
    bool hasHorizontalBar() const;
    // Width of the text in pixels (of its widest line).
    int textWidth() const;
    void syncBars() const;
    bool scrollBarPress(Point p);
    void applyBarAction(ScrollBar::Action action);
    void releaseBars();
    size_t limit_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int anchor_ = 0;
    int scrollX_ = 0;
    int topLine_ = 0;
    bool selecting_ = false;
    int barHeld_ = 0;  // 1 vertical, 2 horizontal: a press on a bar, until released
    mutable ScrollBar vbar_{ScrollBar::Orientation::vertical};
    mutable ScrollBar hbar_{ScrollBar::Orientation::horizontal};
};

// One entry of a combo box, list box or tab control: its text and the
// number the program keeps with it.
struct ControlItem {
    std::string text;
    int64_t data = 0;
    bool selected = false;  // multi-select list boxes
};

// --- Combo and list boxes -------------------------------------------------------
// The item list both share. Indexes count from 0; -1 means none. Texts are
// compared without regard to ASCII case, as the classic controls do.
class ItemControl : public Window {
public:
    int addString(std::string_view text);   // sorted insert when the style says so
    int insertString(int index, std::string_view text);  // -1 appends
    bool deleteString(int index);
    void resetContent();
    int count() const { return int(items_.size()); }
    std::string itemText(int index) const;
    bool setItemData(int index, int64_t data);
    int64_t itemData(int index) const;
    int findStringExact(std::string_view text, int after = -1) const;
    int curSel() const { return curSel_; }
    // Items, or a text in a combo box's edit part.
    bool showsContent() const override { return !items_.empty() || !text().empty(); }

protected:
    using Window::Window;
    virtual bool sorted() const = 0;
    // Hook for the selection kept in sync with deletions.
    void selectIndex(int index) { curSel_ = index; }
    std::vector<ControlItem>& items() { return items_; }
    const std::vector<ControlItem>& items() const { return items_; }

private:
    std::vector<ControlItem> items_;
    int curSel_ = -1;
};

class ComboBox : public ItemControl {
public:
    ComboBox();
    uint64_t kind() const { return style() & style::combo::kindMask; }
    bool hasEditPart() const { return kind() != style::combo::dropDownList; }

    // Also shows the item's text in the edit part. -1 clears the selection.
    bool setCurSel(int index, Notify notify = Notify::no);
    int selectString(std::string_view text);

    // Edit part: text() / setText(); a drop-down list shows the selected item.
    void editSelection(int& start, int& end) const { start = editStart_; end = editEnd_; }
    void setEditSelection(int start, int end);
    // Height of the list when it drops down, in pixels (the template's height).
    int dropDownHeight() const { return dropDownHeight_; }
    void setDropDownHeight(int height) { dropDownHeight_ = height; }
    bool isDroppedDown() const { return dropped_; }
    // Opens or closes the list. Open, it is a pop-up window of its own
    // below the control (droppedList()), which takes the mouse until closed.
    void showDropDown(bool show);
    Window* droppedList() const { return dropped_ ? list_.get() : nullptr; }
    // Where the list opens, in screen coordinates.
    Rect dropDownRect() const;

    // What a user's choice of an entry does: drop down (notify::comboDropDown),
    // select, notify::comboSelChange, notify::comboSelEndOk, notify::comboCloseUp.
    bool choose(int index);

    // --- Entries drawn with more than their text ---------------------------
    // A class derived from the combo box may put something before each
    // entry's text (a check box, a picture), in the closed box of a
    // drop-down list and in the open list alike: the width it takes at a
    // row height, and how it draws into that part of a row.
    virtual int itemDecorationWidth(int /*rowHeight*/) const { return 0; }
    virtual void paintItemDecoration(DeviceContext&, int /*index*/, const Rect& /*part*/, bool /*highlighted*/) const {}
    // Height of an entry in the open list (default: one line of the font).
    virtual int listItemHeight() const;
    // A click released on entry `index` of the open list, at `inRow` from
    // the row's top-left corner. Answer true when the click was taken there
    // (a check flipped): the list then stays open and nothing is chosen.
    virtual bool onListItemClick(int /*index*/, Point /*inRow*/) { return false; }

    bool acceptsFocus() const override { return true; }
    // While the list is open, Enter and Escape close it.
    unsigned dialogKeys() const override {
        return wantArrows | wantChars | (dropped_ ? wantEnter | wantEscape : 0u);
    }

protected:
    bool sorted() const override { return hasStyle(style::combo::sort); }
    void onCreate() override;
    void onDestroy() override;
    void onSetText(std::string_view text) override;
    void onSetFocus(Window*) override;
    void onKillFocus(Window*) override;
    void onKeyDown(Key, Modifiers) override;
    void onChar(char32_t, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;

private:
    void editTyped(char32_t ch, Key key, Modifiers m);
    int editStart_ = 0;
    int editEnd_ = 0;
    int editAnchor_ = 0;
    int dropDownHeight_ = 0;
    bool dropped_ = false;
    // Made on the first drop-down and kept, hidden, until the combo goes:
    // the list may close from inside its own mouse handler.
    std::unique_ptr<Window> list_;
};

// The open list of a combo box: a pop-up window below it. The entry under
// the mouse is highlighted; releasing the button on an entry chooses it.
class ComboListWindow : public Window {
public:
    explicit ComboListWindow(ComboBox& combo);
    ComboBox* combo() const;
    int hotItem() const { return hot_; }
    int topIndex() const { return top_; }
    int itemHeight() const;
    int visibleCount() const;
    int itemAt(Point client) const;
    void syncToSelection();
    bool hasScrollBar() const;
    // Escape closes the list and Enter chooses the entry shown, and neither
    // goes further (to the dialog below).
    bool popupKey(const Message& message) override;

protected:
    void onMouseMove(Point, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onMouseUp(MouseButton, Point, Modifiers) override;
    int64_t onMessage(const Message& message) override;

private:
    WindowHandle combo_;
    int hot_ = -1;
    int top_ = 0;
    bool pressedInside_ = false;
};

// Every list box tells its parent of the user's selection changes and
// double clicks, whether or not its style says notify.
class ListBox : public ItemControl {
public:
    ListBox();
    // Single selection: selects. Multiple selection: moves the caret
    // (the entry with the focus) without changing what is selected.
    bool setCurSel(int index, Notify notify = Notify::no);
    int topIndex() const { return top_; }
    bool setTopIndex(int index);
    int itemHeight() const;
    // Entries that fit in the window.
    int visibleCount() const;
    // Whether the scroll bar shows: more entries than fit, or style::vscroll.
    bool hasScrollBar() const;
    // The horizontal bar shows with style::hscroll when the widest entry is
    // wider than the entries' area; scrollX is the part cut off at the left.
    bool hasHorizontalScrollBar() const;
    int scrollX() const { return scrollX_; }
    void setScrollX(int x);
    static constexpr int kScrollBarWidth = ScrollBar::kThickness;
    // Where the entries are drawn, inside the edge and beside the bars.
    Rect itemArea() const;
    // The bars as laid out now (an empty rectangle when one is hidden).
    const ScrollBar& verticalBar() const;
    const ScrollBar& horizontalBar() const;
    // What a user's click on an entry does, with the Shift and Ctrl state of
    // the click: select (with multiple selection toggle; with extended
    // selection as the style says), then notify::listSelChange.
    bool choose(int index, Modifiers modifiers = noModifiers);
    // Index of the entry at a client point, or -1 (the scroll bar has none).
    int itemAt(Point client) const;

    // --- Multiple selection (style::list::multipleSel or extendedSel) ---------
    bool isMultiSelect() const { return hasStyle(style::list::multipleSel) || isExtendedSel(); }
    bool isExtendedSel() const { return hasStyle(style::list::extendedSel); }
    // Where a Shift range starts: the entry last clicked, or moved to without
    // Shift. -1 when none.
    int anchorIndex() const { return anchor_; }
    bool setAnchorIndex(int index);
    // Selects or clears first..last (in either order) of a multi-select list.
    bool selItemRange(int first, int last, bool selected, Notify notify = Notify::no);
    // In a single-selection list the selected entry is curSel().
    bool isSelected(int index) const;
    // Index -1 means every entry. Single selection: the same as setCurSel.
    bool setSel(int index, bool selected, Notify notify = Notify::no);
    int selCount() const;
    std::vector<int> selItems() const;

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return wantArrows | wantChars; }

protected:
    bool sorted() const override { return hasStyle(style::list::sort); }
    void onSetFocus(Window*) override;
    void onKillFocus(Window*) override;
    void onKeyDown(Key, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onDoubleClick(MouseButton, Point, Modifiers) override;
    void onMouseUp(MouseButton, Point, Modifiers) override;
    void onMouseMove(Point, Modifiers) override;
    // The mouse wheel (msg::mouseWheel) scrolls.
    int64_t onMessage(const Message& message) override;
    // A scroll-bar arrow or the track held down repeats.
    void onTimer(int timerId) override;

private:
    struct Layout {
        Rect items;
        bool vertical = false, horizontal = false;
        int extent = 0;   // the widest entry in pixels (style::hscroll only)
        int visible = 1;  // entries that fit
    };
    Layout layout() const;
    int widestEntry() const;
    void syncBars() const;
    void scrollIntoView();
    bool scrollBarPress(Point p);
    void applyBarAction(ScrollBar::Action action);
    void releaseBars();
    int top_ = 0;
    int scrollX_ = 0;
    bool tracking_ = false;  // a press inside the entries, until released
    int barHeld_ = 0;        // 1 vertical, 2 horizontal: a press on a bar, until released
    mutable ScrollBar vbar_{ScrollBar::Orientation::vertical};
    mutable ScrollBar hbar_{ScrollBar::Orientation::horizontal};
    mutable int extentCount_ = -1;
    mutable size_t extentBytes_ = 0;
    mutable Font extentFont_{};
    mutable int extent_ = 0;
    // Extended selection: the caret moved to `index` by a key or a drag.
    void extendTo(int index, Modifiers m);
    // Exactly first..last selected (either order); true when anything changed.
    bool selectOnly(int first, int last);
    int anchor_ = -1;
    bool trackingAdds_ = false;  // extended drag begun with Ctrl: ranges add
};

// --- Tab control ---------------------------------------------------------------------
class TabControl : public Window {
public:
    TabControl();
    int insertItem(int index, std::string_view text, int64_t data = 0);  // -1 appends
    bool deleteItem(int index);
    void deleteAllItems();
    int count() const { return int(items_.size()); }
    std::string itemText(int index) const;
    int64_t itemData(int index) const;
    int curSel() const { return curSel_; }
    bool setCurSel(int index, Notify notify = Notify::no);
    // The rectangle of item `index`'s tab in client coordinates.
    Rect itemRect(int index) const;
    // Window rectangle to display area (toDisplay) or back, in the same
    // coordinates as `rect`.
    enum class Adjust { toDisplay, toWindow };
    Rect adjustRect(Adjust direction, const Rect& rect) const;
    // What a user's click on a tab does: notify::tabSelChanging, select,
    // notify::tabSelChange. The parent may call vetoSelChange() while it
    // handles notify::tabSelChanging; the selection then stays and choose
    // answers false.
    bool choose(int index);
    void vetoSelChange() { vetoed_ = true; }

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return wantArrows; }
    // The pages' controls lie on it.
    bool isBackdrop() const override { return true; }

protected:
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onKeyDown(Key, Modifiers) override;

private:
    std::vector<ControlItem> items_;
    int curSel_ = -1;
    bool vetoed_ = false;
};

// --- Tooltips -----------------------------------------------------------------------------
// Holds the tip of each tool window. Created as a hidden top-level window
// owned by the dialog; when the mouse rests on a tool for kDelayMs it shows
// itself below the pointer with the tool's text, and hides when the mouse
// leaves the tool or a button is pressed.
class ToolTip : public Window {
public:
    ToolTip();
    ~ToolTip() override;
    static constexpr uint64_t kDelayMs = 500;
    void addTool(Window& tool, std::string_view text);
    bool removeTool(Window& tool);
    // Empty when the tool has none.
    std::string toolText(const Window& tool) const;
    // The tool whose tip shows, or null.
    Window* shownTool() const { return shown_.get(); }
    void hideTip();
    // The mouse is over `window` at a screen point (null: over nothing).
    // Called by the desktop for every move and press.
    static void mouseAt(Window* window, Point screen, bool pressed);
    bool hitTransparent() const override { return true; }
    // Escape hides a tip that shows, and goes no further.
    bool popupKey(const Message& message) override;

protected:
    void onCreate() override;
    void onDestroy() override;
    void onTimer(int timerId) override;

private:
    WindowHandle pending_, shown_;
    Point at_{};
    struct Tool {
        WindowHandle window;
        std::string text;
    };
    std::vector<Tool> tools_;
};

// --- Pop-up menus -----------------------------------------------------------------------
enum class MenuItemState { normal, checked, disabled };

class PopupMenu {
public:
    struct Item {
        int id = 0;  // 0 for a separator
        std::string text;
        MenuItemState state = MenuItemState::normal;
        bool isSeparator() const { return id == 0; }
    };
    void append(int id, std::string_view text, MenuItemState state = MenuItemState::normal);
    void appendSeparator();
    bool setState(int id, MenuItemState state);
    const std::vector<Item>& items() const { return items_; }
    const Item* find(int id) const;
    // Height of an entry and of a separator in pixels, for a font.
    static int itemHeight(const Font& font);
    static int separatorHeight() { return 8; }
    // Shows the menu at a screen point and answers the chosen id, or 0 when
    // the user chose nothing. The answer comes from the common-dialog
    // handler (common_dialogs.h). A chosen separator or disabled item counts
    // as nothing.
    int track(Window* owner, Point screen) const;

private:
    std::vector<Item> items_;
};

}  // namespace ui
