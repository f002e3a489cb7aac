/*
 * Edits one dynamic array in a modal dialog and hands the result back on OK. StartArrayDlg copies
 * the caller's data into `array`, load shows it in the controls, and store reads the controls
 * back. A change of kind stores first and then lets arrangeByKind show the fitting controls and
 * refill the dimension combos from `array`. The entries travel between `array` and the grid as
 * three parallel lists, for grid columns 1 (action), 2 (flag) and 3 (name).
 */
#include "tabix/macrodlg/dlg_macro_array.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "platform/cad/editor.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/designer/designer_data.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

// Control groups shown or hidden together by kind.
constexpr int kGroupA[] = {1129, DlgMacroArray::kDimFirst};
// Shown for every kind but 1, the mixed entry included, as is kGroupD. kGroupC is the counterpart
// that appears for kind 1 alone, and kGroupA is hidden for kind 3 as well.
constexpr int kGroupB[] = {DlgMacroArray::kThirdLabel, DlgMacroArray::kDimThird};
constexpr int kGroupC[] = {1134, DlgMacroArray::kKindOneValue};
constexpr int kGroupD[] = {1349, DlgMacroArray::kEntryFrame, DlgMacroArray::kEntryAction};

// Position of the kind combo's mixed entry.
constexpr int kMixedKind = 4;

// Text that is not among the combo's entries is handed over as plain text instead of being
// dropped, so a stored name that is no longer offered can still be shown.
void selectOrShow(ui::ComboBox* combo, const Kry_String& text) {
    if (!combo) return;
    const int index = combo->findStringExact(text.str());
    if (index >= 0) combo->setCurSel(index);
    else combo->setText(text.str());
}

}  // namespace

DlgMacroArray::DlgMacroArray(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DlgMacroArray::onInitDialog() {
    static constexpr std::pair<int, int> texts[] = {
        {1125, 1057}, {1015, 228}, {1129, 1058}, {1130, 1059}, {1126, 1060}, {1134, 1061}, {1127, 1062},
        {1128, 1063}, {1132, 1064}, {1133, 1065}, {1346, 1066}, {1349, 1067}, {1348, 171}, {1087, 172},
        {1089, 1068}, {ui::id::ok, 1}, {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    entryGrid.createFromPlaceholder(this, kEntryFrame, false);
    entryGrid.setLayoutColumns(5, {0, 2}, {25, 22});
    entryGrid.applyLook(1);
    entryGrid.setColCount(3, false);
    entryGrid.setColumnHeaders(Kry_StringArray{dialString(1069), "", dialString(1070)});
    // The position of an entry is the kind's number: the first four are kinds 0 to 3, and text 695
    // lands on index 4, which is kMixedKind.
    FillCombo(itemAs<ui::ComboBox>(kKind), Kry_StringArray{dialString(1071), dialString(1072), dialString(1073),
                                                            dialString(1074), dialString(695)});
    Kry_StringArray modules;
    getModuleImages(modules);
    FillCombo(itemAs<ui::ComboBox>(kModule), modules);
    // Comes last because load selects entries in the two combos filled above and writes into the
    // grid columns set up above.
    load();
    return true;
}

// ---------------------------------------------------------------------------
// Loading and storing
// ---------------------------------------------------------------------------

void DlgMacroArray::load() {
    setText((dialString(1056) + " (" + array.title + ")").str());
    selectOrShow(itemAs<ui::ComboBox>(kModule), array.module);
    // A layout outside 0 to 3 is shown as the mixed entry: -1 selects index 4, and selectedKind
    // turns index 4 back into -1.
    if (auto* kind = itemAs<ui::ComboBox>(kKind)) kind->setCurSel(array.layout >= 0 && array.layout <= 3 ? array.layout : kMixedKind);
    // The kind-1 value is shown whatever the kind, so that storing after a
    // switch to kind 1 finds it rather than an empty field.
    setItemText(kKindOneValue, array.kindOneValue.str());
    for (int i = 0; i < DynArrayData::kValueCount; ++i) setItemText(kValueIds[i], array.values[size_t(i)].str());
    // Zero, positive and negative become the three check states. store writes them back as 0, 1
    // and -1, so any positive value returns as 1.
    if (auto* option = itemAs<ui::Button>(kOption))
        option->setCheck(array.option == 0   ? ui::CheckState::unchecked
                         : array.option > 0 ? ui::CheckState::checked
                                            : ui::CheckState::indeterminate);
    std::vector<int> actions;
    std::vector<bool> flags;
    Kry_StringArray names;
    // One element per entry in each of the three lists; the length of `actions` sets the number of
    // grid rows.
    array.getEntryColumns(actions, flags, names);
    entryGrid.setRowCount(static_cast<int>(actions.size()));
    // The choice texts go in before the indices, since an action is only a position in this list:
    // 1 stands for text 1069.
    entryGrid.setComboColumn(1, Kry_StringArray{dialString(1075), dialString(1069), dialString(695)}, false);
    entryGrid.setColumnIndices(1, actions);
    entryGrid.setColumnTexts(3, names, false);
    entryGrid.setCheckBoxColumn(2, true, true);
    entryGrid.setColumnBools(2, flags);
    entryGrid.linkCheckBoxColumns(2, 3);
    entryGrid.relayout();
    // Has to follow the kind selection above, because it reads the kind from the combo and not
    // from `array`.
    arrangeByKind();
}

// Gives -1 for the mixed entry, for no selection and for a missing combo, so callers have a single
// value for "no definite kind".
int DlgMacroArray::selectedKind() const {
    auto* kind = itemAs<ui::ComboBox>(kKind);
    const int sel = kind ? kind->curSel() : -1;
    return sel >= 0 && sel <= 3 ? sel : -1;
}

void DlgMacroArray::store() {
    array.module = Kry_String(itemText(kModule));
    array.layout = selectedKind();
    // For other kinds the field is hidden, and the value kept in `array` is left alone.
    if (array.layout == 1) array.kindOneValue = Kry_String(itemText(kKindOneValue));
    array.dimNames[0] = Kry_String(itemText(kDimFirst));
    array.dimNames[1] = Kry_String(itemText(kDimSecond));
    array.dimNames[2] = Kry_String(itemText(kDimThird));
    for (int i = 0; i < DynArrayData::kValueCount; ++i) array.values[size_t(i)] = Kry_String(itemText(kValueIds[i]));
    if (auto* option = itemAs<ui::Button>(kOption)) {
        const auto state = option->check();
        array.option = state == ui::CheckState::unchecked ? 0 : state == ui::CheckState::checked ? 1 : -1;
    }
    std::vector<int> actions;
    std::vector<bool> flags;
    Kry_StringArray names;
    // The entries are replaced only when all three columns could be read, so actions, flags and
    // names cannot get out of step.
    if (entryGrid.getColumnIndices(1, actions) && entryGrid.getColumnBools(2, flags) &&
        entryGrid.getColumnTexts(3, names, 0))
        array.setEntryColumns(actions, flags, names);
}

// ---------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------

void DlgMacroArray::arrangeByKind() {
    const int kind = selectedKind();
    for (int id : kGroupA) ShowOrHideCtrl(this, id, kind != 1 && kind != 3);
    for (int id : kGroupB) ShowOrHideCtrl(this, id, kind != 1);
    for (int id : kGroupC) ShowOrHideCtrl(this, id, kind == 1);
    for (int id : kGroupD) ShowOrHideCtrl(this, id, kind != 1);
    // Kind 1 gets a text here too, although its label is hidden with kGroupB above.
    const Kry_String third = kind == 1 || kind == 2 ? dialString(1076) : kind == 3 ? dialString(1077) : Kry_String();
    setItemText(kThirdLabel, third.str());
    // Kind 1 refills the second combo alone, kinds 0, 2 and 3 refill all three, and the mixed kind
    // refills none. By now `array.layout` equals `kind`, as load sets the combo from it and
    // onKindChanged stores before coming here.
    if (kind == 1) refillDimensions(array.layout, false, true, false);
    else if (kind >= 0) refillDimensions(array.layout, true, true, true);
}

void DlgMacroArray::refillDimensions(int kind, bool first, bool second, bool third) {
    struct Combo { int id; bool refill; size_t name; bool a, b, c; };
    // Each row ties a combo to its place in `array.dimNames` and sets exactly one of the three
    // flags, so that getValidDimNames is asked for one dimension at a time.
    const Combo combos[] = {{kDimFirst, first, 0, true, false, false},
                            {kDimSecond, second, 1, false, true, false},
                            {kDimThird, third, 2, false, false, true}};
    for (const Combo& combo : combos) {
        if (!combo.refill) continue;
        Kry_StringArray names;
        array.getValidDimNames(objectIds, moduleName, kind, combo.a, combo.b, combo.c, names);
        auto* box = itemAs<ui::ComboBox>(combo.id);
        FillCombo(box, names);
        // The selection comes from `array`, not from what the combo showed before the refill. A
        // choice made on screen therefore has to be stored before this runs.
        selectOrShow(box, array.dimNames[combo.name]);
    }
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void DlgMacroArray::onCommand(int id, int code, ui::Window* source) {
    if (id == kKind && code == ui::notify::comboSelChange)
        onKindChanged();
    else if (id == kEntryAction && code == ui::notify::buttonClicked)
        onEntryAction();
    else
        CAcUiDialog::onCommand(id, code, source);
}

void DlgMacroArray::onKindChanged() {
    // store goes first: it puts the new kind into `array.layout` and the chosen dimension names
    // into `array.dimNames`, and arrangeByKind works from both. In the other order the refill
    // would bring back the names from before the user's last choice.
    store();
    arrangeByKind();
}

void DlgMacroArray::onEntryAction() {
    const int row = entryGrid.currentRow();
    // Grid rows count from 1 while the lists count from 0, so row 3 is `actions[2]` below. Without
    // a current entry row the button does nothing.
    if (row < 1 || row > array.entries.length()) return;
    array.setEntryAction(row, 1);
    // The grid shows the action too, so that storing at OK keeps it.
    entryGrid.setColumnIndices(1, [&] {
        std::vector<int> actions;
        entryGrid.getColumnIndices(1, actions);
        actions[size_t(row - 1)] = 1;
        return actions;
    }());
}

bool DlgMacroArray::preTranslateMessage(const ui::Message& message) {
    // Escape is taken here, before the control with the focus receives the key. Edits already
    // stored in `array` are dropped with the dialog, since StartArrayDlg copies back on OK only.
    if (message.code == ui::msg::keyDown && static_cast<ui::Key>(message.wParam) == ui::Key::escape) {
        onCancel();
        return true;
    }
    return CAcUiDialog::preTranslateMessage(message);
}

void DlgMacroArray::onOK() {
    // The controls are read before the base class ends the dialog.
    store();
    CAcUiDialog::onOK();
}

bool StartArrayDlg(DynArrayData& array, const AcArray<AcDbObjectId>& objectIds, const Kry_String& moduleName) {
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    ModuleResourceScope scope;
    ui::Window* owner = ui::desktop().activeWindow();
    if (!owner) owner = cad::mainWindow();
    DlgMacroArray dialog(owner);
    dialog.array = array;
    // The ids and the module name only feed the search for valid dimension names; they are not
    // handed back to the caller.
    dialog.objectIds = objectIds;
    dialog.moduleName = moduleName;
    if (dialog.doModal(owner) != ui::id::ok) return false;
    array = dialog.array;
    return true;
}
