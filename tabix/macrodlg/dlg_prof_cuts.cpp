/*
 * Lists the cuts of one profile and keeps a preview of the selected one in the drawing. The combo
 * index, `current` and the index given to `data` are the same number, so the combo is refilled
 * after the cuts change and selectCut then sets `current` anew. While removePreviews is set, an
 * old preview is removed before `current` moves on, because later its index is no longer at hand.
 */
#include "tabix/macrodlg/dlg_prof_cuts.h"

#include <algorithm>

#include "platform/cad/editor.h"
#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/frame/module_state.h"
#include "tabix/grid/dialog_buttons.h"
#include "ui/controls.h"

DlgProfCuts::DlgProfCuts(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgProfCuts::onInitDialog() {
    cutCombo = itemAs<ui::ComboBox>(kCuts);
    setText(dialString(1123).str());
    setItemText(ui::id::ok, dialString(285).str());
    setItemText(kOtherProfile, dialString(1124).str());
    setIconButton(this, &otherProfileButton, kOtherProfile, kOtherProfileIcon, dialString(1121));
    setIconButton(this, &deleteButton, kDelete, kDeleteIcon, dialString(1122));
    setItemText(kKeepPreviews, dialString(1125).str());
    // Deletions reach the drawing at once, so there is nothing that a cancel could take back.
    ShowOrHideCtrl(this, ui::id::cancel, false);
    fillCuts();
    selectCut(0);
    if (auto* box = itemAs<ui::Button>(kKeepPreviews))
        box->setCheck(removePreviews ? ui::CheckState::unchecked : ui::CheckState::checked);
    return true;
}

void DlgProfCuts::fillCuts() {
    Kry_StringArray texts;
    data.getCutDescs(texts);
    FillCombo(cutCombo, texts);
}

void DlgProfCuts::selectCut(int index) {
    const int count = cutCombo ? cutCombo->count() : 0;
    // After deleting the last of three cuts, index 2 is clamped to 1. With no cuts it becomes 0,
    // which is not below the count of 0, so `current` gets -1.
    index = std::clamp(index, 0, std::max(count - 1, 0));
    if (index >= count) {
        current = -1;
        return;
    }
    cutCombo->setCurSel(index);
    current = index;
    data.drawCutPreview(current);
}

void DlgProfCuts::onCommand(int id, int code, ui::Window* source) {
    if (id == kCuts && code == ui::notify::comboSelChange)
        onSelChangeCuts();
    else if (id == kKeepPreviews && code == ui::notify::buttonClicked)
        onClickedKeepPreviews();
    else if (id == kDelete && code == ui::notify::buttonClicked)
        onClickedDelete();
    else if (id == kOtherProfile && code == ui::notify::buttonClicked)
        onClickedOtherProfile();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgProfCuts::onSelChangeCuts() {
    if (removePreviews) data.removeCutPreview(current);
    current = cutCombo ? cutCombo->curSel() : -1;
    data.drawCutPreview(current);
}

void DlgProfCuts::onClickedKeepPreviews() {
    auto* box = itemAs<ui::Button>(kKeepPreviews);
    // Switching removes no preview by itself; those still in the drawing are dealt with when the
    // dialog is destroyed.
    removePreviews = !(box && box->check() == ui::CheckState::checked);
}

void DlgProfCuts::onClickedDelete() {
    // The preview goes first, while the index still means the cut about to be deleted.
    if (removePreviews) data.removeCutPreview(current);
    data.removeCut(cutCombo ? cutCombo->curSel() : -1);
    fillCuts();
    // `current` still holds the deleted index, so the cut that moved up into its place is
    // selected.
    selectCut(current);
}

void DlgProfCuts::onClickedOtherProfile() {
    // Done before selectOtherProf changes which profile `data` stands for.
    if (removePreviews) data.removeAllCutPreviews();
    if (!BeginEditorCommand()) return;
    if (data.selectOtherProf()) {
        fillCuts();
        selectCut(current);
    }
    // Also reached when no profile was picked, so that a begun command is completed either way.
    CompleteEditorCommand();
}

void DlgProfCuts::onDestroy() {
    if (removePreviews) data.removeAllCutPreviews();
    cutCombo = nullptr;
    CAcUiDialog::onDestroy();
}

bool& tabix::removePreviewsSetting() {
    // One value for the whole module, which outlives each dialog.
    static bool setting = true;
    return setting;
}

bool StartEditProfCutsDlg(DlgProfCutsData& data) {
    ModuleResourceScope scope;
    DlgProfCuts dialog(cad::mainWindow());
    dialog.data = data;
    dialog.removePreviews = tabix::removePreviewsSetting();
    if (dialog.doModal(cad::mainWindow()) != ui::id::ok) return false;
    tabix::removePreviewsSetting() = dialog.removePreviews;
    return true;
}
