/*
 * Edits the detailed settings of a bolt pattern and passes them on to the pattern page while the
 * dialog stays open. load shows `boltData` in the controls and store reads them back. apply runs
 * store, checks the slotted holes, gives the data to the page and loads again; most events end in
 * it. The slot fields show a single hole, the one at `currentSlot`, so its values must be stored
 * before another hole is shown. OK closes the dialog only when apply accepts the data.
 */
#include "tabix/macrodlg/dlg_macro_bolt_advanced.h"

#include <cstdlib>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/macrodlg/dlg_macro_pattern_page.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

// load and store each list the matching `boltData` members in this same order and pair them by
// index, so a change here must be made in both.
constexpr int kTriStates[] = {DlgMacroBoltAdvanced::kInWorkshop, DlgMacroBoltAdvanced::kCountersunk,
                              DlgMacroBoltAdvanced::kFlipOrientation, DlgMacroBoltAdvanced::kTapped};
// This order is shared with kPartIcons, partValue and `partBoxes`. Index 1 must stay kNut1,
// because onCommand reaches the first nut's box as `partBoxes[1]`.
constexpr int kPartIds[] = {DlgMacroBoltAdvanced::kNut2, DlgMacroBoltAdvanced::kNut1, DlgMacroBoltAdvanced::kWashers,
                            DlgMacroBoltAdvanced::kWasher2, DlgMacroBoltAdvanced::kWasher1};
constexpr int kPartIcons[] = {DlgMacroBoltAdvanced::kNutIcon, DlgMacroBoltAdvanced::kNutIcon,
                              DlgMacroBoltAdvanced::kWashersIcon, DlgMacroBoltAdvanced::kWasherIcon,
                              DlgMacroBoltAdvanced::kWasherIcon};

// Tri-state member to check box and back: 0 off, 1 on, anything else mixed.
ui::CheckState toCheck(int value) {
    return value == 0 ? ui::CheckState::unchecked : value == 1 ? ui::CheckState::checked : ui::CheckState::indeterminate;
}
// The mixed state is written as 2 whatever number led to it: a member holding -1 is shown mixed by
// toCheck and comes back as 2.
int fromCheck(ui::CheckState state) {
    return state == ui::CheckState::unchecked ? 0 : state == ui::CheckState::checked ? 1 : 2;
}

void fillAndSelect(ui::ComboBox* combo, const Kry_StringArray& items, const Kry_String& current) {
    if (!combo) return;
    // Works on a copy, so adding the current value does not change the caller's list, which for
    // diameters is a member used again at every load.
    Kry_StringArray all = items;
    // A value missing from the list is added at the end, so that it can be shown and is not lost
    // when the combo is read back. An empty value is not added.
    if (!current.isEmpty() && !all.contains(current, true)) all.append(current);
    FillCombo(combo, all);
    combo->setCurSel(combo->findStringExact(current.str()));
}

// A number greater than 0; text that is no number reads as 0.
bool positive(const Kry_String& text) {
    double value = 0;
    return text.toDouble(value) && value > 0;
}

}  // namespace

DlgMacroBoltAdvanced::DlgMacroBoltAdvanced(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// Returns a pointer so that load and store share one mapping from box to member. `box` must be 0
// to 4, as it is used as an index without a check.
int* DlgMacroBoltAdvanced::partValue(size_t box) {
    int* values[] = {&boltData.nut2, &boltData.nut1, &boltData.washers, &boltData.washer2, &boltData.washer1};
    return values[box];
}

bool DlgMacroBoltAdvanced::onInitDialog() {
    // Uses the same key as WriteDlgSize in onDestroy, so the two belong together.
    ChangeDlgSize(this, kSizeKey, true);
    setBitmapButton(this, &picture, kPicture, "DrawBolt2.bmp", true, true, true);
    slottedHoles = itemAs<CCheckComboBox>(kSlottedHoles);
    static constexpr std::pair<int, int> texts[] = {
        {1111, 275}, {1123, 278}, {1112, 328}, {1121, 277}, {1126, 242}, {1343, 984}, {1110, 674},
        {1116, 985}, {1115, 234}, {1095, 276}, {1365, 1477}, {1109, 986}, {1120, 761}, {1117, 328},
        {1113, 987}, {1114, 988}, {1124, 989}, {1122, 990}, {8665, 992}, {8675, 992}, {8672, 993},
        {ui::id::ok, 285}};
    setText(dialString(983).str());
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setItemText(8669, (dialString(991) + " 1").str());
    setItemText(8667, (dialString(991) + " 2").str());
    FillCombo(itemAs<ui::ComboBox>(kSlotKind), Kry_StringArray{dialString(994), dialString(995), dialString(996)});
    // Each successful apply has already changed the page, which a Cancel button could not take
    // back.
    ShowOrHideCtrl(this, ui::id::cancel, false);
    for (size_t i = 0; i < partBoxes.size(); ++i) partBoxes[i].CreateImageCheck(this, kPartIds[i], kPartIcons[i]);

    holeColumns.createFromPlaceholder(this, kHoleColumnFrame, false);
    holeColumns.applyLook(1);
    holeColumns.setColCount(2, false);
    holeColumns.setLayoutColumns(5, {0, 1, 2}, {25, 22, 160});
    holeColumns.setColumnHeaders(Kry_StringArray{"", dialString(242)});
    // Fills the list of slotted holes, so it has to run before the first hole is selected below.
    load();
    // load only restores an earlier selection, and at the start there is none. Selecting row 0
    // from code is followed by showSlot, which fills the fields and sets `currentSlot`.
    if (slottedHoles && slottedHoles->count() > 0) {
        slottedHoles->setCurSel(0);
        showSlot(0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading and storing
// ---------------------------------------------------------------------------

void DlgMacroBoltAdvanced::load() {
    Kry_StringArray assemblies;
    GetAssemblies(assemblies);
    fillAndSelect(itemAs<ui::ComboBox>(kAssembly), assemblies, boltData.assembly());
    fillAndSelect(itemAs<ui::ComboBox>(kDiameter), diameters, boltData.diameter());
    setItemText(kPenetrationLength, boltData.penetrationLength.str());
    setItemText(kAddedLength, boltData.addedLength.str());
    setItemText(kHoleTolerance, boltData.holeTolerance.str());
    // The same condition picks the label text, enables the box and, in store, decides whether the
    // option is written back.
    setItemText(kOptionLabel, dialString(boltData.optionAvailable > 0 ? 997 : 998).str());
    EnDisCtrl(this, kOption, boltData.optionAvailable > 0);
    if (auto* box = itemAs<ui::Button>(kOption))
        box->setCheck(boltData.option > 0 ? ui::CheckState::checked : ui::CheckState::unchecked);
    const int states[] = {boltData.inWorkshop, boltData.countersunk, boltData.flipOrientation, boltData.tapped};
    for (size_t i = 0; i < std::size(kTriStates); ++i)
        if (auto* box = itemAs<ui::Button>(kTriStates[i])) box->setCheck(toCheck(states[i]));

    std::vector<bool> flags;
    Kry_StringArray names;
    boltData.getHoleColumns(flags, names);
    holeColumns.setRowCount(names.length());
    holeColumns.setColumnTexts(2, names, false);
    holeColumns.setCheckBoxColumn(1, false, false);
    holeColumns.setColumnBools(1, flags);
    holeColumns.linkCheckBoxColumns(1, 2);
    holeColumns.relayout();

    if (slottedHoles) {
        // load runs after every successful apply as well, so the selected hole is remembered
        // across the reset of the list. The slot fields are not refilled here.
        const int selected = slottedHoles->curSel();
        slottedHoles->resetContent();
        for (int i = 0; i < boltData.slottedHoles.length(); ++i) {
            // The list counts from 1 for the user, the data from 0: hole index 0 is shown as "nr:
            // 1".
            slottedHoles->addString((dialString(999) + " nr: " + Kry_String(i + 1)).str());
            // A mixed hole is marked too, because only 0 counts as inactive.
            slottedHoles->SetCheck(i, boltData.slottedHoles[i].active != 0);
        }
        if (selected >= 0 && selected < slottedHoles->count()) slottedHoles->setCurSel(selected);
    }
    for (size_t i = 0; i < partBoxes.size(); ++i) {
        // One member holds two things: 1 is checked, 0 is unchecked and -1 is a disabled box.
        // store restores -1 from the disabled state, so the value survives the round trip.
        const int value = *partValue(i);
        partBoxes[i].setChecked(value == 1);
        partBoxes[i].enable(value != -1);
    }
}

void DlgMacroBoltAdvanced::showSlot(int index) {
    // An invalid index, such as -1 for no selection, leaves both the fields and `currentSlot` as
    // they were.
    if (!boltData.slottedHoles.isValid(index)) return;
    // `currentSlot` and the slot fields must change together: storeCurrentSlot writes whatever the
    // fields hold into the hole at this index.
    currentSlot = index;
    const MacroSlottedHole& hole = boltData.slottedHoles[index];
    if (auto* box = itemAs<ui::Button>(kSlotActive)) box->setCheck(toCheck(hole.active));
    setItemText(kSlotRadius, hole.radius.str());
    setItemText(kSlotLength, hole.length.str());
    setItemText(kSlotAngle, hole.angle.str());
    setItemText(kSlotValue, hole.value.str());
    // A kind outside the list selects the last entry. With the three texts set in onInitDialog,
    // kind 7 is shown as index 2.
    if (auto* kind = itemAs<ui::ComboBox>(kSlotKind))
        kind->setCurSel(hole.kind >= 0 && hole.kind < kind->count() ? hole.kind : kind->count() - 1);
    // Follows the check box set above, since the enabling depends on its state.
    enableSlotControls();
}

void DlgMacroBoltAdvanced::enableSlotControls() {
    // A mixed hole is validated too, so its fields must be open to mend it.
    auto* box = itemAs<ui::Button>(kSlotActive);
    const bool on = box && box->check() != ui::CheckState::unchecked;
    for (int id : kSlotControls) EnDisCtrl(this, id, on);
}

void DlgMacroBoltAdvanced::store() {
    boltData.assembly() = Kry_String(itemText(kAssembly));
    boltData.diameter() = Kry_String(itemText(kDiameter));
    boltData.penetrationLength = Kry_String(itemText(kPenetrationLength));
    boltData.addedLength = Kry_String(itemText(kAddedLength));
    boltData.holeTolerance = Kry_String(itemText(kHoleTolerance));
    // When the option is not available its box is disabled, and the stored value is kept instead
    // of being read from it.
    if (boltData.optionAvailable > 0)
        if (auto* box = itemAs<ui::Button>(kOption)) boltData.option = box->check() == ui::CheckState::checked ? 1 : 0;
    int* states[] = {&boltData.inWorkshop, &boltData.countersunk, &boltData.flipOrientation, &boltData.tapped};
    for (size_t i = 0; i < std::size(kTriStates); ++i)
        if (auto* box = itemAs<ui::Button>(kTriStates[i])) *states[i] = fromCheck(box->check());
    std::vector<bool> flags;
    Kry_StringArray names;
    // Flags and names are set together, and only when both columns could be read, so that they
    // stay paired.
    if (holeColumns.getColumnBools(1, flags) && holeColumns.getColumnTexts(2, names, 0))
        boltData.setHoleColumns(flags, names);
    for (size_t i = 0; i < partBoxes.size(); ++i) {
        // The disabled state is the only place where the controls keep a part's -1. Reading just
        // the check would turn such a part into 0.
        ui::Button* button = partBoxes[i].button();
        *partValue(i) = button && !button->isEnabled() ? -1 : partBoxes[i].isChecked() ? 1 : 0;
    }
    // Includes the hole now in the slot fields; without this, apply would check and pass on its
    // old values.
    storeCurrentSlot();
}

void DlgMacroBoltAdvanced::storeCurrentSlot() {
    // Does nothing while no hole is shown, for instance when the bolt has no slotted holes.
    if (!boltData.slottedHoles.isValid(currentSlot)) return;
    MacroSlottedHole& hole = boltData.slottedHoles[currentSlot];
    if (auto* box = itemAs<ui::Button>(kSlotActive)) hole.active = fromCheck(box->check());
    hole.radius = Kry_String(itemText(kSlotRadius));
    hole.length = Kry_String(itemText(kSlotLength));
    hole.angle = Kry_String(itemText(kSlotAngle));
    hole.value = Kry_String(itemText(kSlotValue));
    if (auto* kind = itemAs<ui::ComboBox>(kSlotKind)) hole.kind = kind->curSel();
}

// ---------------------------------------------------------------------------
// Apply and events
// ---------------------------------------------------------------------------

bool DlgMacroBoltAdvanced::apply() {
    // The cast gives null when the page is gone or is of another type. The answer is then true, so
    // that OK can still close the dialog.
    auto* target = dynamic_cast<DlgMacroPatternPage*>(page.get());
    if (!target) return true;
    // The check below reads `boltData`, so the controls have to be stored first.
    store();
    for (int i = 0; i < boltData.slottedHoles.length(); ++i) {
        const MacroSlottedHole& hole = boltData.slottedHoles[i];
        // Inactive holes pass whatever their fields hold, while mixed ones are checked like active
        // ones. An active hole at index 1 with radius "9" and length "0" stops here, and the
        // message names it as 2.
        if (hole.active == 0 || (positive(hole.radius) && positive(hole.length))) continue;
        const Kry_String text = dialString(1000) + " " + Kry_String(i + 1) + " " + dialString(1001) + "\n\n" +
                                dialString(888) + ".";
        ui::messageBox(this, text.str(), "Ongeldige waarde", ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
        // The page does not get the rejected data, and load is skipped, so the fields still show
        // what the user typed.
        return false;
    }
    target->setBoltData(boltData);
    load();
    return true;
}

void DlgMacroBoltAdvanced::onCommand(int id, int code, ui::Window* source) {
    const bool clicked = code == ui::notify::buttonClicked;
    // The handler is found by looking the id up in kTriStates, so a new id in that array needs no
    // branch of its own.
    if (clicked && std::find(std::begin(kTriStates), std::end(kTriStates), id) != std::end(kTriStates)) {
        onTriStateClicked(id);
    } else if (clicked && std::find(std::begin(kPartIds), std::end(kPartIds), id) != std::end(kPartIds)) {
        apply();
    } else if (id == kSlotActive && clicked) {
        onActiveClicked();
    } else if (id == kOption && clicked) {
        apply();
    } else if ((id == kAssembly || id == kDiameter || id == kSlotKind) && code == ui::notify::comboSelChange) {
        apply();
    } else if (id == kSlottedHoles && code == ui::notify::comboSelChange) {
        // The hole list sends two different notifications: one when another hole is selected, the
        // other when a mark is flipped, possibly on a hole that is not the one shown.
        onSlotSelected();
    } else if (id == kSlottedHoles && code == CCheckComboBox::checkChanged) {
        onSlotMarkChanged();
    } else if (id == kNut1Label && (code == ui::notify::staticClicked)) {
        // The first nut's label toggles its box, as a click on the box would.
        if (partBoxes[1].button() && partBoxes[1].button()->isEnabled()) {
            // The box is changed from code, so apply is called directly instead of through the
            // box's own click branch above.
            partBoxes[1].setChecked(!partBoxes[1].isChecked());
            apply();
        }
    } else {
        CAcUiDialog::onCommand(id, code, source);
    }
}

void DlgMacroBoltAdvanced::onTriStateClicked(int id) {
    // Comes before apply, which stores the state the box has by then.
    disableTriState(this, id);
    apply();
}

void DlgMacroBoltAdvanced::onActiveClicked() {
    enableSlotControls();
    auto* box = itemAs<ui::Button>(kSlotActive);
    // The mark is set here and not left to load, because apply returns before load when a hole is
    // invalid. Activating a hole with an empty radius thus still marks it and opens its fields,
    // although the page gets nothing yet.
    if (slottedHoles && box && currentSlot >= 0) slottedHoles->SetCheck(currentSlot, box->check() != ui::CheckState::unchecked);
    apply();
}

// A mark flipped in the list (a click on it in the open list, or Space): the
// hole it names becomes active or not, as a click on 1120 makes the shown
// one, so that the marks never disagree with the holes.
void DlgMacroBoltAdvanced::onSlotMarkChanged() {
    if (!slottedHoles) return;
    // Saves what was typed in the slot fields before the marks decide which holes are active.
    storeCurrentSlot();
    for (int i = 0; i < boltData.slottedHoles.length() && i < slottedHoles->count(); ++i) {
        MacroSlottedHole& hole = boltData.slottedHoles[i];
        const bool marked = slottedHoles->GetCheck(i);
        // Written only when mark and hole disagree, so a mixed hole (2) that is still marked stays
        // 2 and does not become 1.
        if ((hole.active != 0) != marked) hole.active = marked ? 1 : 0;
    }
    // The check box must follow the mark before apply, because store reads this box back into the
    // current hole and would otherwise undo the flip.
    if (boltData.slottedHoles.isValid(currentSlot))
        if (auto* box = itemAs<ui::Button>(kSlotActive)) box->setCheck(toCheck(boltData.slottedHoles[currentSlot].active));
    enableSlotControls();
    apply();
}

void DlgMacroBoltAdvanced::onSlotSelected() {
    // The fields still belong to the hole being left, so they are stored before showSlot
    // overwrites them. Nothing is checked or sent to the page here; that happens at the next
    // apply.
    storeCurrentSlot();
    showSlot(slottedHoles ? slottedHoles->curSel() : -1);
}

bool DlgMacroBoltAdvanced::preTranslateMessage(const ui::Message& message) {
    // Enter applies and keeps the dialog open.
    if (message.code == ui::msg::keyDown && static_cast<ui::Key>(message.wParam) == ui::Key::enter) {
        // The key counts as handled whether or not apply succeeds, so Enter never goes on to the
        // base class and cannot close the dialog from here.
        apply();
        return true;
    }
    return CAcUiDialog::preTranslateMessage(message);
}

void DlgMacroBoltAdvanced::onOK() {
    if (apply()) CAcUiDialog::onOK();
}

void DlgMacroBoltAdvanced::onDestroy() {
    // The size has to be read while the window still exists, so this comes before the base class
    // call.
    WriteDlgSize(this, kSizeKey);
    // The control goes away with the window; the methods that use this pointer test it for null.
    slottedHoles = nullptr;
    CAcUiDialog::onDestroy();
}

bool RunBoltPatternAdvancedDlg(DlgMacroPatternPage& page, MacroBoltData& bolt, const Kry_StringArray& diameters) {
    ModuleResourceScope scope;
    DlgMacroBoltAdvanced dialog(&page);
    // The page is kept as a handle, not a plain pointer, which lets apply notice when the page is
    // no longer there.
    dialog.page = page.handle();
    dialog.boltData = bolt;
    dialog.diameters = diameters;
    // Without OK `bolt` stays as it was, but the page keeps the data it received from each
    // successful apply.
    if (dialog.doModal(&page) != ui::id::ok) return false;
    bolt = dialog.boltData;
    return true;
}
