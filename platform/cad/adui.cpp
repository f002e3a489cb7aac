/*
 * Moves host dialogs out of the way while the user works in the drawing and brings them back
 * afterwards. BeginEditorCommand notes the windows it hid in hidden_ and whether it enabled the
 * main window in reenableOwner_; CompleteEditorCommand reads both back and resets them. The calls
 * therefore come in pairs and do not nest.
 */
#include "platform/cad/adui.h"

#include "ui/desktop.h"

CAdUiBaseDialog::CAdUiBaseDialog(int templateId, ui::Window* parent)
    : ui::Dialog(templateId), parent_(parent) {}

CAdUiBaseDialog::~CAdUiBaseDialog() = default;

bool CAdUiBaseDialog::BeginEditorCommand() {
    if (!isLive() || inEditorCommand_) return false;
    inEditorCommand_ = true;
    hidden_.clear();
    // A sub-dialog hides the host dialogs it was opened from as well, so
    // that the whole stack gets out of the user's way.
    for (ui::Window* w = this; w; w = w->owner()) {
        if (!dynamic_cast<CAdUiBaseDialog*>(w)) break;
        // A window that is already hidden is not recorded, so the end of the bracket does not show
        // it.
        if (w->hasStyle(ui::style::visible)) {
            w->setVisible(false);
            hidden_.push_back(w->handle());
        }
    }
    ui::Window* main = cad::mainWindow();
    reenableOwner_ = false;
    if (main && !main->isEnabled()) {
        main->setEnabled(true);
        reenableOwner_ = true;
    }
    if (main) main->setFocus();
    return true;
}

void CAdUiBaseDialog::CompleteEditorCommand(bool restoreDialogs) {
    if (!inEditorCommand_) return;
    inEditorCommand_ = false;
    // Reverse order shows the outermost owner first and this dialog last; a handle that yields
    // null is skipped.
    if (restoreDialogs)
        for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it)
            if (ui::Window* w = it->get()) w->setVisible(true);
    hidden_.clear();
    ui::Window* main = cad::mainWindow();
    if (reenableOwner_ && main) main->setEnabled(false);
    reenableOwner_ = false;
    if (restoreDialogs && isLive()) {
        if (ui::Window* first = nextTabItem(nullptr, Direction::forward))
            gotoItem(first);
        else
            setFocus();
    }
}

int64_t CAdUiBaseDialog::onMessage(const ui::Message& message) {
    if (message.code == WM_ACAD_KEEPFOCUS) return keepFocus() ? 1 : 0;
    return ui::Dialog::onMessage(message);
}
