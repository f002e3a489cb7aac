/*
 * Titles the macro editor and routes its closing by how it was opened.
 */
#include "tabix/frame/dlg_edit_macro.h"

#include "tabix/frame/launchers.h"

DlgEditMacro::DlgEditMacro(ui::Window* parent) : CAcUiTabMainDialog(kTemplate, parent) {}

bool DlgEditMacro::onInitDialog() {
    if (!data.macroName.isEmpty()) setText("Macro editor - " + data.macroName.str());
    return true;
}

// The result matters only to a modal run; the modeless path drops it.
void DlgEditMacro::close(int result) {
    if (modeless) {
        EndDlgEditConstraints();
        return;
    }
    endDialog(result);
}
