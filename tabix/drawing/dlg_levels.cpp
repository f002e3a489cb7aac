/*
 * Edits the levels of a building one at a time, on a copy of the caller's data. showLevel puts a
 * level into the fields and remembers its index, and commitLevel writes the fields back, so it
 * must run before another level replaces them: on a new choice, on Add and on OK. Levels are
 * addressed by their index, which is also their place in the level list. After Add, newLevel stays
 * set until the next showLevel, and only then can the reference be chosen and stored.
 */
#include "tabix/drawing/dlg_levels.h"

#include <cstdlib>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

DlgLevels::DlgLevels(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgLevels::onInitDialog() {
    // Looked up first, because fillLevelList and showLevel below work through these pointers.
    referenceList = itemAs<ui::ComboBox>(kReferenceList);
    levelList = itemAs<ui::ComboBox>(kLevelList);
    setIconButton(this, &addButton, kAdd, kAddIcon, dialString(131));
    setIconButton(this, &deleteButton, kDelete, kDeleteIcon, dialString(134));
    setText(dialString(1478).str());
    static constexpr std::pair<int, int> texts[] = {
        {kGroup, 760},           {kNameLabel, 87}, {kReferenceLabel, 1473}, {kValueLabel, 593},
        {kSecondValueLabel, 1474}, {ui::id::ok, 1},  {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    fillLevelList();
    showLevel(0);
    if (levelList) levelList->setCurSel(0);
    return true;
}

// Must follow each adding or deleting, so that an entry's place in the list stays the index of its
// level in the data.
void DlgLevels::fillLevelList() {
    Kry_StringArray names;
    data.getNames(names);
    FillCombo(levelList, names);
}

// ---------------------------------------------------------------------------
// Showing and committing a level
// ---------------------------------------------------------------------------

void DlgLevels::showLevel(int index) {
    Kry_String name, reference;
    double value = 0, secondValue = 0;
    if (data.getLevelData(index, name, reference, value, secondValue)) {
        // The level's own entry goes by its place, so that a name differing
        // only in letter case from another stays in the list.
        Kry_StringArray names;
        data.getNames(names);
        names.removeAt(index);
        FillCombo(referenceList, names);
        setItemText(kName, name.str());
        // The place is sought in the shortened list that the combo box holds: of A, B, C with B
        // shown it has A, C, so the reference C is entry 1 and not 2.
        if (referenceList) referenceList->setCurSel(names.indexOf(reference, false));
        // Keeps the exact text put into the field, so that commitLevel can tell whether the user
        // changed it. A value of 2.71828 shows as 2.718 and stays 2.71828 unless the text is
        // edited.
        shownValue = Kry_String(value, 3, false);
        setItemText(kValue, shownValue.str());
        setItemText(kSecondValue, Kry_String(secondValue, 3, false).str());
    }
    currentLevel = index;
    newLevel = false;
    enableFields(false);
}

// The name and the second value are for display only; just the reference depends on the argument.
void DlgLevels::enableFields(bool forNewLevel) {
    EnDisCtrl(this, kReferenceList, forNewLevel);
    EnDisCtrl(this, kName, false);
    EnDisCtrl(this, kSecondValue, false);
}

void DlgLevels::commitLevel(int index) {
    // Only a typed value is stored: the 3 decimals shown would round the
    // level's exact value away.
    const Kry_String typed(itemText(kValue));
    // A changed text without a number at its start, an emptied field included, stores 0.
    if (typed != shownValue) data.updateLevel(index, std::strtod(typed.c_str(), nullptr));
    // For an existing level the reference is never written back. For a new one without a choice an
    // empty reference is stored.
    if (newLevel) {
        const int sel = referenceList ? referenceList->curSel() : -1;
        data.updateLevel(index, sel >= 0 ? Kry_String(referenceList->itemText(sel)) : Kry_String());
    }
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgLevels::onCommand(int id, int code, ui::Window* source) {
    if (id == kLevelList && code == ui::notify::comboSelChange)
        onSelChangeLevelList();
    else if (id == kAdd && code == ui::notify::buttonClicked)
        onClickedAdd();
    else if (id == kDelete && code == ui::notify::buttonClicked)
        onClickedDelete();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgLevels::onSelChangeLevelList() {
    const int p = levelList ? levelList->curSel() : -1;
    // The fields still show the old level, so they are stored under its index before showLevel
    // overwrites them.
    commitLevel(currentLevel);
    showLevel(p);
}

void DlgLevels::onClickedAdd() {
    commitLevel(currentLevel);
    Kry_StringArray forbidden;
    data.getNames(forbidden);
    // Refused along with the names in use; the comparison ignores letter case, so "WCS" is refused
    // too.
    forbidden.append("wcs");
    DlgInputText input;
    input.title = dialString(87);
    input.labelText = dialString(1475);
    input.editText = dialString(171);
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    // Taken before the first question, since afterwards this object may only be used if its window
    // still exists.
    const ui::WindowHandle self = handle();
    Kry_String name;
    bool chosen = false;
    // The input dialog is created outside the loop, so a refused text is still there to be
    // corrected at the next attempt.
    for (int attempt = 1; attempt <= kNameAttempts && !chosen; ++attempt) {
        input.accepted = false;
        {
            ModuleResourceScope scope;
            input.doModal(nullptr);
        }
        // The question ran a modal loop, in which this dialog may have gone.
        if (!self.isWindow() || !input.accepted) return;
        const Kry_String trimmed = input.editText.trimmed();
        if (!trimmed.isEmpty() && !forbidden.contains(trimmed, false)) {
            name = input.editText;
            chosen = true;
            break;
        }
        ui::messageBox(this, (dialString(857) + ".\n" + dialString(858) + ".").str(), dialString(856).str(),
                       ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
        if (!self.isWindow()) return;
    }
    // A name still refused after the last attempt adds nothing, as Cancel.
    if (!chosen) return;
    int index = -1;
    data.addLevel(name, index);
    fillLevelList();
    if (levelList) levelList->setCurSel(index);
    showLevel(index);
    // Has to come after showLevel, which clears this flag and disables the reference list.
    newLevel = true;
    EnDisCtrl(this, kReferenceList, true);
}

void DlgLevels::onClickedDelete() {
    // A refused deletion changes nothing. Nothing is committed before, as the edited level itself
    // goes.
    if (!data.deleteLevel(currentLevel)) return;
    fillLevelList();
    // The level before the deleted one is shown next: after deleting index 3 that is index 2.
    // currentLevel keeps the old index until showLevel sets it.
    if (levelList) levelList->setCurSel(currentLevel - 1);
    showLevel(currentLevel - 1);
}

void DlgLevels::onOK() {
    // The level on display has not been stored by a change of selection, so its fields are read
    // here.
    commitLevel(currentLevel);
    CAcUiDialog::onOK();
}

// The combo boxes go with the window; with null pointers the checks elsewhere skip them.
void DlgLevels::onDestroy() {
    referenceList = nullptr;
    levelList = nullptr;
    CAcUiDialog::onDestroy();
}

bool StartDlgLevels(VhLevelsDlgData& data) {
    ModuleResourceScope scope;
    DlgLevels dialog(nullptr);
    dialog.data = data;
    // Levels are committed to the dialog's copy while it runs, so Cancel drops all of those
    // changes together.
    if (dialog.doModal(tabix::modalOwner()) != ui::id::ok) return false;
    data = dialog.data;
    return true;
}
