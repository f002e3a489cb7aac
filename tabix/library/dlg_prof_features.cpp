/*
 * Fills a modal form from a DlgProfFeaturesData and writes the user's answers back into that data
 * on OK. Showing and reading go through a matching pair of row methods, and an empty label
 * switches a row off in both. Row 3 differs from the others: the check state picks which of two
 * data fields it edits, and a data flag picks its control. The check state therefore has to be
 * settled before row 3 is filled or read.
 */
#include "tabix/library/dlg_prof_features.h"

#include <utility>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/library/section_pictures.h"
#include "ui/controls.h"

DlgProfFeatures::DlgProfFeatures(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// Gives a reference, so one choice serves both for showing the row and for storing the answer.
// With value3 "10", value3Checked "20" and checkState true, row 3 shows 20 and OK overwrites
// value3Checked, while value3 keeps its 10.
Kry_String& DlgProfFeatures::rowThreeValue() {
    // An empty checked value means the box leaves row 3's value alone: the
    // row then always stands for value3.
    return data.checkState && !data.value3Checked.isEmpty() ? data.value3Checked : data.value3;
}

int DlgProfFeatures::rowThreeControl() const { return data.value3IsChoice ? kChoiceList3 : kValue3; }

bool DlgProfFeatures::boxChecked() const {
    if (data.checkText.isEmpty()) return data.checkState;
    auto* box = itemAs<ui::Button>(kCheck);
    return box && box->check() == ui::CheckState::checked;
}

bool DlgProfFeatures::onInitDialog() {
    profileList = itemAs<ui::ComboBox>(kProfileList);
    choiceList1 = itemAs<ui::ComboBox>(kChoiceList1);
    choiceList3 = itemAs<ui::ComboBox>(kChoiceList3);

    setText(data.title.str());
    setItemText(kProfileLabel, dialString(1003).str());
    setItemText(kChooseProfile, dialString(969).str());
    setItemText(kLabel1, data.label1.str());
    setItemText(kLabel2, data.label2.str());
    setItemText(kLabel3, data.label3.str());
    setItemText(kLabel4, data.label4.str());
    setItemText(kCheck, data.checkText.str());
    setItemText(ui::id::ok, dialString(1).str());
    setItemText(ui::id::cancel, dialString(2).str());

    fillProfileList(profileList, profileNames, data.profileName);

    FillCombo(choiceList1, data.choices);
    if (data.value3IsChoice) {
        FillCombo(choiceList3, data.choices);
        ShowOrHideCtrl(this, kValue3, false);
    } else {
        ShowOrHideCtrl(this, kChoiceList3, false);
    }
    showFeatureRow(data.label1, data.value1, kLabel1, kChoiceList1);
    selectChoice(choiceList1, data.value1);
    showFeatureRow(data.label2, data.value2, kLabel2, kValue2);
    showFeatureRow(data.label3, rowThreeValue(), kLabel3, rowThreeControl());
    if (data.value3IsChoice) selectChoice(choiceList3, rowThreeValue());
    showFeatureRow(data.label4, data.value4, kLabel4, kValue4);
    if (data.checkText.isEmpty()) {
        ShowOrHideCtrl(this, kCheck, false);
    } else if (auto* box = itemAs<ui::Button>(kCheck)) {
        box->setCheck(data.checkState ? ui::CheckState::checked : ui::CheckState::unchecked);
    }
    // Has to follow setCheck(), because boxChecked() asks the control itself when the box has a
    // caption.
    applyCheckBox();
    return true;
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

void DlgProfFeatures::showFeatureRow(const Kry_String& label, const Kry_String& value, int labelId, int valueId) {
    if (label.isEmpty()) {
        ShowOrHideCtrl(this, labelId, false);
        ShowOrHideCtrl(this, valueId, false);
        return;
    }
    // A choice list shows its value by the selection made after it.
    if (!itemAs<ui::ComboBox>(valueId)) setItemText(valueId, value.str());
}

void DlgProfFeatures::readFeatureRow(const Kry_String& label, Kry_String& value, int valueId) {
    if (label.isEmpty()) return;
    // The type of the control decides how it is read, so the same call serves row 3 in either
    // form. A list without a selection gives an empty text, which also replaces a former value
    // that was not among the choices.
    if (auto* list = itemAs<ui::ComboBox>(valueId)) {
        const int sel = list->curSel();
        value = sel >= 0 ? Kry_String(list->itemText(sel)) : Kry_String();
    } else {
        value = Kry_String(itemText(valueId));
    }
}

void DlgProfFeatures::selectChoice(ui::ComboBox* list, const Kry_String& value) {
    // The place in data.choices is taken as the place in the list, so the list must keep the order
    // in which it was filled.
    if (list) list->setCurSel(data.choices.indexOf(value, false));
}

void DlgProfFeatures::applyCheckBox() {
    if (data.label3Checked.isEmpty()) return;
    const bool c = boxChecked();
    setItemText(kLabel3, (c ? data.label3Checked : data.label3).str());
    if (data.value3Checked.isEmpty()) return;
    const Kry_String& shown = c ? data.value3Checked : data.value3;
    if (data.value3IsChoice)
        selectChoice(choiceList3, shown);
    else
        setItemText(kValue3, shown.str());
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgProfFeatures::onCommand(int id, int code, ui::Window* source) {
    if (id == kCheck && code == ui::notify::buttonClicked)
        applyCheckBox();
    else if (id == kChooseProfile && code == ui::notify::buttonClicked)
        onClickedChooseProfile();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgProfFeatures::onClickedChooseProfile() { chooseProfileAndFill(profileList, profileNames); }

void DlgProfFeatures::onOK() {
    selectedEntry(profileList, profileNames, data.profileName);
    // Must come before row 3 is read: rowThreeValue() goes by data.checkState, and with the old
    // state the text would land in the field for the other position of the box. A hidden box
    // leaves the state as the caller set it.
    if (!data.checkText.isEmpty()) data.checkState = boxChecked();
    readFeatureRow(data.label1, data.value1, kChoiceList1);
    readFeatureRow(data.label2, data.value2, kValue2);
    readFeatureRow(data.label3, rowThreeValue(), rowThreeControl());
    readFeatureRow(data.label4, data.value4, kValue4);
    CAcUiDialog::onOK();
}

void DlgProfFeatures::onDestroy() {
    // The pointers are valid no longer than the window's controls. Clearing them first means a
    // later selectChoice() meets null, which it skips.
    profileList = choiceList1 = choiceList3 = nullptr;
    CAcUiDialog::onDestroy();
}

bool StartDlgProfFeatures(DlgProfFeaturesData& data) {
    ModuleResourceScope scope;
    DlgProfFeatures dialog(nullptr);
    dialog.data = data;
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    data = dialog.data;
    return true;
}
