/*
 * Finds dialog controls by id and changes them, answering false when the dialog is not live or the
 * control is absent or of the wrong kind. The functions that take an id go through the lookup in
 * `control`, and those for check boxes through `checkBox`, which also tests the kind. Flipping a
 * check box builds on disableTriState, so it leaves a two-state box behind.
 */
#include "keldra/dialogs/dlg_controls.h"

#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

ui::Window* control(ui::Window* dialog, int id) {
    if (!dialog || !dialog->isLive()) return nullptr;
    return dialog->findDescendant(id);
}

template <class T>
bool fill(T* box, const Kry_StringArray& items) {
    if (!box || !box->isLive()) return false;
    box->resetContent();
    // insertString appends without sorting, so the entries stay as given.
    for (int i = 0; i < items.length(); ++i) box->insertString(-1, items[i].str());
    box->setCurSel(-1);
    return true;
}

ui::Button* checkBox(ui::Window* dialog, int id) {
    // The cast gives null both for a missing control and for one that is no button, so one test
    // covers the two.
    auto* b = dynamic_cast<ui::Button*>(control(dialog, id));
    return b && b->isCheckKind() ? b : nullptr;
}

}  // namespace

bool FillCombo(ui::ComboBox* combo, const Kry_StringArray& items) { return fill(combo, items); }
bool FillList(ui::ListBox* list, const Kry_StringArray& items) { return fill(list, items); }

bool EnDisCtrl(ui::Window* dialog, int id, bool enable) {
    ui::Window* w = control(dialog, id);
    if (!w) return false;
    w->setEnabled(enable);
    return true;
}

bool ShowOrHideCtrl(ui::Window* dialog, int id, bool show) {
    ui::Window* w = control(dialog, id);
    if (!w) return false;
    w->setVisible(show);
    return true;
}

bool getDlgOwner(ui::Window* window, ui::Dialog*& owner) {
    owner = nullptr;
    for (ui::Window* w = window; w; w = w->parent()) {
        auto* d = dynamic_cast<ui::Dialog*>(w);
        // A dialog with the child style is a page inside another, so the walk goes on to its
        // parent.
        if (d && !d->hasStyle(ui::style::child)) {
            owner = d;
            return true;
        }
    }
    return false;
}

bool disableTriState(ui::Button* box) {
    if (!box || !box->isCheckKind()) return false;
    uint64_t kind = box->kind();
    // Kinds that are not three-state map to themselves, so a repeated call changes nothing.
    uint64_t two = kind == ui::style::button::autoThreeState ? ui::style::button::autoCheckBox
                   : kind == ui::style::button::threeState   ? ui::style::button::checkBox
                                                             : kind;
    // Read before the style changes, because a two-state box has no mixed state to show.
    bool wasMixed = box->check() == ui::CheckState::indeterminate;
    if (two != kind) box->modifyStyle(ui::style::button::kindMask, two);
    if (wasMixed) box->setCheck(ui::CheckState::unchecked);
    return true;
}

bool disableTriState(ui::Window* dialog, int id) { return disableTriState(checkBox(dialog, id)); }

bool changeCheckStatus(ui::Window* dialog, int id) {
    ui::Button* box = checkBox(dialog, id);
    if (!box) return false;
    // Mixed counts as not checked: such a box is first unchecked by disableTriState and then ends
    // up checked.
    bool wasChecked = box->check() == ui::CheckState::checked;
    disableTriState(box);
    box->setCheck(wasChecked ? ui::CheckState::unchecked : ui::CheckState::checked);
    return true;
}
