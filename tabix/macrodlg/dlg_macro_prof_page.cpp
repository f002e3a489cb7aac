/*
 * Shows and edits the profile settings of one macro tab: section, offset, rotation and base plane,
 * for a whole profile group or one of its members. Filling runs as a chain, fillGroups to
 * fillMembers to loadProfile, and currentProfData decides for both loading and storing which
 * profile is meant. The way back is store, which also reads the template's own controls; these are
 * a second view of the same groups, so it must tell a user's change from a value that is merely
 * still displayed. The section choice, the plane pick, the advanced dialog and the segment dialog
 * copy the tab, change it and hand both states to the owner's liveUpdate.
 */
#include "tabix/macrodlg/dlg_macro_prof_page.h"

#include "tabix/macrodlg/dlg_macro_prof_advanced.h"
#include "tabix/macrodlg/dlg_macro_prof_segmented.h"

#include "keldra/dialogs/dlg_controls.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/macro_ops.h"
#include "tabix/corelib/module_resources.h"
#include "tabix/library/section_pictures.h"
#include "ui/controls.h"

namespace {

// Built once, on first use. loadProfile looks the stored rotation up by exact text, so a rotation
// must carry the same degree sign to be found here; "45" with that sign is not in the list and is
// shown as free text.
const Kry_StringArray& rotations() {
    static const Kry_StringArray list{"0\xB0", "90\xB0", "180\xB0", "270\xB0"};
    return list;
}

// For display only: an object with old id 1234 is listed as "#1234". Selections are resolved by
// position in memberIds_, not by parsing this text.
Kry_String memberText(AcDbObjectId id) { return Kry_String("#") + Kry_String(int(id.asOldId())); }

}  // namespace

DlgMacroProfPage::DlgMacroProfPage()
    : DlgMacroPage(kTemplate, kGridFrame,
                   {kGroup, kMember, kSection, kChooseSection, kOffset, kAdvanced, kRotation, kBasePlane, kPickPlane,
                    kSegments}) {}

// Works as a preselection only if it is called before the first member fill, because fillMembers
// ignores the id once membersFilled_ is set. The flag also makes runAdvancedFor fix the group and
// erase the object afterwards, until a change of group drops it.
void DlgMacroProfPage::setHandedOverId(AcDbObjectId id) {
    handedOverId_ = id;
    hasHandedOverId_ = true;
}

// Must agree with what initFixed shows: 162 when the fixed profile controls are visible, 20 when
// only the segments button is, and 0 when neither is or there is no tab.
int DlgMacroProfPage::extraHeight() const {
    MacroTabData* t = tab();
    if (!t) return 0;
    if (!t->advBtnForEveryGroup()) return 162;
    return t->segmentedProfiles.isEmpty() ? 0 : 20;
}

// The captions are set even without a tab; everything after that needs one.
void DlgMacroProfPage::initFixed() {
    const std::pair<int, int> texts[] = {{kFrame, 1002}, {kSectionLabel, 1003}, {kChooseSection, 969},
                                         {kOffsetLabel, 1004}, {kPlaneLabel, 1006}, {kAdvanced, 1007},
                                         {kPickPlane, 1008}, {kSegments, 1009}};
    for (const auto& [id, text] : texts) setItemText(id, dialString(text).str());
    setItemText(kRotationLabel, (dialString(1005) + " (\xB0):").str());
    MacroTabData* t = tab();
    if (!t) return;
    gridSetupListGrid(&grid_, t->cells.length());
    buildPage();
    // With an advanced button for every group the template carries the profile controls, so the
    // fixed ones are hidden. They are still filled below, and store still reads them.
    const bool showGroup = !t->advBtnForEveryGroup();
    for (int id : {kFrame, kSectionLabel, kOffsetLabel, kRotationLabel, kPlaneLabel, kGroup, kMember, kSection,
                   kOffset, kRotation, kBasePlane, kChooseSection, kAdvanced, kPickPlane})
        if (ui::Window* w = item(id)) w->setVisible(showGroup);
    if (ui::Window* w = item(kSegments)) w->setVisible(!t->segmentedProfiles.isEmpty());
    fillGroups();

    using R = CResizer;
    resizer_.init(this);
    const R::Rule stretch{R::near(), R::keepSize(), R::far(), R::far()};
    const R::Rule label{R::near(), R::keepSize(), R::keepSize(), R::far()};
    const R::Rule right{R::keepSize(), R::keepSize(), R::far(), R::far()};
    for (int id : {kFrame, kSection, kOffset, kRotation, kBasePlane}) resizer_.add(id, stretch);
    for (int id : {kSectionLabel, kOffsetLabel, kRotationLabel, kPlaneLabel}) resizer_.add(id, label);
    // The group list takes a share of the added width and the member list starts at its right
    // edge, so the two divide the row between them.
    resizer_.add(kGroup, {R::near(), R::keepSize(), R::proportional(), R::far()});
    resizer_.add(kMember, {R::edgeOf(kGroup, R::Side::right), R::keepSize(), R::far(), R::far()});
    for (int id : {kChooseSection, kAdvanced, kPickPlane}) resizer_.add(id, right);
    resizer_.add(kSegments, {R::proportional(), R::keepSize(), R::proportional(), R::far()});
}

// The selection is kept by text, since positions shift when groups come or go. If the old group is
// gone the first one is taken, and -1 when there are none. Ends in fillMembers, so one call
// refreshes the whole chain.
void DlgMacroProfPage::fillGroups() {
    MacroTabData* t = tab();
    auto* combo = itemAs<ui::ComboBox>(kGroup);
    if (!t || !combo) return;
    const std::string selected = combo->text();
    Kry_StringArray groups;
    t->getProfGroups(groups);
    combo->resetContent();
    for (const auto& g : groups) combo->addString(g.str());
    const int index = combo->findStringExact(selected);
    combo->setCurSel(index >= 0 ? index : (groups.isEmpty() ? -1 : 0));
    fillMembers();
}

void DlgMacroProfPage::fillMembers() {
    MacroTabData* t = tab();
    auto* combo = itemAs<ui::ComboBox>(kMember);
    if (!t || !combo) return;
    // A refill keeps the member shown; the first fill starts on the
    // handed-over object when the group has it.
    AcDbObjectId keep = handedOverId_;
    bool keeping = hasHandedOverId_ && !membersFilled_;
    // The old selection has to be read before memberIds_ is refilled below, because the combo
    // position only has a meaning together with the old list. Entry 0 is the whole group and has
    // no id, hence the offset of one.
    if (membersFilled_ && combo->curSel() >= 1 && memberIds_.isValid(combo->curSel() - 1)) {
        keep = memberIds_[combo->curSel() - 1];
        keeping = true;
    }
    membersFilled_ = true;
    t->getProfIdsOfGroup(Kry_String(itemText(kGroup)), memberIds_);
    combo->resetContent();
    combo->addString(dialString(1010).str());
    int select = 0;
    for (int i = 0; i < memberIds_.length(); ++i) {
        // Entry 0 is already taken by the whole group, so the object at memberIds_[2] becomes
        // entry 3.
        combo->addString(memberText(memberIds_[i]).str());
        if (keeping && memberIds_[i] == keep) select = i + 1;
    }
    combo->setCurSel(select);
    loadProfile();
}

// Gives the profile the two lists point at. Entry 0, no selection or a position outside memberIds_
// means the merged data of the group, where differing values appear as the "mixed" text 695; entry
// 3 reads the single profile of memberIds_[2]. Callers must stop on false, which comes without a
// tab, for an object the tab no longer knows, or when the merge fails.
bool DlgMacroProfPage::currentProfData(MacroProfData& data) const {
    MacroTabData* t = tab();
    if (!t) return false;
    const Kry_String group = itemText(kGroup);
    const auto* member = itemAs<ui::ComboBox>(kMember);
    const int sel = member ? member->curSel() : 0;
    if (sel >= 1 && memberIds_.isValid(sel - 1)) {
        int index = -1;
        if (!t->getProfDataIndx(memberIds_[sel - 1], index)) return false;
        data = t->profiles[index];
        return true;
    }
    return t->getMergedPropsOfGroup(group, data);
}

void DlgMacroProfPage::loadProfile() {
    MacroProfData data;
    if (!currentProfData(data)) return;
    fillProfileList(itemAs<ui::ComboBox>(kSection), sectionNames_, data.section);
    if (auto* offset = itemAs<ui::ComboBox>(kOffset)) {
        Kry_StringArray names;
        getOffsetTypeStrings(false, names);
        offset->resetContent();
        for (const auto& n : names) offset->addString(n.str());
        offset->setCurSel(data.getDlgOffsetType());
    }
    if (auto* rotation = itemAs<ui::ComboBox>(kRotation)) {
        rotation->resetContent();
        for (const auto& r : rotations()) rotation->addString(r.str());
        rotation->addString(dialString(695).str());
        const int index = rotation->findStringExact(data.rotation.str());
        // A rotation outside the list is kept as typed text. The selection is cleared first so
        // that no list entry remains chosen beside it.
        if (index >= 0) rotation->setCurSel(index);
        else {
            rotation->setCurSel(-1);
            rotation->setText(data.rotation.str());
        }
    }
    if (auto* plane = itemAs<ui::ComboBox>(kBasePlane)) {
        Kry_StringArray names;
        getBasePlaneStrings(false, names);
        plane->resetContent();
        for (const auto& n : names) plane->addString(n.str());
        // Entry 1 is no plane, 3 is mixed, and 0 covers a plane with a name or an id. Entry 2 is
        // not set from stored data; the user chooses it as input for pickPlane, and the plane
        // named there loads as entry 0 afterwards.
        int entry = 0;
        if (data.planeName == dialString(695)) entry = 3;
        else if (data.planeName.isEmpty() && data.planeId.isNull()) entry = 1;
        plane->setCurSel(entry);
    }
}

void DlgMacroProfPage::refresh() {
    DlgMacroPage::refresh();
    MacroTabData* t = tab();
    if (!t) return;
    const bool was = initialised;
    // The flag is lowered while the controls are refilled and then put back to its earlier value,
    // not simply to true, so a caller that had already lowered it keeps it lowered.
    initialised = false;
    fillGroups();
    loadTemplateProfiles();
    initialised = was;
}

// Copies each group's merged values into the template's controls. The control numbers come from
// the group's first profile, and a slot of 0 or less means the template has no such control. The
// tab is not checked here; refresh does that before calling.
void DlgMacroProfPage::loadTemplateProfiles() {
    MacroTabData* t = tab();
    Kry_StringArray groups;
    t->getProfGroups(groups);
    for (const auto& group : groups) {
        int first = -1;
        MacroProfData merged;
        if (!t->findProfDataWithGroup(group, 0, first) || !t->getMergedPropsOfGroup(group, merged)) continue;
        const auto& ctrls = t->profiles[first].ctrls;
        if (ctrls[MacroProfData::kSectionSlot] > 0)
            template_.setCtrlValue(ctrls[MacroProfData::kSectionSlot], merged.section == dialString(695)
                                                                           ? merged.section
                                                                           : sectionDisplayName(merged.section));
        if (ctrls[MacroProfData::kOffsetSlot] > 0) {
            Kry_StringArray names;
            getOffsetTypeStrings(false, names);
            const int pos = merged.getDlgOffsetType();
            // An offset position outside the list, as differing members can give, is shown as
            // mixed.
            template_.setCtrlValue(ctrls[MacroProfData::kOffsetSlot], names.isValid(pos) ? names[pos] : dialString(695));
        }
        if (ctrls[MacroProfData::kRotationSlot] > 0)
            template_.setCtrlValue(ctrls[MacroProfData::kRotationSlot], merged.rotation);
    }
}

// The order is snapshot, common part, fixed controls, template controls. Say a group has section
// A, both views show A, and the user picks B in the fixed list. storeFixed writes B; the template
// control still says A, which equals the snapshot, so B stays. Compared with the current value B
// instead, the stale A would count as a change and be written back.
void DlgMacroProfPage::store() {
    MacroTabData* t = tab();
    if (!t) return;
    // What the template's profile controls were showing, taken before
    // anything is written, so that each control writes only what the user
    // changed in it and leaves the fixed controls' changes alone.
    std::vector<std::pair<Kry_String, MacroProfData>> shown;
    Kry_StringArray groups;
    t->getProfGroups(groups);
    for (const auto& group : groups) {
        MacroProfData merged;
        if (t->getMergedPropsOfGroup(group, merged)) shown.emplace_back(group, merged);
    }
    storeCommon();
    storeFixed();
    storeTemplateProfiles(shown);
}

void DlgMacroProfPage::storeTemplateProfiles(const std::vector<std::pair<Kry_String, MacroProfData>>& shown) {
    MacroTabData* t = tab();
    const Kry_String mixed = dialString(695);
    for (const auto& [group, before] : shown) {
        int first = -1;
        if (!t->findProfDataWithGroup(group, 0, first)) continue;
        const auto ctrls = t->profiles[first].ctrls;
        // The delta starts with its fields set to mixed, and only those the user changed get a
        // real value. The plane has no template control here, so it stays mixed throughout.
        MacroProfData delta;
        delta.section = mixed;
        delta.offsetType = MacroProfData::kMixedOffset;
        delta.rotation = mixed;
        delta.planeName = mixed;
        bool changed = false;
        Kry_String text;
        if (ctrls[MacroProfData::kSectionSlot] > 0 && template_.getCtrlValue(ctrls[MacroProfData::kSectionSlot], text)) {
            Kry_StringArray display;
            // The control shows display names while the profile holds full ones. The two lists run
            // parallel, so the position of the text in one gives the name in the other; a text not
            // found there changes nothing.
            const Kry_StringArray full = sectionsOfTable(before.section, display);
            const int pos = display.indexOf(text);
            if (full.isValid(pos) && full[pos] != before.section) {
                delta.section = full[pos];
                changed = true;
            }
        }
        if (ctrls[MacroProfData::kOffsetSlot] > 0 && template_.getCtrlValue(ctrls[MacroProfData::kOffsetSlot], text)) {
            Kry_StringArray names;
            getOffsetTypeStrings(false, names);
            const int pos = names.indexOf(text);
            if (pos >= 0 && pos != before.getDlgOffsetType()) {
                delta.offsetType = getProfOffsetType(pos);
                changed = true;
            }
        }
        if (ctrls[MacroProfData::kRotationSlot] > 0 && template_.getCtrlValue(ctrls[MacroProfData::kRotationSlot], text) &&
            !text.isEmpty() && text != mixed && text != before.rotation) {
            delta.rotation = text;
            changed = true;
        }
        if (changed) t->setMergedPropsOfGroup(group, delta);
    }
}

// Starts from the stored profile and overlays the fixed controls, so properties without a control
// here survive. A section or rotation showing the mixed text is skipped, and the offset is
// converted only when its list position differs from the stored one, which keeps the exact stored
// type when nothing was touched.
void DlgMacroProfPage::storeFixed() {
    MacroTabData* t = tab();
    MacroProfData data;
    if (!currentProfData(data)) return;
    const MacroProfData old = data;
    const Kry_String mixed = dialString(695);
    if (auto* section = itemAs<ui::ComboBox>(kSection)) {
        const int sel = section->curSel();
        if (sectionNames_.isValid(sel) && sectionNames_[sel] != mixed) data.section = sectionNames_[sel];
    }
    // A list position that maps to a negative type is the custom offset.
    if (auto* offset = itemAs<ui::ComboBox>(kOffset);
        offset && offset->curSel() >= 0 && offset->curSel() != data.getDlgOffsetType())
        data.offsetType = getProfOffsetType(offset->curSel());
    const Kry_String rotation = itemText(kRotation);
    if (!rotation.isEmpty() && rotation != mixed) data.rotation = rotation;
    // Only the entry with text 697 writes the plane, by clearing name and id together. Any other
    // entry leaves the plane alone, because a picked plane is stored by pickPlane itself.
    if (auto* plane = itemAs<ui::ComboBox>(kBasePlane); plane && plane->text() == dialString(697).str()) {
        data.planeName = Kry_String();
        data.planeId = AcDbObjectId();
    }
    // Without this test, each store would write the merged values back to the group even when no
    // control was changed.
    if (data == old) return;
    const auto* member = itemAs<ui::ComboBox>(kMember);
    const int sel = member ? member->curSel() : 0;
    int index = -1;
    if (sel >= 1 && memberIds_.isValid(sel - 1) && t->getProfDataIndx(memberIds_[sel - 1], index)) {
        data.ctrls = t->profiles[index].ctrls;
        t->profiles[index] = data;
    } else {
        t->setMergedPropsOfGroup(Kry_String(itemText(kGroup)), data);
    }
}

// Returns true when the command was one of the fixed controls' and has been dealt with.
bool DlgMacroProfPage::onFixedCommand(int id, int code) {
    const bool clicked = code == ui::notify::buttonClicked;
    const bool changed = code == ui::notify::comboSelChange;
    if ((id == kGroup || id == kMember) && changed) {
        if (id == kGroup) {
            // Treats the new group as a first fill, so the member chosen in the old group is not
            // looked for. Dropping the handed-over object here also means that the advanced dialog
            // will no longer erase it.
            membersFilled_ = false;
            hasHandedOverId_ = false;
            fillMembers();
        }
        refresh();
        return true;
    }
    if (clicked && id == kChooseSection) chooseSection();
    else if (clicked && id == kPickPlane) pickPlane();
    else if (clicked && id == kAdvanced) runAdvanced();
    else if (clicked && id == kSegments) editSegments();
    else return false;
    return true;
}

// Type 14 chooses a section and type 17 opens the advanced dialog. For the latter the group is
// that of the profile whose advanced slot holds this control; if several match, the last one
// counts, and if none does, the group list decides.
bool DlgMacroProfPage::onTemplateClick(int resourceId, Kry_ControlType type) {
    if (type == 14) {
        chooseSection();
    } else if (type == 17) {
        Kry_String group;
        if (MacroTabData* t = tab())
            for (const auto& p : t->profiles)
                if (p.ctrls[MacroProfData::kAdvancedSlot] == resourceId) group = p.group;
        runAdvancedFor(group.isEmpty() ? Kry_String(itemText(kGroup)) : group, true);
    } else {
        return false;
    }
    return true;
}

void DlgMacroProfPage::chooseSection() {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    MacroProfData data;
    if (!t || !o || !currentProfData(data)) return;
    Kry_String name = data.section;
    // A local copy of the handle, so it can be tested after the modal loop without touching this
    // object. The window test must stay first in the condition below, because tab() and owner()
    // are calls on the page.
    const ui::WindowHandle self = handle();
    if (!chooseProfile(name, this)) return;
    // The choice ran a modal loop in which the macro dialog may have closed.
    if (!self.isWindow() || tab() != t || owner() != o) return;
    const MacroTabData before = *t;
    // The first store saves pending edits while the list still shows the old section. The second
    // writes the chosen name. The copy in `before` predates both, so liveUpdate sees the edits and
    // the choice as one change.
    store();
    fillProfileList(itemAs<ui::ComboBox>(kSection), sectionNames_, name);
    store();
    o->liveUpdate(this, t->moduleName, before, *tab());
}

void DlgMacroProfPage::pickPlane() {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    auto* plane = itemAs<ui::ComboBox>(kBasePlane);
    if (!t || !o || !plane) return;
    const int entry = plane->curSel();
    // Entries 1 (no plane) and 3 (mixed) have nothing to pick in the drawing.
    if (entry != 0 && entry != 2) return;
    ui::Dialog* top = nullptr;
    getDlgOwner(this, top);
    auto* host = dynamic_cast<CAdUiBaseDialog*>(top);
    // Hides the dialog and gives the editor the input focus for the pick. CompleteEditorCommand
    // must follow on every path, so it comes before the test for a cancelled pick.
    if (host) host->BeginEditorCommand();
    AcDbObjectId planeId;
    Kry_String planeName;
    bool picked = false;
    if (entry == 2) {
        cad::CoordinateSystem system;
        picked = selectCoordSys(system);
        planeName = "xp";
    } else {
        picked = UserSelectPlane(planeId, planeName);
    }
    if (host) host->CompleteEditorCommand();
    if (!picked) return;
    const MacroTabData before = *t;
    // Pending edits go into the tab first; the profile is then read again, so that the plane is
    // added to the edited values and not to older ones.
    store();
    MacroProfData data;
    if (!currentProfData(data)) return;
    data.planeName = planeName;
    data.planeId = planeId;
    const auto* member = itemAs<ui::ComboBox>(kMember);
    int index = -1;
    if (member && member->curSel() >= 1 && memberIds_.isValid(member->curSel() - 1) &&
        t->getProfDataIndx(memberIds_[member->curSel() - 1], index)) {
        // For a single member only the two plane fields are replaced. The group branch passes the
        // merged profile with the new plane in it.
        t->profiles[index].planeName = planeName;
        t->profiles[index].planeId = planeId;
    } else {
        t->setMergedPropsOfGroup(Kry_String(itemText(kGroup)), data);
    }
    o->liveUpdate(this, t->moduleName, before, *t);
}

void DlgMacroProfPage::runAdvanced() { runAdvancedFor(Kry_String(), false); }

// A start request of the macro takes precedence over `group`: its tab name is used if it is not
// empty. With both empty the dialog works on the page's current selection.
void DlgMacroProfPage::runAdvancedFor(const Kry_String& group, bool groupButton) {
    MacroPageOwner* o = owner();
    if (!o || !tab()) return;
    MacroData& macro = o->macroData();
    const Kry_String start = macro.openAdvancedAtStart ? macro.startTab : Kry_String();
    // A group button's group is fixed; the page's own button fixes it when
    // an object was handed over.
    const ui::WindowHandle self = handle();
    RunProfileAdvancedDlg(*this, start.isEmpty() ? group : start, groupButton, groupButton || hasHandedOverId_);
    // The dialog ran a modal loop, in which the macro dialog may have closed.
    if (!self.isWindow()) return;
    // The start request is used once.
    macro.openAdvancedAtStart = false;
    // setAdvancedProfile changes the tab without refilling this page's controls, so they are
    // brought up to date here.
    refresh();
    // The handed-over object is erased once the dialog is done with it; clearing the flag keeps a
    // second run from erasing it again.
    if (hasHandedOverId_) {
        EraseObject(handedOverId_);
        hasHandedOverId_ = false;
    }
}

// The reading half of the advanced dialog's link to the page: an empty group means the current
// selection, including a single member, while a named group gives its merged data.
bool DlgMacroProfPage::advancedProfile(const Kry_String& group, MacroProfData& data) const {
    MacroTabData* t = tab();
    if (!t) return false;
    return group.isEmpty() ? currentProfData(data) : t->getMergedPropsOfGroup(group, data);
}

// The writing half, with the same meaning of an empty group. The page's own edits are stored first
// so that the dialog's data is written last and wins over what the controls still show. Returns
// false without a live update when there is no tab or owner or the group does not take the data.
bool DlgMacroProfPage::setAdvancedProfile(const Kry_String& group, const MacroProfData& data) {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o) return false;
    const MacroTabData before = *t;
    const bool was = initialised;
    initialised = false;
    store();
    initialised = was;
    bool stored = false;
    const auto* member = itemAs<ui::ComboBox>(kMember);
    int index = -1;
    if (group.isEmpty() && member && member->curSel() >= 1 && memberIds_.isValid(member->curSel() - 1) &&
        t->getProfDataIndx(memberIds_[member->curSel() - 1], index)) {
        MacroProfData one = data;
        // The entry keeps its own group, object and control numbers; only the placement comes from
        // the dialog. Otherwise the profile could no longer be found by its object, or its
        // template controls by their numbers.
        one.group = t->profiles[index].group;
        one.memberId = t->profiles[index].memberId;
        one.ctrls = t->profiles[index].ctrls;
        t->profiles[index] = one;
        stored = true;
    } else {
        stored = t->setMergedPropsOfGroup(group.isEmpty() ? Kry_String(itemText(kGroup)) : group, data);
    }
    if (!stored) return false;
    o->liveUpdate(this, t->moduleName, before, *t);
    return true;
}

void DlgMacroProfPage::editSegments() {
    MacroTabData* t = tab();
    MacroPageOwner* o = owner();
    if (!t || !o) return;
    // The dialog edits a copy, so leaving it without OK changes nothing in the tab.
    AcArray<MacroProfSegmentedData> segments = t->segmentedProfiles;
    if (!RunSegmentedProfilesDlg(*this, segments)) return;
    const MacroTabData before = *t;
    t->segmentedProfiles = segments;
    o->liveUpdate(this, t->moduleName, before, *t);
}

// The base page handles the new size first, then the fixed controls follow by the rules set in
// initFixed.
void DlgMacroProfPage::onSize(ui::Size size) {
    DlgMacroPage::onSize(size);
    resizer_.resize();
}
