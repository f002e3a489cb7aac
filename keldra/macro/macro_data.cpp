/*
 * Holds the working side of the macro records that dialogs edit: lookups, group-wide merging of
 * profile values, comparison of two records and exchange with property files. Records are
 * flattened to ordered lists of key and text, and the differences methods compare those lists or
 * single fields, first within a tab and then across the whole macro. Property files go through one
 * list of slots pointing into the tabs, shared by reading and writing. Control ids live beside the
 * values but are left out of comparisons and files. A process-wide list of plain pointers makes a
 * dialog's record reachable by object id while it is attached.
 */
#include "keldra/macro/macro_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "keldra/kry_files.h"
#include "platform/cad/drawing.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/macro/live_macros.h"
#include "keldra/macro/macro_ops.h"

namespace {

bool sameName(const Kry_String& a, const Kry_String& b) { return a.equal(b, false); }

// Linear search that stops at the first match, so among duplicates the lowest position wins.
// `index` is written on either outcome, -1 meaning a miss.
template <class T, class Key>
bool findBy(const AcArray<T>& items, int& index, Key matches) {
    for (int i = 0; i < items.length(); ++i)
        if (matches(items[i])) {
            index = i;
            return true;
        }
    index = -1;
    return false;
}

// The three lists are parallel and must grow together. The differences methods add through here,
// so position i in each list describes the same change.
void addChange(Kry_StringArray& names, AcArray<int>& changedA, AcArray<int>& changedB, const Kry_String& name,
               int kind, int index) {
    names.append(name);
    changedA.append(kind);
    changedB.append(index);
}

// Profile values without the control slots, which are no values.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Leaves out `ctrls`, so binding a profile to other controls is no change of value; operator==
// adds them back. Displacements go through sameDouble because NaN, which getMergedPropsOfGroup
// uses for differing values, is unequal to itself.
bool sameProfile(const MacroProfData& a, const MacroProfData& b) {
    return a.group == b.group && a.memberId == b.memberId && a.section == b.section &&
           a.offsetType == b.offsetType && a.rotation == b.rotation && a.planeName == b.planeName &&
           a.planeId == b.planeId && sameDouble(a.xDisplacement, b.xDisplacement) &&
           sameDouble(a.yDisplacement, b.yDisplacement) && a.onSegment == b.onSegment &&
           a.segmentNumber == b.segmentNumber && a.pickedPoint == b.pickedPoint && sameDouble(a.pickedX, b.pickedX) &&
           sameDouble(a.pickedY, b.pickedY) && a.extraOption == b.extraOption && a.morph == b.morph &&
           a.secondSection == b.secondSection && a.morphValue1 == b.morphValue1 && a.morphValue2 == b.morphValue2 &&
           a.morphKind == b.morphKind;
}

// The shortest text that reads back as the same double.
std::string exactText(double value) {
    // The longest shortest-form double takes 24 characters, for example
    // "-2.2250738585072014e-308". to_chars writes no terminating zero, so the string is built from
    // the end pointer it returns.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

int MacroPatternProps::getCount() const {
    const std::string& text = count.str();
    // Digits only: "+3", " 3" or "3.0" are formulas or typing errors, and a
    // long run of digits must not overflow.
    if (text.empty() || text.size() > 4) return -1;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    // One to four digits get here, so stoi cannot fail or overflow. "007" gives 7, while "0" and
    // anything above kMaxCount give -1.
    const int n = std::stoi(text);
    return n >= 1 && n <= kMaxCount ? n : -1;
}

// Carries neither the pattern's own `value` nor its own `count`, which is why
// MacroTabData::differences compares those two separately. Directions and options are numbered
// from 1 in the keys, so directions[0] of pattern "Row" gives "Row.dir1.kind" and so on.
std::vector<std::pair<std::string, std::string>> MacroPatternProps::layoutValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string n = name.str();
    out.emplace_back(n + ".layout", std::to_string(layout));
    for (size_t d = 0; d < directions.size(); ++d) {
        const MacroPatternDirection& dir = directions[d];
        const std::string k = n + ".dir" + std::to_string(d + 1) + ".";
        out.emplace_back(k + "kind", std::to_string(dir.kind));
        out.emplace_back(k + "countOn", std::to_string(dir.countOn));
        out.emplace_back(k + "count", dir.count.str());
        // The distances share one text joined by ";", so adding a distance changes a value and
        // leaves the number of keys alone.
        out.emplace_back(k + "distances", arrToStr(dir.distances, ';').str());
        out.emplace_back(k + "value2", dir.value2.str());
        out.emplace_back(k + "option", dir.option ? "1" : "0");
    }
    for (size_t i = 0; i < options.size(); ++i) out.emplace_back(n + ".option" + std::to_string(i + 1), std::to_string(options[i]));
    return out;
}

// The flags are fitted to the names: missing ones read as false and surplus ones are dropped.
// Three names with the single stored flag true give true, false, false.
void MacroBoltData::getHoleColumns(std::vector<bool>& flags, Kry_StringArray& names) const {
    names = holeColumnNames;
    flags.assign(static_cast<size_t>(names.length()), false);
    for (size_t i = 0; i < flags.size() && i < holeColumnFlags.size(); ++i) flags[i] = holeColumnFlags[i];
}

bool MacroBoltData::setHoleColumns(const std::vector<bool>& flags, const Kry_StringArray& names) {
    // Tested before anything is stored, so a refused call leaves both lists as they were.
    if (flags.size() != static_cast<size_t>(names.length())) return false;
    holeColumnFlags = flags;
    holeColumnNames = names;
    return true;
}

// The order of this list matters as much as its keys. MacroTabData::differences compares two such
// lists by position and reports that position as the change's index, so inserting or moving an
// entry here renumbers the bolt changes that follow it.
std::vector<std::pair<std::string, std::string>> MacroBoltData::drawingValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < kFieldCount; ++i) out.emplace_back("bolt." + std::to_string(i + 1), fields[static_cast<size_t>(i)].str());
    auto number = [&](const char* key, int value) { out.emplace_back(std::string("bolt.") + key, std::to_string(value)); };
    out.emplace_back("bolt.holeTolerance", holeTolerance.str());
    out.emplace_back("bolt.penetrationLength", penetrationLength.str());
    out.emplace_back("bolt.addedLength", addedLength.str());
    number("inWorkshop", inWorkshop);
    number("countersunk", countersunk);
    number("flipOrientation", flipOrientation);
    number("tapped", tapped);
    number("nut1", nut1);
    number("nut2", nut2);
    number("washer1", washer1);
    number("washer2", washer2);
    number("washers", washers);
    number("option", option);
    for (int i = 0; i < slottedHoles.length(); ++i) {
        const MacroSlottedHole& h = slottedHoles[i];
        const std::string k = "bolt.slot" + std::to_string(i + 1) + ".";
        out.emplace_back(k + "active", std::to_string(h.active));
        out.emplace_back(k + "kind", std::to_string(h.kind));
        out.emplace_back(k + "value", h.value.str());
        out.emplace_back(k + "length", h.length.str());
        out.emplace_back(k + "radius", h.radius.str());
        out.emplace_back(k + "angle", h.angle.str());
    }
    std::string columns;
    std::vector<bool> flags;
    Kry_StringArray names;
    getHoleColumns(flags, names);
    // All hole columns share one value, each name marked with its state: A on and B off give
    // "+A;-B". getHoleColumns has already brought the flags to the length of the names, which
    // keeps the index in range.
    for (int i = 0; i < names.length(); ++i)
        columns += (i ? ";" : "") + std::string(flags[static_cast<size_t>(i)] ? "+" : "-") + names[i].str();
    out.emplace_back("bolt.holeColumns", columns);
    return out;
}

// Looks for the entry's own number, not its position; setEntryAction, by contrast, takes a
// position counted from 1.
bool DynArrayData::getEntry(int number, int& index) const {
    return findBy(entries, index, [number](const DynArrayEntry& e) { return e.number == number; });
}

void DynArrayData::getEntryColumns(std::vector<int>& actions, std::vector<bool>& flags, Kry_StringArray& names) const {
    actions.clear();
    flags.clear();
    names.removeAll();
    for (const auto& e : entries) {
        actions.push_back(e.action);
        flags.push_back(e.flag);
        names.append(e.name);
    }
}

bool DynArrayData::setEntryColumns(const std::vector<int>& actions, const std::vector<bool>& flags,
                                   const Kry_StringArray& names) {
    const auto n = static_cast<size_t>(entries.length());
    // All three lengths are tested before the first write, so the entries are changed together or
    // not at all. Their numbers, values and control ids are not touched.
    if (actions.size() != n || flags.size() != n || static_cast<size_t>(names.length()) != n) return false;
    for (int i = 0; i < entries.length(); ++i) {
        entries[i].action = actions[static_cast<size_t>(i)];
        entries[i].flag = flags[static_cast<size_t>(i)];
        entries[i].name = names[i];
    }
    return true;
}

bool DynArrayData::setEntryAction(int row, int action) {
    // Rows count from 1: row 1 changes entries[0], and row 0 or a row past the end changes
    // nothing.
    if (row < 1 || row > entries.length()) return false;
    entries[row - 1].action = action;
    return true;
}

bool DynArrayData::getValidDimNames(const AcArray<AcDbObjectId>& objectIds, const Kry_String& moduleName, int kind,
                                    bool first, bool second, bool third, Kry_StringArray& names) const {
    names.removeAll();
    if (!first && !second && !third) return false;
    // A dimension that can drive an array is a number of the module that
    // every instance has; a path array (kind 3) is driven by its first
    // dimension only.
    if (kind == 3 && !first) return true;
    const std::string prefix = moduleName.str() + ".";
    bool firstInstance = true;
    for (const auto& id : objectIds) {
        const auto* object = cad::drawing().find(id);
        // An id that the drawing does not hold is passed over and has no say in which names are
        // common to the instances.
        if (!object) continue;
        Kry_StringArray mine;
        for (const auto& [key, value] : object->properties) {
            if (key.compare(0, prefix.size(), prefix) != 0) continue;
            const Kry_String dim(key.substr(prefix.size()));
            double number = 0;
            // A further "." or "#" marks a part of a pattern or array rather than a plain
            // dimension. For module "Frame", the key "Frame.Width" with value "120" gives "Width",
            // while "Frame.Row.count" and "Frame.Bay#2.flag" are dropped.
            if (dim.find('.') < 0 && dim.find('#') < 0 && Kry_String(value).toDouble(number)) mine.append(dim);
        }
        // The first instance found seeds the list and each later one strikes out what it lacks: A,
        // B, C followed by a, C leaves A, C. A flag is used rather than a test for an empty list,
        // because a first instance without numbers must keep the result empty. The loop runs
        // backwards so that removeAt does not shift names still to be tested.
        if (firstInstance) names = mine;
        else
            for (int i = names.length() - 1; i >= 0; --i)
                if (!mine.contains(names[i], false)) names.removeAt(i);
        firstInstance = false;
    }
    return true;
}

// The values of the entries are missing here on purpose of the comparison:
// MacroTabData::differences reports them one by one as kChangeArrayEntry, and everything listed
// here together as one kChangeArray. Entry keys use the entry's number, so number 3 of array "Bay"
// gives "Bay#3.action".
std::vector<std::pair<std::string, std::string>> DynArrayData::drawingValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string n = name.str();
    for (int i = 0; i < kValueCount; ++i) out.emplace_back(n + "." + std::to_string(i + 1), values[static_cast<size_t>(i)].str());
    out.emplace_back(n + ".kind", std::to_string(layout));
    out.emplace_back(n + ".module", module.str());
    out.emplace_back(n + ".kindOneValue", kindOneValue.str());
    for (size_t i = 0; i < dimNames.size(); ++i) out.emplace_back(n + ".dim" + std::to_string(i + 1), dimNames[i].str());
    out.emplace_back(n + ".option", std::to_string(option));
    for (const auto& e : entries) {
        const std::string k = n + "#" + std::to_string(e.number) + ".";
        out.emplace_back(k + "action", std::to_string(e.action));
        out.emplace_back(k + "flag", e.flag ? "1" : "0");
        out.emplace_back(k + "name", e.name.str());
    }
    return out;
}

bool operator==(const MacroProfData& a, const MacroProfData& b) { return sameProfile(a, b) && a.ctrls == b.ctrls; }

std::vector<std::pair<std::string, std::string>> MacroProfData::drawingValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("section", section.str());
    out.emplace_back("offset", std::to_string(offsetType));
    out.emplace_back("rotation", rotation.str());
    out.emplace_back("plane", planeName.str());
    out.emplace_back("planeId", planeId.isNull() ? "" : "#" + std::to_string(planeId.asOldId()));
    // std::to_string would keep six decimals and turn 0.1234567 into "0.123457", hiding small
    // moves; exactText loses nothing.
    out.emplace_back("x", exactText(xDisplacement));
    out.emplace_back("y", exactText(yDisplacement));
    out.emplace_back("onSegment", onSegment ? "1" : "0");
    out.emplace_back("segment", std::to_string(segmentNumber));
    out.emplace_back("picked", pickedPoint ? exactText(pickedX) + "," + exactText(pickedY) : "");
    out.emplace_back("option", std::to_string(extraOption));
    // A profile that is not morphed gets no morph keys at all, rather than empty ones, so the
    // length of the list depends on `morph`.
    if (morph != 0) {
        out.emplace_back("secondSection", secondSection.str());
        out.emplace_back("morph1", morphValue1.str());
        out.emplace_back("morph2", morphValue2.str());
        out.emplace_back("morphKind", std::to_string(morphKind));
    }
    return out;
}

int MacroProfData::getDlgOffsetType() const {
    // A custom offset is shown on the custom entry, after the named ones.
    if (offsetType == kMixedOffset) return -1;
    return getOffsetTypePosition(offsetType);
}

// ---------------------------------------------------------------------------
// MacroTabData
// ---------------------------------------------------------------------------

void MacroTabData::removeAllDlgReferences() {
    // Zero stands for "not bound". The button lookups refuse id 0 and advBtnForEveryGroup asks for
    // an id above 0, so after this call neither finds a control until the dialog binds new ones.
    for (auto& cell : cells) cell.ctrlId = 0;
    for (auto& pattern : patterns) pattern.valueCtrl = pattern.countCtrl = pattern.buttonCtrl = 0;
    bolt.fieldCtrls.fill(0);
    bolt.advancedCtrl = 0;
    drawingCtrl = 0;
    for (auto& array : arrays) {
        array.valueCtrls.fill(0);
        array.advancedCtrl = 0;
        for (auto& entry : array.entries) entry.ctrlId = 0;
    }
    for (auto& cut : cuts) cut.ctrlId = 0;
    for (auto& profile : profiles) profile.ctrls.fill(0);
}

bool MacroTabData::findCell(const Kry_String& label, int& index) const {
    return findBy(cells, index, [&](const MacroCell& c) { return sameName(c.label, label); });
}
bool MacroTabData::findPattern(const Kry_String& name, int& index) const {
    return findBy(patterns, index, [&](const MacroPatternProps& p) { return sameName(p.name, name); });
}
bool MacroTabData::findPatternWithBtnId(int buttonCtrl, int& index) const {
    // Without the test for 0, any pattern not bound to a control would match. In that case the
    // search is skipped and `index` keeps the caller's value, so the result must be checked before
    // `index` is used.
    return buttonCtrl != 0 &&
           findBy(patterns, index, [&](const MacroPatternProps& p) { return p.buttonCtrl == buttonCtrl; });
}
bool MacroTabData::findArray(const Kry_String& name, int& index) const {
    return findBy(arrays, index, [&](const DynArrayData& a) { return sameName(a.name, name); });
}
bool MacroTabData::findArrayWithBtnId(int advancedCtrl, int& index) const {
    // Id 0 is refused before the search here too, again leaving `index` unwritten, since unbound
    // arrays carry 0.
    return advancedCtrl != 0 &&
           findBy(arrays, index, [&](const DynArrayData& a) { return a.advancedCtrl == advancedCtrl; });
}
bool MacroTabData::findCut(const Kry_String& name, int& index) const {
    return findBy(cuts, index, [&](const MacroCutData& c) { return sameName(c.name, name); });
}

bool MacroTabData::hasBtnFlexFix(const Kry_String& button) const {
    for (const auto& group : flexFixGroups)
        for (const auto& b : group.buttons)
            if (sameName(b.name, button)) return true;
    return false;
}

bool MacroTabData::findFlexFixGroup(const Kry_String& group, int& index) const {
    return findBy(flexFixGroups, index, [&](const MacroFlexFixGroup& g) { return sameName(g.name, group); });
}

// True only when the stored state really changed. An unknown group, an unknown button and a click
// that repeats the present state all give false, and the other buttons of the group keep their
// state.
bool MacroTabData::flexFixBtnClicked(const Kry_String& group, const Kry_String& button, bool fixed) {
    int g = -1;
    if (!findFlexFixGroup(group, g)) return false;
    for (auto& b : flexFixGroups[g].buttons)
        if (sameName(b.name, button)) {
            if (b.fixed == fixed) return false;
            b.fixed = fixed;
            return true;
        }
    return false;
}

// `start` lets a caller walk a group by passing the last hit plus one. A negative start counts as
// 0, and one past the end gives false with `index` -1.
bool MacroTabData::findProfDataWithGroup(const Kry_String& group, int start, int& index) const {
    for (int i = std::max(0, start); i < profiles.length(); ++i)
        if (sameName(profiles[i].group, group)) {
            index = i;
            return true;
        }
    index = -1;
    return false;
}

// Groups come in order of first appearance. Names that differ only in letter case are one group,
// listed in the spelling met first.
void MacroTabData::getProfGroups(Kry_StringArray& groups) const {
    groups.removeAll();
    for (const auto& p : profiles)
        if (!groups.contains(p.group, false)) groups.append(p.group);
}

void MacroTabData::getProfIdsOfGroup(const Kry_String& group, AcArray<AcDbObjectId>& ids) const {
    ids.removeAll();
    for (const auto& p : profiles)
        if (sameName(p.group, group)) ids.append(p.memberId);
}

bool MacroTabData::getProfDataIndx(AcDbObjectId memberId, int& index) const {
    return findBy(profiles, index, [&](const MacroProfData& p) { return p.memberId == memberId; });
}

bool MacroTabData::getMergedPropsOfGroup(const Kry_String& group, MacroProfData& merged) const {
    int first = -1;
    if (!findProfDataWithGroup(group, 0, first)) return false;
    // The first profile is the starting value and the later ones can only turn a field into its
    // marker for "differs". Fields without such a marker, among them the control ids, stay those
    // of the first profile.
    merged = profiles[first];
    // This text is the marker for differing strings. setMergedPropsOfGroup fetches the same one to
    // recognise it, so both methods must use the same number.
    const Kry_String mixed = dialString(695);
    // `i` is both the start and the result: the search moves it to the next member of the group
    // and ++i steps past that. A miss sets it to -1 and ends the loop.
    for (int i = first + 1; findProfDataWithGroup(group, i, i); ++i) {
        const MacroProfData& p = profiles[i];
        if (p.section != merged.section) merged.section = mixed;
        if (p.offsetType != merged.offsetType) merged.offsetType = MacroProfData::kMixedOffset;
        if (p.rotation != merged.rotation) merged.rotation = mixed;
        // Name and id describe one plane, so a difference in either marks the name and clears the
        // id; otherwise the id of one profile would stand beside the text for "differs".
        if (p.planeName != merged.planeName || p.planeId != merged.planeId) {
            merged.planeName = mixed;
            merged.planeId = AcDbObjectId();
        }
        // NaN marks differing numbers because every ordinary number could be a real displacement.
        // Values 5, 5, 8 give NaN, and it then stays, as sameDouble finds no number equal to NaN.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (!sameDouble(p.xDisplacement, merged.xDisplacement)) merged.xDisplacement = nan;
        if (!sameDouble(p.yDisplacement, merged.yDisplacement)) merged.yDisplacement = nan;
        if (p.segmentNumber != merged.segmentNumber) merged.segmentNumber = -1;
        if (p.extraOption != merged.extraOption) merged.extraOption = 2;
        if (p.secondSection != merged.secondSection) merged.secondSection = mixed;
        if (p.morphValue1 != merged.morphValue1) merged.morphValue1 = mixed;
        if (p.morphValue2 != merged.morphValue2) merged.morphValue2 = mixed;
        if (p.morphKind != merged.morphKind) merged.morphKind = -1;
        // A group is shown morphed when any of its profiles is.
        if (p.morph != 0) merged.morph = p.morph;
    }
    // The merged record stands for a whole group, so it must not carry the id of the one profile
    // it was copied from.
    merged.memberId = AcDbObjectId();
    return true;
}

// Counterpart of getMergedPropsOfGroup: a field still holding its marker is skipped. If rotations
// "0" and "90" were merged and only the section was edited, both profiles get the new section and
// keep their own rotation. False means that no profile belongs to the group.
bool MacroTabData::setMergedPropsOfGroup(const Kry_String& group, const MacroProfData& merged) {
    const Kry_String mixed = dialString(695);
    bool any = false;
    for (auto& p : profiles) {
        if (!sameName(p.group, group)) continue;
        any = true;
        if (merged.section != mixed) p.section = merged.section;
        if (merged.offsetType != MacroProfData::kMixedOffset) p.offsetType = merged.offsetType;
        if (merged.rotation != mixed) p.rotation = merged.rotation;
        // The name alone decides for both plane fields, since the merge clears the id whenever it
        // marks the name.
        if (merged.planeName != mixed) {
            p.planeName = merged.planeName;
            p.planeId = merged.planeId;
        }
        // Values that differ within the group stay each profile's own.
        if (!std::isnan(merged.xDisplacement)) p.xDisplacement = merged.xDisplacement;
        if (!std::isnan(merged.yDisplacement)) p.yDisplacement = merged.yDisplacement;
        if (merged.segmentNumber >= 0) p.segmentNumber = merged.segmentNumber;
        // The merge uses 2 for differing options, so only 0 and 1 are values to hand out.
        if (merged.extraOption == 0 || merged.extraOption == 1) p.extraOption = merged.extraOption;
        if (merged.secondSection != mixed) p.secondSection = merged.secondSection;
        if (merged.morphValue1 != mixed) p.morphValue1 = merged.morphValue1;
        if (merged.morphValue2 != mixed) p.morphValue2 = merged.morphValue2;
        if (merged.morphKind >= 0) p.morphKind = merged.morphKind;
        p.onSegment = merged.onSegment;
        // Point and flag travel together. When the merged record has no picked point, each profile
        // keeps whatever point it had.
        if (merged.pickedPoint) {
            p.pickedPoint = true;
            p.pickedX = merged.pickedX;
            p.pickedY = merged.pickedY;
        }
    }
    return any;
}

// One bound profile is enough for its group, but each group needs one. Without profiles the answer
// is false, not vacuously true.
bool MacroTabData::advBtnForEveryGroup() const {
    Kry_StringArray groups;
    getProfGroups(groups);
    if (groups.isEmpty()) return false;
    for (const auto& group : groups) {
        bool bound = false;
        for (const auto& p : profiles)
            if (sameName(p.group, group) && p.ctrls[MacroProfData::kAdvancedSlot] > 0) bound = true;
        if (!bound) return false;
    }
    return true;
}

// This record is the earlier state and `other` the later one, whose names are reported. changedA
// receives the kind of change and changedB the position, whose meaning depends on that kind.
void MacroTabData::differences(const MacroTabData& other, Kry_StringArray& names, AcArray<int>& changedA,
                               AcArray<int>& changedB) const {
    names.removeAll();
    changedA.removeAll();
    changedB.removeAll();
    // Records are compared position by position: a page never adds or
    // removes values, it only changes them.
    for (int i = 0; i < std::min(cells.length(), other.cells.length()); ++i)
        if (cells[i].value != other.cells[i].value)
            addChange(names, changedA, changedB, other.cells[i].label, kChangeCell, i);
    for (int i = 0; i < std::min(patterns.length(), other.patterns.length()); ++i)
        if (patterns[i].value != other.patterns[i].value || patterns[i].count != other.patterns[i].count ||
            patterns[i].layoutValues() != other.patterns[i].layoutValues())
            addChange(names, changedA, changedB, other.patterns[i].name, kChangePattern, i);
    // Bolt values position by position: the dialogs never add slotted holes
    // or hole columns, and whatever another count brings is new.
    const auto boltBefore = bolt.drawingValues();
    const auto boltAfter = other.bolt.drawingValues();
    // A position that only the later list has counts as changed. Positions that only the earlier
    // list has are not reported, because the loop runs over the later one.
    for (size_t i = 0; i < boltAfter.size(); ++i)
        if (i >= boltBefore.size() || boltBefore[i] != boltAfter[i])
            addChange(names, changedA, changedB, Kry_String(boltAfter[i].first), kChangeBolt, static_cast<int>(i));
    for (int a = 0; a < std::min(arrays.length(), other.arrays.length()); ++a) {
        const DynArrayData& x = arrays[a];
        const DynArrayData& y = other.arrays[a];
        if (x.drawingValues() != y.drawingValues()) addChange(names, changedA, changedB, y.name, kChangeArray, a);
        // Array and entry are packed into one index, both from 0: entry 5 of array 2 gives 2005.
        // The two can be told apart only while an array has fewer than 1000 entries. The reported
        // name uses the entry's number instead of its position.
        for (int e = 0; e < std::min(x.entries.length(), y.entries.length()); ++e)
            if (x.entries[e].value != y.entries[e].value)
                addChange(names, changedA, changedB, y.name + "#" + Kry_String(y.entries[e].number),
                          kChangeArrayEntry, a * 1000 + e);
    }
    for (int i = 0; i < std::min(cuts.length(), other.cuts.length()); ++i)
        if (cuts[i].type != other.cuts[i].type) addChange(names, changedA, changedB, other.cuts[i].name, kChangeCut, i);
    // Buttons are packed in the same way, so button 3 of group 1 gives 1003, again with a limit of
    // 1000 buttons a group.
    for (int g = 0; g < std::min(flexFixGroups.length(), other.flexFixGroups.length()); ++g) {
        const auto& x = flexFixGroups[g].buttons;
        const auto& y = other.flexFixGroups[g].buttons;
        for (int b = 0; b < std::min(x.length(), y.length()); ++b)
            if (x[b].fixed != y[b].fixed)
                addChange(names, changedA, changedB, other.flexFixGroups[g].name + "." + y[b].name, kChangeFlexFix,
                          g * 1000 + b);
    }
    // A group name can cover several profiles, so the position, counted from 1, is added: index 2
    // in group "Posts" is reported as "Posts.3".
    for (int i = 0; i < std::min(profiles.length(), other.profiles.length()); ++i)
        if (!sameProfile(profiles[i], other.profiles[i]))
            addChange(names, changedA, changedB, other.profiles[i].group + "." + Kry_String(i + 1), kChangeProfile, i);
    if (drawingName != other.drawingName) addChange(names, changedA, changedB, "drawing", kChangeDrawing, 0);
    if (segmentedProfiles != other.segmentedProfiles)
        addChange(names, changedA, changedB, "segments", kChangeSegments, 0);
}

// ---------------------------------------------------------------------------
// MacroData
// ---------------------------------------------------------------------------

int MacroData::findTab(const Kry_String& name) const {
    for (int i = 0; i < tabs.length(); ++i)
        if (tabs[i].caption == name || tabs[i].moduleName == name) return i;
    return -1;
}

// Decides which tabs take part in property files; setFromPropList and writeToFile both obey this
// list. A tab of kind 2 is left out, and so is one that has only cuts, bolt values or flex/fix
// buttons.
bool MacroData::propListAllowed(Kry_StringArray& list) const {
    list.removeAll();
    if (macroName.isEmpty()) return false;
    for (const auto& tab : tabs)
        if (tab.kind != 2 && (!tab.cells.isEmpty() || !tab.patterns.isEmpty() || !tab.arrays.isEmpty()))
            list.append(tab.moduleName);
    return !list.isEmpty();
}

bool MacroData::getPropFiles(Kry_String& folder, Kry_String& extension, Kry_StringArray& altNames,
                             Kry_StringArray& names) const {
    altNames.removeAll();
    names.removeAll();
    // Only a missing macro name fails, and then `folder` and `extension` are not written. A folder
    // in which no file is found still gives true, with both lists empty.
    if (macroName.isEmpty()) return false;
    folder = gSettings.libDir() + "Macro Properties\\" + macroName + "\\";
    extension = ".kpr";
    Kry_StringArray paths;
    ObjectExportFindFiles(folder, "*.kpr", paths);
    for (const auto& path : paths) {
        const Kry_String name = removeExtension(getFileName(path));
        names.append(name);
        altNames.append(name);
    }
    return true;
}

namespace {

// The property-file keys of one tab with their texts; readFromFile and
// writeToFile share it so that a file written can always be read back.
struct PropSlot {
    Kry_String key;
    Kry_String* text = nullptr;  // string values
    int* number = nullptr;       // cut types
    bool* flag = nullptr;        // flex/fix buttons
    bool readOnly = false;
};

// The slots point into `tab`, so they hold only as long as the tab lives and its lists are not
// resized. Each slot sets exactly one of the three pointers, which tells the reader and the writer
// the type. For module "Frame", pattern "Row" gives "Frame|Row" and "Frame|Row.count", and entry 3
// of array "Bay" gives "Frame|Bay#3". Changing a key here makes files already saved under the old
// key count it as unknown.
std::vector<PropSlot> propSlots(MacroTabData& tab) {
    std::vector<PropSlot> slots;
    const Kry_String prefix = tab.moduleName + "|";
    for (auto& c : tab.cells) slots.push_back({prefix + c.label, &c.value, nullptr, nullptr, c.readOnly});
    for (auto& p : tab.patterns) {
        slots.push_back({prefix + p.name, &p.value});
        slots.push_back({prefix + p.name + ".count", &p.count});
    }
    // Bolt fields take part only for a tab of kind 1; elsewhere a file's bolt keys count as
    // unknown.
    if (tab.kind == 1)
        for (int i = 0; i < MacroBoltData::kFieldCount; ++i)
            slots.push_back({prefix + "bolt." + Kry_String(i + 1), &tab.bolt.fields[static_cast<size_t>(i)]});
    for (auto& a : tab.arrays) {
        for (int i = 0; i < DynArrayData::kValueCount; ++i)
            slots.push_back({prefix + a.name + "." + Kry_String(i + 1), &a.values[static_cast<size_t>(i)]});
        for (auto& e : a.entries) slots.push_back({prefix + a.name + "#" + Kry_String(e.number), &e.value});
    }
    for (auto& c : tab.cuts) slots.push_back({prefix + c.name, nullptr, &c.type});
    for (auto& g : tab.flexFixGroups)
        for (auto& b : g.buttons) slots.push_back({prefix + g.name + "." + b.name, nullptr, nullptr, &b.fixed});
    return slots;
}

}  // namespace

bool MacroData::readFromFile(const Kry_String& path, int& unknownCount) {
    unknownCount = 0;
    Kry_PropertiesList file;
    // Nothing has been changed yet when the file cannot be read, and the count is already 0.
    if (file.readFromFile(path) != Acad::eOk) return false;
    setFromPropList(file, unknownCount);
    return true;
}

void MacroData::setFromPropList(const Kry_PropertiesList& file, int& unknownCount) {
    unknownCount = 0;
    Kry_StringArray allowed;
    // The result can be ignored: with an empty list no slots are gathered, and each key of the
    // file is counted as unknown.
    propListAllowed(allowed);
    std::vector<PropSlot> slots;
    for (auto& tab : tabs)
        if (allowed.contains(tab.moduleName, false))
            for (auto& slot : propSlots(tab)) slots.push_back(slot);
    // The loop follows the file, not the slots, so a value the file does not mention keeps its
    // present setting.
    for (int i = 0; i < file.length(); ++i) {
        const Kry_String key = file.keyAt(i);
        auto it = std::find_if(slots.begin(), slots.end(), [&](const PropSlot& s) { return sameName(s.key, key); });
        if (it == slots.end()) {
            // Counts keys that match no slot. A read-only value does match one, so skipping it
            // further down does not raise the count.
            ++unknownCount;
            continue;
        }
        // A read-only value belongs to the macro, not to the file: it stays.
        if (it->readOnly) continue;
        if (it->text) {
            Kry_String value;
            if (file.getProperty(key, value) == Acad::eOk) *it->text = value;
        } else {
            int value = 0;
            // A value that cannot be read as a number leaves the cut type or button as it is.
            if (file.getProperty(key, value) != Acad::eOk) continue;
            if (it->number) *it->number = value;
            if (it->flag) *it->flag = value != 0;
        }
    }
}

bool MacroData::writeToFile(const Kry_String& path) const {
    Kry_StringArray allowed;
    if (!propListAllowed(allowed)) return false;
    // propSlots hands out writable pointers and so needs a tab that is not const. The copy
    // provides one and lets this method stay const.
    MacroData copy = *this;
    Kry_PropertiesList file;
    // The macro's own folder is made on its first save.
    ObjectExportCreateDirectory(getPath(path));
    for (auto& tab : copy.tabs) {
        if (!allowed.contains(tab.moduleName, false)) continue;
        // Read-only values are written too; setFromPropList recognises their keys on the way back
        // and passes over them.
        for (const auto& slot : propSlots(tab)) {
            if (slot.text) file.setProperty(slot.key, *slot.text);
            else if (slot.number) file.setProperty(slot.key, *slot.number);
            else if (slot.flag) file.setProperty(slot.key, *slot.flag ? 1 : 0);
        }
    }
    return file.writeToFile(path) == Acad::eOk;
}

void MacroData::differences(const MacroData& other, Kry_StringArray& names, AcArray<int>& changedA,
                            AcArray<int>& changedB) const {
    names.removeAll();
    changedA.removeAll();
    changedB.removeAll();
    for (int t = 0; t < tabs.length(); ++t) {
        // Tabs are paired by module name, so the two records may hold them in different order. A
        // tab without a partner is left out of the result.
        const int o = other.findTab(tabs[t].moduleName);
        if (o < 0) continue;
        Kry_StringArray tabNames;
        AcArray<int> a, b;
        tabs[t].differences(other.tabs[o], tabNames, a, b);
        for (int i = 0; i < a.length(); ++i) {
            // b[i] is a cell position only when the kind is kChangeCell, so the kind must be
            // tested before the cell is read. Whether the cell is read-only is taken from this
            // record, not from `other`.
            const bool readOnly = a[i] == kChangeCell && tabs[t].cells[b[i]].readOnly;
            // The tab's position in this record is packed on top of the index from the tab: array
            // entry 2005 in tab 1 gives kMacroTabStride + 2005. Dividing by the stride gives the
            // tab back only while the inner index stays below it.
            addChange(names, changedA, changedB, tabNames[i], readOnly ? kChangeReadOnly : a[i],
                      t * kMacroTabStride + b[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// Live records
// ---------------------------------------------------------------------------

namespace {
// Built on first use, so it exists however early a record is attached. The list does not own the
// records: each must stay at its address and be detached before it is destroyed.
std::vector<MacroData*>& liveMacros() {
    static std::vector<MacroData*> records;
    return records;
}
}  // namespace

void AttachLiveMacro(MacroData& macro) {
    auto& records = liveMacros();
    // A record already listed keeps its old place, so attaching it again does not make it the
    // latest for FindLiveMacro; detaching it first does.
    if (std::find(records.begin(), records.end(), &macro) == records.end()) records.push_back(&macro);
}

// A record that was never attached is simply not found, and the list stays as it is.
void DetachLiveMacro(MacroData& macro) { std::erase(liveMacros(), &macro); }

MacroData* FindLiveMacro(AcDbObjectId id) {
    auto& records = liveMacros();
    // Walking backwards makes the latest attached record win. objectIds is read at the time of the
    // search, so ids set after attaching count, and the length test keeps a record without
    // instances from being indexed.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)->objectIds.length() > 0 && (*it)->objectIds[0] == id) return *it;
    return nullptr;
}
