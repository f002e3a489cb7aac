/*
 * Runs the advanced settings of a profile group: section, offset, rotation, base plane, morph
 * values and segment. The dialog knows its data only through a callback, which fetches a
 * MacroProfData, takes a changed one and hides or shows the surroundings during a pick. One
 * callback serves a page, another a private copy of a macro, and a caller may bring its own.
 * load() puts the profile into the controls, store() reads them back, and apply() stores, sends
 * and reloads what the callback returned. The starters must fill cbData and the callback before
 * doModal(), because onInitDialog() already fetches the profile.
 */
#include "tabix/macrodlg/dlg_macro_prof_advanced.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/dialogs/dlg_size.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "platform/cad/drawing.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/grid/dialog_buttons.h"
#include "tabix/library/section_pictures.h"
#include "tabix/library/section_tables.h"
#include "tabix/macrodlg/dlg_macro_prof_page.h"
#include "ui/controls.h"
#include "ui/desktop.h"

// ---------------------------------------------------------------------------
// VhMACallBackData
// ---------------------------------------------------------------------------

VhMACallBackData::VhMACallBackData() = default;

// The macro is held by unique pointer, so a copy gets a MacroData of its own; changes made through
// one object do not show in the other.
VhMACallBackData::VhMACallBackData(const VhMACallBackData& other)
    : groupName(other.groupName),
      groupButton(other.groupButton),
      pageWindow(other.pageWindow),
      macro(other.macro ? std::make_unique<MacroData>(*other.macro) : nullptr),
      moduleName(other.moduleName),
      objectIds(other.objectIds) {}

// Clones the macro as the copy constructor does; when `other` has none, the one held here is
// dropped.
VhMACallBackData& VhMACallBackData::operator=(const VhMACallBackData& other) {
    if (this == &other) return *this;
    groupName = other.groupName;
    groupButton = other.groupButton;
    pageWindow = other.pageWindow;
    macro = other.macro ? std::make_unique<MacroData>(*other.macro) : nullptr;
    moduleName = other.moduleName;
    objectIds = other.objectIds;
    return *this;
}

VhMACallBackData::~VhMACallBackData() = default;

// Only the first call takes a copy. A later call leaves the macro alone, and with it the edits
// made in it.
void VhMACallBackData::initDataClass(const MacroData& data) {
    if (!macro) macro = std::make_unique<MacroData>(data);
}

namespace {

using D = DlgMacroProfAdvanced;

// Runs parallel to kRotations: index i stands for 90 * i degrees, a rule that load() and store()
// both calculate with.
constexpr int kRotationIds[] = {D::kRot0, D::kRot90, D::kRot180, D::kRot270};
// \xB0 is the degree sign as a single byte, which is why angleOf() and load() can cut it off as
// one character.
constexpr const char* kRotations[] = {"0\xB0", "90\xB0", "180\xB0", "270\xB0"};
constexpr int kPlaneIds[] = {D::kPlaneWcs, D::kPlaneMixed, D::kPlanePick, D::kPlaneNewCs, D::kPlaneCs};
// The index is also the entry in the axis combo: entry 0 stores "xp" as the plane name, entry 2
// stores "zp".
constexpr const char* kAxes[] = {"xp", "yp", "zp"};

// The number an angle text stands for ("90\xB0" or "90"); false for anything else.
bool angleOf(const Kry_String& text, double& degrees) {
    // Cuts off at most one degree sign before converting. A lone sign leaves no digits and gives
    // false, as an empty text does.
    std::string digits = text.str();
    const std::string degree = "\xB0";
    if (digits.size() >= degree.size() && digits.compare(digits.size() - degree.size(), degree.size(), degree) == 0)
        digits.resize(digits.size() - degree.size());
    return !digits.empty() && Kry_String(digits).toDouble(degrees);
}

// The displacement as shown: three decimals; nothing for a mixed value.
std::string shownNumber(double value) {
    // NaN marks a mixed displacement and gives an empty field; 12.34567 gives "12.346".
    if (std::isnan(value)) return "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

bool endsWithDwg(const Kry_String& name) {
    const std::string& s = name.str();
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    // The cast is needed because tolower() is undefined for negative char values, which bytes
    // above 127 can be.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".dwg";
}

// Only 1 counts as checked here; any other number except 0 shows as mixed. store() writes 2 for
// that state.
ui::CheckState toCheck(int value) {
    return value == 0 ? ui::CheckState::unchecked : value == 1 ? ui::CheckState::checked : ui::CheckState::indeterminate;
}

}  // namespace

DlgMacroProfAdvanced::DlgMacroProfAdvanced(ui::Window* parent) : CAcUiDialog(kTemplateId, parent) {}

// A missing button and a mixed one both count as not checked.
bool DlgMacroProfAdvanced::checked(int id) const {
    auto* button = itemAs<ui::Button>(id);
    return button && button->check() == ui::CheckState::checked;
}

// Sets one button and clears no other, so load() first clears the whole rotation group.
void DlgMacroProfAdvanced::check(int id) {
    if (auto* button = itemAs<ui::Button>(id)) button->setCheck(ui::CheckState::checked);
}

bool DlgMacroProfAdvanced::onInitDialog() {
    // The resizer takes the template's layout as its reference, so that a
    // restored size places the controls by their rules.
    setupResizer();
    // The size restored is the one onDestroy() wrote under the same key, without the growth for
    // the morph rows.
    ChangeDlgSize(this, kSizeKey, true);
    setIconButton(this, &zoomButton, kZoom, 234, dialString(868));
    setText(dialString(1011).str());
    static constexpr std::pair<int, int> texts[] = {
        {1257, 1497}, {1187, 705}, {1188, 1012}, {1251, 969}, {1255, 969}, {1189, 1409}, {1190, 1410},
        {1191, 1411}, {1227, 1013}, {1229, 1014}, {1230, 1015}, {1234, 1016}, {1216, 1005}, {1217, 460},
        {1354, 1343}, {1224, 1020}, {1225, 1021}, {ui::id::ok, 285}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    for (size_t i = 0; i < std::size(kRotations); ++i) setItemText(kRotationIds[i], kRotations[i]);
    setItemText(kRotMixed, dialString(695).str());
    setItemText(kRotFree, dialString(1017).str());
    setItemText(kPlaneWcs, "WCS");
    setItemText(kPlaneMixed, dialString(695).str());
    setItemText(kPlanePick, dialString(1018).str());
    setItemText(kPlaneNewCs, dialString(462).str());
    setItemText(kPlaneCs, dialString(1019).str());
    ShowOrHideCtrl(this, ui::id::cancel, false);

    // With askFlag set, the check box takes the place of the group name and its label, and starts
    // out ticked.
    EnDisCtrl(this, kGroup, !groupReadOnly);
    ShowOrHideCtrl(this, kGroupLabel, !askFlag);
    ShowOrHideCtrl(this, kGroup, !askFlag);
    ShowOrHideCtrl(this, kAsk, askFlag);
    if (askFlag) check(kAsk);

    // Eleven entries result, and the index is the morph kind: 0 to 9 are kinds, and the last one,
    // 10, stands for mixed. The order of the string numbers must therefore stay as it is.
    Kry_StringArray kinds{string(10164)};
    for (int n = 10046; n <= 10049; ++n) kinds.append(string(n));
    for (int n : {10418, 10420, 10419, 10421}) kinds.append(string(n));
    kinds.append(dialString(1413));
    kinds.append(dialString(695));
    FillCombo(itemAs<ui::ComboBox>(kMorphKind), kinds);
    Kry_StringArray offsets;
    getOffsetTypeStrings(false, offsets);
    FillCombo(itemAs<ui::ComboBox>(kOffset), offsets);
    // Both arrays run parallel, so the index selected in the combo finds the id in csIds.
    getAllCoordSys(csIds, csNames);
    FillCombo(itemAs<ui::ComboBox>(kCoordSys), csNames);
    if (auto* cs = itemAs<ui::ComboBox>(kCoordSys); cs && !csNames.isEmpty()) cs->setCurSel(0);
    FillCombo(itemAs<ui::ComboBox>(kPlaneAxis), Kry_StringArray{dialString(1022), dialString(1023), dialString(1024)});
    // Entry 2, "zp", is the starting axis; load() changes it only for a profile that lies on a
    // coordinate system.
    if (auto* axis = itemAs<ui::ComboBox>(kPlaneAxis)) axis->setCurSel(2);
    // Needs a macro in cbData with singleSelect set. A dialog started from a page has no macro
    // there, so the radio stays disabled.
    EnDisCtrl(this, kPlaneNewCs, cbData.macro && cbData.macro->singleSelect);

    setBitmapButton(this, &picture, kPicture, "Unknown-big.bmp", true, true, true);
    // Without a callback, or when it returns false, the controls stay unloaded; onCommand() then
    // passes everything to the base class and apply() sends nothing.
    haveData_ = callback && callback(kMACallBackGet, cbData, profile);
    morphed = haveData_ && profile.morph != 0;
    // Follows the restoring of the size, so the growth comes on top of the stored height. Without
    // morphing the rows are hidden instead.
    if (morphed) resizer.stretchWindow(0, kMorphGrowth);
    else resizer.hideCtrlsWithName(kMorphName);
    if (haveData_) {
        showPicture();
        load();
    }
    return true;
}

void DlgMacroProfAdvanced::setupResizer() {
    using R = CResizer;
    resizer.init(this);
    const R::Rule wide = R::stretchWidthAtBottom();
    const R::Rule down = R::moveDown();
    for (int id : {1227, 1228, 1230, 1231, 1234, 1235, 1216, 1217, 1253, 1252}) resizer.add(id, wide);
    for (int id : {1229, 1159, 1233, 1238, 1239, 1240, 1247, 1241, 1242, 1243, 1244, 1245, 1350, 1351, 1246, 1354,
                   1224, 1225, 1226, 1320})
        resizer.add(id, down);
    for (int id : kInsertionIds) resizer.add(id, down);
    resizer.add(ui::id::ok, R::moveRightDown());
    resizer.add(ui::id::cancel, R::moveRightDown());
    // The morph controls share a name, by which onInitDialog() can hide them together.
    resizer.add(kMorphKind, wide, kMorphName);
    for (int id : {1255, 1189, 1254, 1190, 1248, 1191, 1249}) resizer.add(id, R::stretchWidth(), kMorphName);
}

void DlgMacroProfAdvanced::onSize(ui::Size size) {
    CAcUiDialog::onSize(size);
    resizer.resize();
}

// ---------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------

void DlgMacroProfAdvanced::showPicture() {
    Kry_String shape;
    const Kry_String& section = profile.section;
    if (endsWithDwg(section)) {
        shape = getFileName(section);
    } else if (!section.startsWith(kUserSectionsPrefix)) {
        // The part before the dash names the table: "AB-200" looks up "AB". A name with no dash,
        // or with the dash in first place, gets no shape.
        const int dash = section.find("-");
        if (dash > 0)
            if (const Kry_ProfValuesTable* table = gSectionTables.findTable(section.left(dash)))
                shape = table->headerText;
    }
    setBitmapButton(this, &picture, kPicture, sectionPictureFile(shape, section, true), true, true, false);
    // The radios stay above the picture.
    for (int id : kInsertionIds) {
        ShowOrHideCtrl(this, id, false);
        ShowOrHideCtrl(this, id, true);
    }
}

void DlgMacroProfAdvanced::showInsertion() {
    // The combo is the leading control and the radios mirror its entry, so a click on a radio goes
    // to the combo first. The displacement fields are open for entry 0 only.
    auto* offset = itemAs<ui::ComboBox>(kOffset);
    const int position = offset ? offset->curSel() : -1;
    for (size_t i = 0; i < std::size(kInsertionIds); ++i)
        if (auto* radio = itemAs<ui::Button>(kInsertionIds[i]))
            radio->setCheck(kInsertionPositions[i] == position ? ui::CheckState::checked : ui::CheckState::unchecked);
    EnDisCtrl(this, kX, position == 0);
    EnDisCtrl(this, kY, position == 0);
}

// One button serves two radios: it picks a plane or a coordinate system, and its label follows the
// radio.
void DlgMacroProfAdvanced::enableBasePlane() {
    const bool cs = checked(kPlaneCs);
    EnDisCtrl(this, kSelect, checked(kPlanePick) || cs);
    setItemText(kSelect, (dialString(cs ? 1368 : 1230) + "...").str());
    EnDisCtrl(this, kCoordSys, cs);
    EnDisCtrl(this, kPlaneAxis, cs || checked(kPlaneNewCs));
}

void DlgMacroProfAdvanced::load() {
    setItemText(kGroup, profile.group.str());
    fillProfileList(itemAs<ui::ComboBox>(kSection), sectionNames, profile.section);
    fillProfileList(itemAs<ui::ComboBox>(kSecondSection), secondNames, profile.secondSection);
    // The lists have just been filled from the profile, so store() may read the section names from
    // them again.
    sectionChosen_ = secondChosen_ = false;
    setItemText(kMorph1, profile.morphValue1.str());
    setItemText(kMorph2, profile.morphValue2.str());
    if (auto* offset = itemAs<ui::ComboBox>(kOffset)) offset->setCurSel(profile.getDlgOffsetType());
    showInsertion();
    // The text shown is remembered so that store() can tell an edit from mere rounding: 12.34567
    // shows as "12.346" and stays 12.34567 while the field is untouched.
    shownX_ = shownNumber(profile.xDisplacement);
    shownY_ = shownNumber(profile.yDisplacement);
    setItemText(kX, shownX_);
    setItemText(kY, shownY_);
    if (auto* kind = itemAs<ui::ComboBox>(kMorphKind))
        kind->setCurSel(profile.morphKind >= 0 && profile.morphKind < kind->count() - 1 ? profile.morphKind
                                                                                      : kind->count() - 1);

    // Rotation.
    for (int id : {kRot0, kRot90, kRot180, kRot270, kRotMixed, kRotFree})
        if (auto* b = itemAs<ui::Button>(id)) b->setCheck(ui::CheckState::unchecked);
    double degrees = 0;
    // Three cases follow. The mixed text checks its own radio, a multiple of 90 from 0 to 270
    // checks a fixed one, and all else is free: "90" and "90\xB0" both check the second radio,
    // while "45\xB0" becomes free with "45" in the field.
    shownAngle_.clear();
    if (profile.rotation == dialString(695)) {
        check(kRotMixed);
    } else {
        int radio = -1;
        if (angleOf(profile.rotation, degrees))
            for (int i = 0; i < 4; ++i)
                if (degrees == 90.0 * i) radio = kRotationIds[i];
        if (radio > 0) {
            check(radio);
        } else {
            check(kRotFree);
            std::string text = profile.rotation.str();
            if (angleOf(profile.rotation, degrees) && text.size() > 1 && text.back() == '\xB0')
                text.pop_back();
            shownAngle_ = text;
        }
    }
    setItemText(kAngle, shownAngle_);
    EnDisCtrl(this, kAngle, checked(kRotFree));

    // Base plane: a coordinate system the profile lies on keeps its radio.
    const bool keep = checked(kPlanePick) || checked(kPlaneCs) || checked(kPlaneNewCs);
    const cad::DrawingObject* object = cad::drawing().find(profile.planeId);
    const bool onCs = object && object->kind == kCoordSysKind;
    // Checks one radio of the group and clears the others in the same pass.
    auto setPlane = [&](int id) {
        for (int other : kPlaneIds)
            if (auto* b = itemAs<ui::Button>(other))
                b->setCheck(other == id ? ui::CheckState::checked : ui::CheckState::unchecked);
    };
    // A mixed or an empty plane name overrides the radio that was kept. Otherwise, on a first
    // load, a profile on a coordinate system gets the coordinate system radio, or the new one's if
    // its id is createdCs, and any other plane gets the pick radio.
    if (profile.planeName == dialString(695)) setPlane(kPlaneMixed);
    else if (profile.planeName.isEmpty()) setPlane(kPlaneWcs);
    else if (onCs && !keep) setPlane(!createdCs.isNull() && profile.planeId == createdCs ? kPlaneNewCs : kPlaneCs);
    else if (!keep) setPlane(kPlanePick);
    // For a plane that is no coordinate system both combos keep their selection, ready for a later
    // switch.
    if (onCs) {
        for (int i = 0; i < 3; ++i)
            if (profile.planeName == kAxes[i])
                if (auto* axis = itemAs<ui::ComboBox>(kPlaneAxis)) axis->setCurSel(i);
        if (auto* cs = itemAs<ui::ComboBox>(kCoordSys))
            for (int i = 0; i < csIds.length(); ++i)
                if (csIds[i] == profile.planeId) cs->setCurSel(i);
    }
    enableBasePlane();

    if (auto* option = itemAs<ui::Button>(kOption)) option->setCheck(toCheck(profile.extraOption));
    if (auto* segment = itemAs<ui::Button>(kOnSegment))
        segment->setCheck(profile.onSegment ? ui::CheckState::checked : ui::CheckState::unchecked);
    // A negative number means there is none to show. The text is remembered for the same test as
    // the displacements.
    shownSegment_ = profile.segmentNumber >= 0 ? std::to_string(profile.segmentNumber) : "";
    setItemText(kSegment, shownSegment_);
    EnDisCtrl(this, kSegmentLabel, profile.onSegment);
    EnDisCtrl(this, kSegment, profile.onSegment);
}

// ---------------------------------------------------------------------------
// Storing and applying
// ---------------------------------------------------------------------------

void DlgMacroProfAdvanced::store() {
    profile.group = Kry_String(itemText(kGroup));
    Kry_String name;
    // The combo is not asked when the name came from the chooser, since it still shows the former
    // section, nor when the section is a drawing file.
    if (!sectionChosen_ && !endsWithDwg(profile.section) &&
        selectedEntry(itemAs<ui::ComboBox>(kSection), sectionNames, name))
        profile.section = name;
    if (!secondChosen_ && !endsWithDwg(profile.secondSection) &&
        selectedEntry(itemAs<ui::ComboBox>(kSecondSection), secondNames, name))
        profile.secondSection = name;
    // The marks hold for a single store(); the load() after a successful callback brings the
    // combos up to date.
    sectionChosen_ = secondChosen_ = false;
    profile.morphValue1 = Kry_String(itemText(kMorph1));
    profile.morphValue2 = Kry_String(itemText(kMorph2));

    // A named type replaces a custom offset; the custom entry's type is negative.
    if (auto* offset = itemAs<ui::ComboBox>(kOffset);
        offset && offset->curSel() >= 0 && offset->curSel() != profile.getDlgOffsetType())
        profile.offsetType = getProfOffsetType(offset->curSel());
    // The fields show rounded values: only an edit is read back.
    if (itemText(kX) != shownX_) profile.xDisplacement = std::atof(itemText(kX).c_str());
    if (itemText(kY) != shownY_) profile.yDisplacement = std::atof(itemText(kY).c_str());

    // A radio of the angle already stored keeps its text ("90" stays "90").
    double stored = 0;
    // Parsed before the loop, which may replace the text. A stored "90" with the second radio
    // checked is left alone, while a stored "45" becomes "90\xB0".
    const bool storedAngle = angleOf(profile.rotation, stored);
    for (size_t i = 0; i < std::size(kRotationIds); ++i)
        if (checked(kRotationIds[i]) && !(storedAngle && stored == 90.0 * double(i))) profile.rotation = kRotations[i];
    if (checked(kRotMixed)) profile.rotation = dialString(695);
    if (checked(kRotFree)) {
        // An edited angle is kept in the page's form, "<number>\xB0"; an angle
        // left as shown keeps its text.
        const Kry_String text(itemText(kAngle));
        double degrees = 0, before = 0;
        // The second test catches a rotation that is no number, such as the mixed text, even if
        // the field was not edited. Switching from 90 to free with the field left empty passes
        // neither test, so "90\xB0" remains.
        if (text.str() != shownAngle_ || !angleOf(profile.rotation, before)) {
            if (angleOf(text, degrees)) {
                std::string digits = text.str();
                // Prevents a doubled sign: "45" and "45\xB0" are both stored as "45\xB0".
                if (digits.size() > 1 && digits.back() == '\xB0') digits.pop_back();
                profile.rotation = Kry_String(digits + "\xB0");
            } else if (!text.isEmpty()) {
                profile.rotation = text;
            }
        }
    }

    const auto* axisList = itemAs<ui::ComboBox>(kPlaneAxis);
    const int axis = axisList ? axisList->curSel() : -1;
    const Kry_String axisName = axis >= 0 && axis < 3 ? Kry_String(kAxes[axis]) : Kry_String();
    // The pick radio has no branch in this chain: selectPlane() has put its name and id into the
    // profile, and they must survive here.
    if (checked(kPlaneMixed)) {
        profile.planeName = dialString(695);
    } else if (checked(kPlaneWcs)) {
        profile.planeName = Kry_String();
        profile.planeId = AcDbObjectId();
    } else if (checked(kPlaneNewCs)) {
        profile.planeName = axisName;
        profile.planeId = createdCs;
    } else if (checked(kPlaneCs)) {
        const auto* cs = itemAs<ui::ComboBox>(kCoordSys);
        const int sel = cs ? cs->curSel() : -1;
        // A picked coordinate system goes before the one selected in the list. With neither at
        // hand the plane stays as it was.
        if (!chosenCs.isNull() || csIds.isValid(sel)) {
            profile.planeName = axisName;
            profile.planeId = !chosenCs.isNull() ? chosenCs : csIds[sel];
        }
    }

    if (auto* option = itemAs<ui::Button>(kOption)) {
        const auto state = option->check();
        // Mixed is written as 2, which toCheck() shows as mixed again.
        profile.extraOption = state == ui::CheckState::unchecked ? 0 : state == ui::CheckState::checked ? 1 : 2;
    }
    profile.onSegment = checked(kOnSegment);
    if (itemText(kSegment) != shownSegment_) profile.segmentNumber = std::atoi(itemText(kSegment).c_str());
}

// False means that nothing was sent or that the callback refused; the profile then holds the
// edits, but the controls are not reloaded.
bool DlgMacroProfAdvanced::apply() {
    if (!callback || !haveData_) return false;
    store();
    // The callback writes its answer into its argument, so it works on a copy, and a refusal
    // cannot spoil the profile.
    MacroProfData sent = profile;
    if (!callback(kMACallBackSet, cbData, sent)) return false;
    profile = sent;
    load();
    return true;
}

// Runs `work`, a pick or a zoom, between the callback's hide and show. False means that the work
// failed or that the dialog's window is gone, and pickPoint() and selectPlane() then return
// without touching a member.
template <class Work>
bool DlgMacroProfAdvanced::interact(Work work) {
    const ui::WindowHandle self = handle();
    const bool bracket = BeginEditorCommand();
    // Hide and show take a profile they could write to; the copy keeps such changes out of the
    // dialog's data.
    MacroProfData scratch = profile;
    if (callback) callback(kMACallBackHide, cbData, scratch);
    const bool done = work();
    if (callback) callback(kMACallBackShow, cbData, scratch);
    // Picking runs the host's loop, in which the dialog may have gone.
    if (!self.isWindow()) return false;
    if (bracket) CompleteEditorCommand();
    return done;
}

void DlgMacroProfAdvanced::pickPoint() {
    double degrees = 0;
    // A rotation that is no number counts as 0. The picker is given radians: 90 degrees become
    // about 1.571.
    if (!angleOf(profile.rotation, degrees)) degrees = 0;
    const double angle = degrees * 3.141592653589793 / 180;
    double x = 0, y = 0;
    if (!interact([&] { return UserChooseSectionPoint(profile.section, angle, x, y); })) return;
    // Pending edits are read in first, so that they travel together with the picked point.
    store();
    profile.pickedPoint = true;
    profile.pickedX = x;
    profile.pickedY = y;
    MacroProfData sent = profile;
    if (callback && callback(kMACallBackSet, cbData, sent)) {
        profile = sent;
        load();
    }
}

void DlgMacroProfAdvanced::selectPlane() {
    AcDbObjectId planeId, cs;
    Kry_String planeName;
    // Noted before the pick, so the result is handled by the mode in which the pick was started.
    const bool plane = checked(kPlanePick);
    const bool done = interact([&] { return plane ? UserSelectPlane(planeId, planeName) : selectCoordSys(cs); });
    if (!done) return;
    if (plane) {
        store();
        profile.planeName = planeName;
        profile.planeId = planeId;
        MacroProfData sent = profile;
        if (callback && callback(kMACallBackSet, cbData, sent)) {
            profile = sent;
            load();
        }
        return;
    }
    // apply() stores this id together with the axis selected in the combo.
    chosenCs = cs;
    apply();
}

void DlgMacroProfAdvanced::chooseSection(bool second) {
    Kry_String name = second ? profile.secondSection : profile.section;
    const ui::WindowHandle self = handle();
    // The chooser runs a modal loop, in which the dialog may have gone.
    if (!chooseProfile(name) || !self.isWindow()) return;
    // The order counts: store() reads the combos and would overwrite the chosen name if it came
    // later. The mark set afterwards protects the name during the second store() inside apply().
    store();
    (second ? profile.secondSection : profile.section) = name;
    (second ? secondChosen_ : sectionChosen_) = true;
    apply();
    showPicture();
}

void DlgMacroProfAdvanced::onCommand(int id, int code, ui::Window* source) {
    const bool clicked = code == ui::notify::buttonClicked;
    const bool changed = code == ui::notify::comboSelChange;
    if (!callback || !haveData_) {
        CAcUiDialog::onCommand(id, code, source);
        return;
    }
    for (size_t i = 0; i < std::size(kInsertionIds); ++i)
        if (clicked && id == kInsertionIds[i]) {
            // store() reads the offset from the combo and not from the radios, so the click is
            // carried over first.
            if (auto* offset = itemAs<ui::ComboBox>(kOffset)) offset->setCurSel(kInsertionPositions[i]);
            showInsertion();
            apply();
            return;
        }
    if (id == kOffset && changed) {
        showInsertion();
        apply();
    } else if (clicked && (id == kRot0 || id == kRot90 || id == kRot180 || id == kRot270)) {
        EnDisCtrl(this, kAngle, checked(kRotFree));
        apply();
    } else if (clicked && id == kRotFree) {
        // Only opens the field. Typing in it has no branch here, so the angle is read by the next
        // apply(), such as the one in onOK().
        EnDisCtrl(this, kAngle, true);
    } else if (clicked && id == kRotMixed) {
        EnDisCtrl(this, kAngle, false);
    } else if (clicked && id == kPlaneWcs) {
        enableBasePlane();
        apply();
    } else if (clicked && (id == kPlaneMixed || id == kPlaneCs)) {
        // These two radios only adjust the controls; they are stored with the next apply().
        enableBasePlane();
    } else if (clicked && id == kPlanePick) {
        enableBasePlane();
        selectPlane();
    } else if (clicked && id == kPlaneNewCs) {
        enableBasePlane();
        // Created once per dialog; a second click uses the same object. It must exist before
        // apply(), which stores its id.
        if (createdCs.isNull()) createCoordSys(createdCs);
        apply();
    } else if (changed && (id == kSection || id == kPlaneAxis || id == kSecondSection || id == kMorphKind)) {
        // store() does not read the morph kind, so it is taken over here. The last entry becomes
        // -1, which load() shows as the last entry again.
        if (id == kMorphKind)
            if (auto* kind = itemAs<ui::ComboBox>(kMorphKind))
                profile.morphKind = kind->curSel() == kind->count() - 1 ? -1 : kind->curSel();
        apply();
        if (id == kSection) showPicture();
    } else if (changed && id == kCoordSys) {
        // A selection in the list replaces an earlier pick, which store() would otherwise prefer.
        chosenCs = AcDbObjectId();
        apply();
    } else if (clicked && id == kOnSegment) {
        EnDisCtrl(this, kSegmentLabel, checked(kOnSegment));
        EnDisCtrl(this, kSegment, checked(kOnSegment));
        apply();
    } else if (clicked && id == kOption) {
        disableTriState(this, kOption);
        apply();
    } else if (clicked && id == kPickPoint) {
        pickPoint();
    } else if (clicked && id == kSelect) {
        selectPlane();
    } else if (clicked && id == kZoom) {
        // The zoom runs the host's loop, in which the button could be clicked again; the flag
        // ignores such a click.
        if (busy) return;
        busy = true;
        interact([] { return ZoomCommand(); });
        busy = false;
    } else if (clicked && id == kChooseSection) {
        chooseSection(false);
    } else if (clicked && id == kChooseSecond) {
        chooseSection(true);
    } else {
        CAcUiDialog::onCommand(id, code, source);
    }
}

void DlgMacroProfAdvanced::onOK() {
    // The flag can only go from true to false here. It is read before the base class closes the
    // dialog.
    if (askFlag) askFlag = checked(kAsk);
    apply();
    CAcUiDialog::onOK();
}

void DlgMacroProfAdvanced::onDestroy() {
    // The morph rows' growth is the dialog's own; the stored size is without it.
    if (morphed) {
        const ui::Rect r = rect();
        setRect({r.left, r.top, r.right, r.bottom - kMorphGrowth});
    }
    // Written after the rectangle was reduced; otherwise each opening with morph rows would add
    // their growth to the stored height once more.
    WriteDlgSize(this, kSizeKey);
    CAcUiDialog::onDestroy();
}

// ---------------------------------------------------------------------------
// Starters
// ---------------------------------------------------------------------------

namespace {

// Works on the macro copy inside `data`: the reference is const, but the macro behind the pointer
// is not, so successive changes add up there. Hide and show need nothing and return true.
bool macroCallBack(VhMACallBackType mode, const VhMACallBackData& data, MacroProfData& profile) {
    MacroData* macro = data.macro.get();
    if (!macro) return false;
    const int t = macro->findTab(data.moduleName);
    if (t < 0) return false;
    MacroTabData& tab = macro->tabs[t];
    if (mode == kMACallBackGet) return tab.getMergedPropsOfGroup(data.groupName, profile);
    if (mode != kMACallBackSet) return true;
    if (!tab.setMergedPropsOfGroup(data.groupName, profile)) return false;
    AcArray<int> changed;
    // Marks the profiles as changed for UpdateModule(). The group is read again afterwards, so
    // that the dialog shows the values as they stand after the update.
    changed.append(kChangeAllProfiles);
    UpdateModule(data.moduleName, *macro, changed, AcArray<int>());
    return tab.getMergedPropsOfGroup(data.groupName, profile);
}

bool pageCallBack(VhMACallBackType mode, const VhMACallBackData& data, MacroProfData& profile) {
    // The handle is resolved on each call, because the page may have closed meanwhile; the call
    // then fails and apply() returns false.
    auto* page = dynamic_cast<DlgMacroProfPage*>(data.pageWindow.get());
    if (!page) return false;
    switch (mode) {
    case kMACallBackGet:
        return page->advancedProfile(data.groupName, profile);
    case kMACallBackSet:
        return page->setAdvancedProfile(data.groupName, profile) && page->advancedProfile(data.groupName, profile);
    case kMACallBackHide:
    case kMACallBackShow: {
        ui::Dialog* top = nullptr;
        // Hides or shows the dialog that owns the page, so that it does not cover the drawing
        // during a pick.
        if (getDlgOwner(page, top) && top) top->setVisible(mode == kMACallBackShow);
        return true;
    }
    }
    return true;
}

ui::Window* ownerWindow() {
    ui::Window* owner = ui::desktop().activeWindow();
    return owner ? owner : cad::mainWindow();
}

}  // namespace

// True only when the dialog ended with OK. Changes applied before that have already reached the
// page, whichever way the dialog is closed.
bool RunProfileAdvancedDlg(DlgMacroProfPage& page, const Kry_String& group, bool groupButton, bool groupReadOnly) {
    ModuleResourceScope scope;
    DlgMacroProfAdvanced dialog(&page);
    dialog.groupReadOnly = groupReadOnly;
    dialog.cbData.groupName = group;
    dialog.cbData.groupButton = groupButton ? 1 : 0;
    dialog.cbData.pageWindow = page.handle();
    dialog.callback = pageCallBack;
    return dialog.doModal(&page) == ui::id::ok;
}

void StartDlgMacroProfAdv(MacroData& macro, const Kry_String& moduleName, const Kry_String& groupName,
                          bool groupReadOnly) {
    ModuleResourceScope scope;
    ui::Window* owner = ownerWindow();
    DlgMacroProfAdvanced dialog(owner);
    dialog.groupReadOnly = groupReadOnly;
    dialog.cbData.groupName = groupName;
    // The dialog edits a copy of the macro; its tabs come back to the caller at the end.
    dialog.cbData.initDataClass(macro);
    dialog.cbData.moduleName = moduleName;
    dialog.callback = macroCallBack;
    dialog.doModal(owner);
    // What was applied is in the drawing: the caller's data follows it.
    if (dialog.cbData.macro) macro.tabs = dialog.cbData.macro->tabs;
    // In this mode the single object, if there is exactly one, and a coordinate system created in
    // the dialog are erased once it has closed.
    if (macro.singleSelect) {
        if (macro.singleIds.length() == 1) EraseObject(macro.singleIds[0]);
        if (!dialog.createdCs.isNull()) EraseObject(dialog.createdCs);
    }
}

// An empty or missing id list returns at once and leaves `ask` alone. Otherwise `ask` decides
// whether the check box is shown, and it turns false only if the box is cleared when OK is
// pressed.
void StartDlgMacroProfAdv(AcArray<AcDbObjectId>* ids, bool& ask, VhMACallBack callback) {
    if (!ids || ids->isEmpty()) return;
    ModuleResourceScope scope;
    ui::Window* owner = ownerWindow();
    DlgMacroProfAdvanced dialog(owner);
    dialog.groupReadOnly = true;
    dialog.askFlag = ask;
    dialog.cbData.objectIds = *ids;
    dialog.callback = callback;
    dialog.doModal(owner);
    ask = dialog.askFlag;
}
