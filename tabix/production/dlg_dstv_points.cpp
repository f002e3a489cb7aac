/*
 * Runs two dialogs: one lists the groups of points, each kept in a file, and the other edits the
 * points of one group. The point editor works on its own array and writes it through the `save`
 * callback on OK, whereas the group dialog changes files and the standard setting at once. In the
 * editor the controls show the point at `current`; storeCurrent must run before another point is
 * shown, since showPoint overwrites the controls. Both dialogs refill their lists after a change,
 * through fillLists and fillList.
 */
#include "tabix/production/dlg_dstv_points.h"

#include <utility>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_files.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "keldra/widgets/combos.h"
#include "platform/files/files.h"
#include "tabix/corelib/modal_owner.h"
#include "tabix/grid/dlg_input_text.h"
#include "ui/common_dialogs.h"
#include "ui/controls.h"

namespace {

using D = DstvPointsEditDialog;

// False also when the control is missing or is not a button, so the code that enables controls
// needs no tests of its own.
bool checked(const ui::Dialog* dialog, int id) {
    auto* box = dialog ? dynamic_cast<ui::Button*>(dialog->item(id)) : nullptr;
    return box && box->check() == ui::CheckState::checked;
}

void setChecked(ui::Dialog* dialog, int id, bool on) {
    if (auto* box = dynamic_cast<ui::Button*>(dialog->item(id)))
        box->setCheck(on ? ui::CheckState::checked : ui::CheckState::unchecked);
}

int selection(const ui::Dialog* dialog, int id) {
    auto* combo = dynamic_cast<ui::ComboBox*>(dialog->item(id));
    return combo ? combo->curSel() : -1;
}

void select(ui::Dialog* dialog, int id, int index) {
    if (auto* combo = dynamic_cast<ui::ComboBox*>(dialog->item(id))) combo->setCurSel(index);
}

// Of the pairs {0, 1} and {2, 3}; no selection counts as not in {0, 1}.
bool inFirstPair(int side) { return side == 0 || side == 1; }

// A number field: the old value while the text is as it was shown, else the
// text read as a number (0 for one that is none).
double numberOf(const Kry_String& text, const Kry_String& shown, double old) {
    // The fields show 3 decimals: a stored 12.34567 appears as "12.346", and while that text
    // stands the result is 12.34567, so showing and storing a point does not round it.
    if (text == shown) return old;
    double value = 0;
    return text.toDouble(value) ? value : 0.0;
}

Kry_String shownNumber(double value) { return Kry_String(value, 3, false); }

bool askName(ui::Window* owner, int prompt, Kry_String& name) {
    DlgInputText input;
    input.title = dialString(87);
    input.labelText = dialString(prompt);
    input.editText = dialString(171);
    input.okText = dialString(1);
    input.cancelText = dialString(2);
    input.doModal(owner);
    // After a cancel `name` keeps what the caller had in it.
    if (!input.accepted) return false;
    name = input.editText;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The points of one group
// ---------------------------------------------------------------------------

DstvPointsEditDialog::DstvPointsEditDialog(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DstvPointsEditDialog::onInitDialog() {
    setText(dialString(844).str());
    static constexpr std::pair<int, int> texts[] = {
        {kPointLabel, 845}, {kPositionGroup, 846}, {kNameLabel, 221},   {kByExtent, 847},
        {kByIntersection, 848}, {kFromMiddle, 849}, {kPlateLabel, 850}, {kDistanceLabel, 851},
        {kFullHole, 852},   {kThicknessBased, 853}, {ui::id::ok, 1},    {ui::id::cancel, 2}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    // Selects the first point when there is one; for an empty group the call fills the lists but
    // shows no point, which is why the enabling and the label are set separately below.
    fillLists(0);
    updateEnabling();
    updateHoleLabel();
    return true;
}

void DstvPointsEditDialog::showPoint(int index) {
    if (!points.isValid(index)) return;
    const Kry_DstvPointInfo& p = points[index];
    setItemText(kName, p.name().str());
    setChecked(this, kByExtent, p.selectGeomExtent());
    setChecked(this, kByIntersection, p.selectIntersGeom());
    select(this, kSide1, p.sideSelection1());
    select(this, kSide2, p.sideSelection2());
    setChecked(this, kFromMiddle, p.selectIntersMid());
    select(this, kStartDirection, p.intersStartDir());
    select(this, kPlate, p.plateSelection());
    // The exact text is remembered because storeCurrent compares the field with it to tell whether
    // the user changed the number; the radius below works the same way.
    shownDistance = shownNumber(p.minPlateSideDist());
    setItemText(kDistance, shownDistance.str());
    setChecked(this, kFullHole, p.drillFullHole());
    setChecked(this, kThicknessBased, p.radiusThicknessBased());
    shownRadius = shownNumber(p.drillRadius());
    setItemText(kRadius, shownRadius.str());
    // setItemText and setChecked bring no refresh of their own here, so the dependent controls are
    // brought in line with the new point's check marks at the end.
    updateEnabling();
    updateHoleLabel();
}

void DstvPointsEditDialog::storeCurrent() {
    // `current` is -1 before a point is shown and can lie past the end once the last point is
    // removed; there is nothing to store in either case.
    if (!points.isValid(current)) return;
    Kry_DstvPointInfo& p = points[current];
    // A combo without a selection keeps the point's value.
    const auto side = [&](int id, VhDstvPointSideSelection old) {
        const int sel = selection(this, id);
        // The position in the combo is the numeric value of the side, so the order of the texts in
        // fillLists must match the enumeration. Positions outside it keep the old side.
        return sel >= 0 && sel < kDstvSideCount ? static_cast<VhDstvPointSideSelection>(sel) : old;
    };
    p.setName(Kry_String(itemText(kName)));
    p.setSelectGeomExtent(checked(this, kByExtent), side(kSide1, p.sideSelection1()),
                          side(kSide2, p.sideSelection2()));
    p.setSelectIntersGeom(checked(this, kByIntersection), checked(this, kFromMiddle),
                          side(kStartDirection, p.intersStartDir()));
    const int plate = selection(this, kPlate);
    // Position 0 is the entry without a number and 1 to 4 are the numbered plates, stored as they
    // are. The old distance is passed along so that an untouched field gives it back unrounded.
    p.setPlateSelection(plate >= 0 ? static_cast<std::int16_t>(plate) : p.plateSelection(),
                        numberOf(Kry_String(itemText(kDistance)), shownDistance, p.minPlateSideDist()));
    p.setDrillFullHole(checked(this, kFullHole), checked(this, kThicknessBased),
                       numberOf(Kry_String(itemText(kRadius)), shownRadius, p.drillRadius()));
}

// Fills every combo again and shows the point at `index`. An index outside the array leaves the
// chooser without a selection and `current` as it was, so `current` may then point at no element.
void DstvPointsEditDialog::fillLists(int index) {
    const Kry_StringArray sides{string(10046), string(10047), string(10048), string(10049)};
    for (int id : {kSide1, kSide2, kStartDirection}) FillCombo(itemAs<ui::ComboBox>(id), sides);
    Kry_StringArray plates{dialString(854)};
    for (int n = 1; n <= 4; ++n) {
        Kry_String text = append(string(10157), n);
        // Only the third plate gets the addition in brackets; its position in the list stays 3.
        if (n == 3) text = text + " (" + dialString(1496) + ")";
        plates.append(text);
    }
    FillCombo(itemAs<ui::ComboBox>(kPlate), plates);
    Kry_StringArray names;
    for (int i = 0; i < points.length(); ++i) names.append(points[i].name());
    auto* chooser = itemAs<ui::ComboBox>(kPointChooser);
    FillCombo(chooser, names);
    if (chooser) chooser->setCurSel(points.isValid(index) ? index : -1);
    if (points.isValid(index)) {
        current = index;
        showPoint(index);
    }
}

void DstvPointsEditDialog::updateEnabling() {
    const bool byExtent = checked(this, kByExtent);
    const bool fullHole = checked(this, kFullHole);
    // The two side combos belong to the choice by extent, the start direction and the middle box
    // to the other choice, so one group is enabled exactly when the other is not.
    EnDisCtrl(this, kSide1, byExtent);
    EnDisCtrl(this, kSide2, byExtent);
    EnDisCtrl(this, kStartDirection, !byExtent);
    EnDisCtrl(this, kFromMiddle, !byExtent);
    EnDisCtrl(this, kHoleLabel, fullHole);
    EnDisCtrl(this, kRadius, fullHole);
    // Needs both conditions, which is why a click on kByExtent, kByIntersection or kFullHole runs
    // this whole method. The box keeps its check mark while it is disabled.
    EnDisCtrl(this, kThicknessBased, fullHole && checked(this, kByIntersection));
}

void DstvPointsEditDialog::updateHoleLabel() {
    setItemText(kHoleLabel, dialString(checked(this, kThicknessBased) ? 859 : 860).str());
}

// Keeps the two sides from lying in the same pair by changing the one the user did not touch. With
// 0 chosen and the other at 2 nothing happens; with 0 chosen and the other at 1 the other becomes
// kDstvSideLeft.
void DstvPointsEditDialog::pairSides(int changed, int other) {
    const int value = selection(this, changed), otherValue = selection(this, other);
    if (inFirstPair(value) != inFirstPair(otherValue)) return;
    select(this, other, inFirstPair(otherValue) ? kDstvSideLeft : kDstvSideTop);
}

void DstvPointsEditDialog::onCommand(int id, int code, ui::Window* source) {
    if (code == ui::notify::comboSelChange) {
        switch (id) {
        case kPointChooser: return onPointChosen();
        case kSide1: return pairSides(kSide1, kSide2);
        case kSide2: return pairSides(kSide2, kSide1);
        default: break;
        }
    } else if (code == ui::notify::buttonClicked) {
        switch (id) {
        case kAddPoint: return onAddPoint();
        case kRemovePoint: return onRemovePoint();
        case kByExtent:
        case kByIntersection:
        case kFullHole: return updateEnabling();
        case kThicknessBased: return updateHoleLabel();
        default: break;
        }
    }
    CAcUiDialog::onCommand(id, code, source);
}

void DstvPointsEditDialog::onPointChosen() {
    // The controls still hold the previous point here, and `current` still names it, so it is
    // stored before `current` moves on.
    storeCurrent();
    const int chosen = selection(this, kPointChooser);
    if (!points.isValid(chosen)) return;
    current = chosen;
    showPoint(chosen);
}

void DstvPointsEditDialog::onAddPoint() {
    // Stored even if the name prompt is cancelled afterwards. Otherwise fillLists would overwrite
    // the controls and the edits of the shown point would be gone.
    storeCurrent();
    Kry_String name;
    if (!askName(this, 855, name)) return;
    // In an empty group (no point shown) the first point goes to 0 and is
    // shown.
    const int position = current == -1 ? 0 : current;
    if (!points.insertAt(position, new Kry_DstvPointInfo(name))) return;
    fillLists(position);
}

void DstvPointsEditDialog::onRemovePoint() {
    // The shown point is dropped without being stored. The one that followed moves to the same
    // index and is shown next: removing index 1 of three points shows the former index 2.
    points.removeAt(current);
    fillLists(current);
}

void DstvPointsEditDialog::onOK() {
    storeCurrent();
    // When saving fails the dialog stays open with the edits in it, so the user can try again or
    // cancel. Without a callback the dialog simply closes, and the caller can take the result from
    // `points`.
    if (save && !save(points)) {
        ui::messageBox(this, dialString(644).str(), dialString(844).str(), ui::MessageBoxButtons::ok,
                       ui::MessageBoxIcon::warning);
        return;
    }
    CAcUiDialog::onOK();
}

// ---------------------------------------------------------------------------
// The groups
// ---------------------------------------------------------------------------

DstvGroupsDialog::DstvGroupsDialog(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

bool DstvGroupsDialog::onInitDialog() {
    setText(dialString(863).str());
    setItemText(kUseAsStandard, dialString(861).str());
    setItemText(kEditPoints, dialString(862).str());
    setItemText(ui::id::ok, dialString(285).str());
    fillList(0);
    return true;
}

void DstvGroupsDialog::fillList(int position) {
    auto* list = itemAs<CCheckComboBox>(kGroupList);
    if (!list) return;
    Kry_StringArray names;
    groups.getAllDstvPointsFiles(names);
    list->resetContent();
    for (const Kry_String& name : names) list->addString(name.str());
    const Kry_String standard = removeExtension(groups.getStandardDstvPointsFile());
    // At most one entry gets the check mark, the first whose name matches the standard file
    // without its extension. An empty standard name marks none.
    for (int i = 0; i < names.length(); ++i)
        if (!standard.isEmpty() && sameFileName(names[i], standard)) {
            list->SetCheck(i, true);
            break;
        }
    // After the last group is removed the position falls back to the new last one, and an empty
    // list gives 0 - 1 = -1, which means no selection. A position of -1 passed in stays -1.
    if (position >= names.length()) position = names.length() - 1;
    list->setCurSel(position);
}

int DstvGroupsDialog::selectedPosition() const {
    auto* list = itemAs<CCheckComboBox>(kGroupList);
    const int sel = list ? list->curSel() : -1;
    return list && sel >= 0 && sel < list->count() ? sel : -1;
}

bool DstvGroupsDialog::selectedName(Kry_String& name) const {
    const int sel = selectedPosition();
    if (sel < 0) return false;
    // A position of 0 or more proves that the list control exists, so it is used here without a
    // test.
    name = Kry_String(itemAs<CCheckComboBox>(kGroupList)->itemText(sel));
    return true;
}

void DstvGroupsDialog::warn(const Kry_String& text) {
    ui::messageBox(this, text.str(), dialString(863).str(), ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
}

void DstvGroupsDialog::onCommand(int id, int code, ui::Window* source) {
    if (code == ui::notify::buttonClicked) {
        switch (id) {
        case kAddGroup: return onAddGroup();
        case kRemoveGroup: return onRemoveGroup();
        case kUseAsStandard: return onUseAsStandard();
        case kEditPoints: return onEditPoints();
        default: break;
        }
    }
    CAcUiDialog::onCommand(id, code, source);
}

void DstvGroupsDialog::onAddGroup() {
    Kry_String name;
    if (!askName(this, 864, name)) return;
    // The name becomes a file name in the points folder.
    if (warnInvalidFileName(name, this)) return;
    Kry_StringArray names;
    groups.getAllDstvPointsFiles(names);
    // Compared before writing, because writing under a name already in use would replace that
    // group's points with the empty list below.
    for (const Kry_String& existing : names)
        if (sameFileName(existing, name)) {
            ui::messageBox(this, (dialString(857) + ".\n" + dialString(858) + ".").str(), dialString(856).str(),
                           ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
            return;
        }
    // An empty array is written at once, so the group exists as a file and shows up when the list
    // is filled again.
    if (!groups.writeToFile(name, Kry_Array<Kry_DstvPointInfo>())) {
        warn(dialString(646) + "\n" + groups.getDstvPointsFolder() + name + ".dat");
        return;
    }
    fillList(selectedPosition());
}

void DstvGroupsDialog::onRemoveGroup() {
    Kry_String name, path;
    if (!selectedName(name) || !groups.groupFile(name, path)) return;
    // The position is taken before the refill, so the selection lands on the group that follows
    // the removed one.
    const int position = selectedPosition();
    deleteFile(path);
    fillList(position);
}

void DstvGroupsDialog::onUseAsStandard() {
    Kry_String name;
    if (!selectedName(name)) return;
    const int position = selectedPosition();
    if (!groups.setStandardDstvPointsFile(name)) warn(dialString(644));
    // Refilled after a failure too, so the check mark shows the standard that `groups` reports and
    // not the one that was asked for.
    fillList(position);
}

void DstvGroupsDialog::onEditPoints() {
    Kry_String name, path;
    if (!selectedName(name) || !groups.groupFile(name, path)) return;
    Kry_Array<Kry_DstvPointInfo> points;
    // A file that is there but cannot be read is not replaced by an edit.
    if (!groups.readFromFile(name, points) && files::isFile(path.str())) {
        warn(dialString(645) + "\n" + path);
        return;
    }
    DstvPointsEditDialog dialog(this);
    // The dialog gets the points as read from the file; cancelling it leaves the file alone, since
    // writing happens only through `save`.
    dialog.points = points;
    // The lambda holds references to the local `name` and to `groups`; that works because doModal
    // returns before either goes away.
    dialog.save = [&](const Kry_Array<Kry_DstvPointInfo>& edited) { return groups.writeToFile(name, edited); };
    dialog.doModal(this);
}

void StartDSTVPointsDlg() {
    // No result is passed on: each change has already been written while the dialog was open, so
    // closing it commits nothing further.
    DstvGroupsDialog dialog(tabix::modalOwner());
    dialog.doModal(tabix::modalOwner());
}
