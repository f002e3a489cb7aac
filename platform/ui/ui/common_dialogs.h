// Message boxes, the open and save file dialogs and pop-up menus, reached
// through one handler. Tests install the driver's handler; an interactive
// back-end installs one with real windows. With none installed the headless
// answerer writes "caption: text" to stderr and takes the default button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"
#include "ui/messages.h"

namespace ui {

class Window;
class PopupMenu;

enum class MessageBoxButtons { ok, okCancel, abortRetryIgnore, yesNoCancel, yesNo, retryCancel };
enum class MessageBoxIcon { none, error, question, warning, information };

struct MessageBoxRequest {
    Window* owner = nullptr;
    std::string text;
    std::string caption;
    MessageBoxButtons buttons = MessageBoxButtons::ok;
    MessageBoxIcon icon = MessageBoxIcon::none;
    int defaultButton = 0;  // 0 the first button, 1 the second, 2 the third
    // The id (id::ok, id::yes, ...) of the default button.
    int defaultResult() const;
    // Whether `result` is the id of one of the buttons.
    bool offers(int result) const;
    // The ids of the buttons, left to right.
    std::vector<int> buttonIds() const;
};

// Answers the id of the pressed button.
int messageBox(Window* owner, std::string_view text, std::string_view caption,
               MessageBoxButtons buttons = MessageBoxButtons::ok,
               MessageBoxIcon icon = MessageBoxIcon::none, int defaultButton = 0);
int messageBox(const MessageBoxRequest& request);

enum class FileDialogMode { open, save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::open;
    Window* owner = nullptr;
    std::string title;
    // Pairs of description and patterns, separated by '|':
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*||".
    std::string filter;
    int filterIndex = 1;            // 1-based, as chosen
    std::string defaultExtension;   // without the dot; added to a name without one
    std::string initialFolder;      // a system path
    std::string fileName;           // in: proposed name; out: the chosen system path
    bool overwritePrompt = false;   // save: ask before replacing an existing file
    bool fileMustExist = false;     // open: only existing files
};

// True when the user chose a file (then `request.fileName` holds it).
bool fileDialog(FileDialogRequest& request);

class CommonDialogHandler {
public:
    virtual ~CommonDialogHandler() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    virtual bool fileDialog(FileDialogRequest& request) = 0;
    // The chosen id or 0.
    virtual int popupMenu(const PopupMenu& menu, Window* owner, Point screen) = 0;
};

// Null returns to the headless answerer. The handler must outlive its use.
void setCommonDialogHandler(CommonDialogHandler* handler);
CommonDialogHandler* commonDialogHandler();

// The answerer used when no handler is installed.
class HeadlessAnswerer : public CommonDialogHandler {
public:
    int messageBox(const MessageBoxRequest& request) override;
    bool fileDialog(FileDialogRequest& request) override;
    int popupMenu(const PopupMenu& menu, Window* owner, Point screen) override;
};

}  // namespace ui
