// Message boxes, file dialogs and pop-up menus as real windows. The display
// back-end installs `WindowedDialogs` as the common-dialog handler, so these
// show on screen and take the user's input like any other window; a test
// may build the same windows directly to look at them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/common_dialogs.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace ui {

// --- Filters of the file dialogs ------------------------------------------------
// "Text files (*.txt)|*.txt;*.text|All files (*.*)|*.*||": pairs of a
// description and patterns separated by ';'. Empty descriptions end the
// list; a description without patterns is dropped. At most 64 filters and 64
// patterns each are kept; anything longer than 64 KiB is refused.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};
bool parseFileFilter(std::string_view filter, std::vector<FileFilter>& out);
// Case-insensitive match of a file name with '*' and '?' ("*.*" matches a
// name without a dot too, as the classic dialogs do).
bool matchesFilePattern(std::string_view name, std::string_view pattern);

// --- Message box -------------------------------------------------------------------
// The icon of a message box kind, 32 by 32 pixels; null for none.
Icon messageBoxIcon(MessageBoxIcon icon);
// Text of a message-box button id ("OK", "Cancel", "&Yes", ...).
std::string messageBoxButtonText(int buttonId);

class MessageBoxWindow : public Dialog {
public:
    explicit MessageBoxWindow(MessageBoxRequest request);
    // Builds the window, sized to its text, centred on its owner (or the
    // screen); doModal() runs it and answers the pressed button.
    DialogTemplate makeTemplate() const;
    int run();
    const MessageBoxRequest& request() const { return request_; }

    bool onInitDialog() override;
    void onCancel() override;

protected:
    void onCommand(int id, int code, Window* source) override;

private:
    MessageBoxRequest request_;
};

// --- File dialog ------------------------------------------------------------------------
// A folder's folders and matching files in a list ("[..]" goes up), a
// file-name field and the file types. Enter or a double click opens a
// folder; choosing a file ends with its system path in the request.
class FileDialogWindow : public Dialog {
public:
    explicit FileDialogWindow(FileDialogRequest& request);
    DialogTemplate makeTemplate() const;
    // True when a file was chosen (then request.fileName holds it).
    bool run();
    // The folder shown, as a system path.
    std::string folder() const;
    bool openFolder(std::string_view systemFolder);
    // What the OK button does with the name field; true when the dialog ended.
    bool accept();

    bool onInitDialog() override;
    void onOK() override;

    static constexpr int kFolderText = 1101;
    static constexpr int kList = 1102;
    static constexpr int kName = 1103;
    static constexpr int kTypes = 1104;

protected:
    void onCommand(int id, int code, Window* source) override;

private:
    void fill();
    // The native path of an entry of the folder shown, by its system name.
    std::string nativeChild(std::string_view systemName) const;
    FileDialogRequest& request_;
    std::vector<FileFilter> filters_;
    std::string native_;  // the folder shown, a path of this machine
    std::vector<std::pair<std::string, bool>> entries_;  // name, is a folder
};

// --- Pop-up menu ---------------------------------------------------------------------------
// A menu window at a screen point. It takes the mouse while open: a click
// on an item ends the run with its id, one outside with 0; Up, Down, Enter
// and Escape work as in any menu (it takes every key while open).
class PopupMenuWindow : public Window {
public:
    explicit PopupMenuWindow(const PopupMenu& menu);
    static constexpr int kMargin = 3;
    static constexpr int kTextLeft = 20;
    const PopupMenu& menu() const { return menu_; }
    int hotItem() const { return hot_; }
    // The size the menu needs with `font`.
    static Size measure(const PopupMenu& menu, const Font& font);
    // Opens at `screen` (kept on the screen), runs until chosen; the id or 0.
    int run(Window* owner, Point screen);
    bool done() const { return done_; }
    int chosen() const { return chosen_; }
    // The menu that runs now, if any.
    static PopupMenuWindow* current();
    // Key handling while open; true when the key was for the menu.
    bool menuKey(Key key);
    // Every key is the menu's while it is open.
    bool popupKey(const Message& message) override;

protected:
    void onMouseMove(Point, Modifiers) override;
    void onMouseDown(MouseButton, Point, Modifiers) override;
    void onMouseUp(MouseButton, Point, Modifiers) override;

private:
    int itemAt(Point client) const;
    void finish(int id);
    const PopupMenu& menu_;
    int hot_ = -1;
    bool done_ = false;
    int chosen_ = 0;
};

// --- The handler ------------------------------------------------------------------------------
class WindowedDialogs : public CommonDialogHandler {
public:
    int messageBox(const MessageBoxRequest& request) override;
    bool fileDialog(FileDialogRequest& request) override;
    int popupMenu(const PopupMenu& menu, Window* owner, Point screen) override;
};

}  // namespace ui
