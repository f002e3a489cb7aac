#include "tabix/grid/dlg_input_text.h"

#include "ui/controls.h"

DlgInputText::DlgInputText() : ui::Dialog(templateId) {}

bool DlgInputText::onInitDialog() {
    if (!title.isEmpty()) setText(title.str());
    setItemText(labelId, labelText.str());
    setItemText(editId, editText.str());
    if (!okText.isEmpty()) setItemText(ui::id::ok, okText.str());
    if (!cancelText.isEmpty()) setItemText(ui::id::cancel, cancelText.str());
    ui::Window* edit = item(editId);
    if (edit && !editVisible) edit->setVisible(false);
    // The whole proposed text is selected, so typing replaces it.
    if (edit && editVisible) {
        gotoItem(edit);
        return false;
    }
    return true;
}

void DlgInputText::onOK() {
    ui::Window* edit = item(editId);
    std::string text = edit ? edit->text() : std::string();
    if (edit && edit->isVisible() && text.empty()) return;
    // A hidden field hands back what it holds: the proposed text.
    if (edit) editText = Kry_String(text);
    accepted = true;
    endDialog(ui::id::ok);
}

void DlgInputText::onCancel() { endDialog(ui::id::cancel); }
