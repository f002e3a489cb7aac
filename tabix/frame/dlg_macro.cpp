/*
 * Ties the dialog's macro data to the core library for the dialog's lifetime and closes it by
 * registry or modal end.
 */
#include "tabix/frame/dlg_macro.h"

#include "platform/cad/command_line.h"
#include "tabix/frame/launchers.h"

DlgMacro::DlgMacro(ui::Window* parent) : CAcUiDialog(kTemplate, parent) {
    // The core library reaches the copy this dialog edits through it.
    AttachLiveMacro(macro);
}

DlgMacro::~DlgMacro() { DetachLiveMacro(macro); }

bool DlgMacro::onInitDialog() {
    setText(macro.caption.isEmpty() ? title.str() : macro.caption.str());
    return true;
}

void DlgMacro::closeDialog() {
    // Set before either path, so a deferred close already shows it and StartDlgMacro copies it
    // back.
    macro.closed = true;
    if (registryIndex >= 0) {
        EndDlgMacroModeless(registryIndex);
        return;
    }
    acedPostCommandPrompt();
    endDialog(ui::id::cancel);
}
