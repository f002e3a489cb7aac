/*
 * Supplies the one replaceable handler behind message boxes, file dialogs and pop-up menus, so
 * that callers work the same with a real front end or with none. The handler set last answers;
 * without one, a built-in answerer prints to standard error and gives the default button or no
 * choice. Message box answers are checked against the offered buttons on the way back, while file
 * dialog results pass through as they come.
 */
#include "ui/common_dialogs.h"

#include <cstdio>
#include <vector>

#include "platform/files/cp1252.h"
#include "ui/controls.h"

namespace ui {

namespace {

// The order here is the one defaultButton counts in. The list is never empty, which is what lets
// defaultResult() call front().
std::vector<int> buttonsOf(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::ok: return {id::ok};
    case MessageBoxButtons::okCancel: return {id::ok, id::cancel};
    case MessageBoxButtons::abortRetryIgnore: return {id::abort, id::retry, id::ignore};
    case MessageBoxButtons::yesNoCancel: return {id::yes, id::no, id::cancel};
    case MessageBoxButtons::yesNo: return {id::yes, id::no};
    case MessageBoxButtons::retryCancel: return {id::retry, id::cancel};
    }
    return {id::ok};
}

CommonDialogHandler* installed = nullptr;

}  // namespace

// defaultButton counts from zero: for yesNoCancel, 1 gives id::no, while 3 or -1 falls back to the
// first button, id::yes.
int MessageBoxRequest::defaultResult() const {
    std::vector<int> b = buttonsOf(buttons);
    return defaultButton >= 0 && size_t(defaultButton) < b.size() ? b[size_t(defaultButton)] : b.front();
}

std::vector<int> MessageBoxRequest::buttonIds() const { return buttonsOf(buttons); }

bool MessageBoxRequest::offers(int result) const {
    for (int b : buttonsOf(buttons))
        if (b == result) return true;
    return false;
}

int messageBox(Window* owner, std::string_view text, std::string_view caption, MessageBoxButtons buttons,
               MessageBoxIcon icon, int defaultButton) {
    MessageBoxRequest r;
    r.owner = owner;
    r.text = std::string(text);
    r.caption = std::string(caption);
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return messageBox(r);
}

int messageBox(const MessageBoxRequest& request) {
    int result = commonDialogHandler()->messageBox(request);
    // Whatever answers, the caller only ever sees one of the offered buttons.
    return request.offers(result) ? result : request.defaultResult();
}

bool fileDialog(FileDialogRequest& request) { return commonDialogHandler()->fileDialog(request); }

// The handler is not owned and must stay alive while installed; null brings back the headless
// answerer.
void setCommonDialogHandler(CommonDialogHandler* handler) { installed = handler; }

CommonDialogHandler* commonDialogHandler() {
    static HeadlessAnswerer headless;
    return installed ? installed : &headless;
}

int HeadlessAnswerer::messageBox(const MessageBoxRequest& request) {
    // Standard error is a UTF-8 terminal; the box's texts are Windows-1252.
    std::fprintf(stderr, "%s: %s\n", cp1252::toUtf8(request.caption).c_str(), cp1252::toUtf8(request.text).c_str());
    return request.defaultResult();
}

bool HeadlessAnswerer::fileDialog(FileDialogRequest& request) {
    std::fprintf(stderr, "%s: no file chosen\n", request.title.c_str());
    return false;
}

// Zero means no choice: PopupMenu::find() matches no item with it.
int HeadlessAnswerer::popupMenu(const PopupMenu&, Window*, Point) { return 0; }

}  // namespace ui
