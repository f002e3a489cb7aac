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
#include "ui/window.h"

namespace ui {

// --- Class registry -------------------------------------------------------
// Dialog templates name controls by class; custom controls (the grid, for
// instance) register a factory under their class name.
using WindowFactory = std::function<std::unique_ptr<Window>()>;
bool registerWindowClass(std::string className, WindowFactory factory);
// Null for an unknown class.
std::unique_ptr<Window> createWindowOfClass(std::string_view className);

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
    void setReadOnly(bool readOnly);
    // 0 means no limit of our own (the text still stops at 1 MiB).
    void setLimitText(size_t limit) { limit_ = limit; }
    size_t limitText() const { return limit_; }
    // Byte offsets into the UTF-8 text; end -1 means the end of the text.
    void selection(int& start, int& end) const { start = selStart_; end = selEnd_; }
    void setSelection(int start, int end);
    std::string selectedText() const;
    // Replaces the selection as typing would (limit respected, change sent).
    void replaceSelection(std::string_view text);
    int lineCount() const;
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
    bool onSetCursor(Window*) override;

private:
    void eraseCharacter(bool forward);
    size_t limit_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int anchor_ = 0;
};

// One entry of a combo box, list box or tab control: its text and the
// number the program keeps with it.
struct ControlItem {
    std::string text;
    int64_t data = 0;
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

protected:
    using Window::Window;
    virtual bool sorted() const = 0;
    // Hook for the selection kept in sync with deletions.
    void selectIndex(int index) { curSel_ = index; }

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
    void showDropDown(bool show);

    // What a user's choice of an entry does: drop down (notify::comboDropDown),
    // select, notify::comboSelChange, notify::comboSelEndOk, notify::comboCloseUp.
    bool choose(int index);

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return wantArrows | wantChars; }

protected:
    bool sorted() const override { return hasStyle(style::combo::sort); }
    void onCreate() override;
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
};

// Every list box tells its parent of the user's selection changes and
// double clicks, whether or not its style says notify.
class ListBox : public ItemControl {
public:
    ListBox();
    bool setCurSel(int index, Notify notify = Notify::no);
    int topIndex() const { return top_; }
    int itemHeight() const;
    // What a user's click on an entry does: select, notify::listSelChange.
    bool choose(int index);
    // Index of the entry at a client point, or -1.
    int itemAt(Point client) const;

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return wantArrows | wantChars; }

protected:
    bool sorted() const override { return hasStyle(style::list::sort); }
    void onSetFocus(Window*) override;
    void onKillFocus(Window*) override;
    void onKeyDown(Key, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onDoubleClick(MouseButton, Point, Modifiers) override;

private:
    void scrollIntoView();
    int top_ = 0;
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
    // notify::tabSelChange.
    bool choose(int index);

    bool acceptsFocus() const override { return true; }
    unsigned dialogKeys() const override { return wantArrows; }

protected:
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onKeyDown(Key, Modifiers) override;

private:
    std::vector<ControlItem> items_;
    int curSel_ = -1;
};

// --- Tooltips -----------------------------------------------------------------------------
// Holds the tip of each tool window; the window itself is never shown here.
class ToolTip : public Window {
public:
    ToolTip();
    void addTool(Window& tool, std::string_view text);
    bool removeTool(Window& tool);
    // Empty when the tool has none.
    std::string toolText(const Window& tool) const;

private:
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
    // Shows the menu at a screen point and answers the chosen id, or 0 when
    // the user chose nothing. The answer comes from the common-dialog
    // handler (common_dialogs.h). A chosen separator or disabled item counts
    // as nothing.
    int track(Window* owner, Point screen) const;

private:
    std::vector<Item> items_;
};

}  // namespace ui
