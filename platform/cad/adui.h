// The host's dialog classes on the window layer: the base of every dialog
// that lives inside the host, with the editor-command bracket and the
// answer to WM_ACAD_KEEPFOCUS, and the tabbed main dialog.
#pragma once

#include <vector>

#include "platform/cad/editor.h"
#include "ui/dialog.h"

class CAdUiBaseDialog : public ui::Dialog {
public:
    explicit CAdUiBaseDialog(int templateId = 0, ui::Window* parent = nullptr);
    ~CAdUiBaseDialog() override;

    ui::Window* parentWindow() const { return parent_; }

    // The user works in the drawing: the dialog and every host dialog that
    // owns it are hidden, a modal run no longer blocks the main window, and
    // the focus goes to the main window. False when a bracket is already
    // open or the window is not live.
    bool BeginEditorCommand();
    // Ends the bracket: shows again what BeginEditorCommand hid (when
    // `restoreDialogs`), blocks the main window again during a modal run
    // and gives the focus back to the dialog.
    void CompleteEditorCommand(bool restoreDialogs = true);
    // Ends the bracket like CompleteEditorCommand after a cancelled pick.
    void CancelEditorCommand() { CompleteEditorCommand(true); }
    bool inEditorCommand() const { return inEditorCommand_; }

    // The answer to WM_ACAD_KEEPFOCUS; false by default.
    virtual bool keepFocus() const { return false; }

protected:
    int64_t onMessage(const ui::Message& message) override;

private:
    ui::Window* parent_ = nullptr;
    bool inEditorCommand_ = false;
    bool reenableOwner_ = false;
    std::vector<ui::WindowHandle> hidden_;
};

class CAcUiDialog : public CAdUiBaseDialog {
public:
    using CAdUiBaseDialog::CAdUiBaseDialog;
};

// A dialog whose body is a tab control with child pages.
class CAcUiTabMainDialog : public CAcUiDialog {
public:
    using CAcUiDialog::CAcUiDialog;
};
