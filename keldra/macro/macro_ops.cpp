/*
 * Carries edits of a macro over to its placed instances in the drawing, and supplies the lists,
 * picks and checks used while editing one. Change lists go through changedValues, which turns them
 * into name and value pairs, and UpdateModule writes these as "<module>.<name>" properties on the
 * objects in macro.objectIds. UpdateAllFilterModified and SelectOtherMacros replace objectIds, so
 * they decide which instances a later update reaches. The clash functions share one static state,
 * while the bolt functions read the library files anew at each call. Operations leave their trace
 * through journalWrite.
 */
#include "keldra/macro/macro_ops.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/drawing.h"
#include "keldra/journal.h"
#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_settings.h"
#include "platform/cad/command_line.h"
#include "platform/files/files.h"

namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The "#12" form is also the instance key: UpdateAllFilterModified and SelectOtherMacros strip the
// "#" and read the number back, so a change of this format must be made there too.
std::string idText(AcDbObjectId id) { return "#" + std::to_string(id.asOldId()); }

// The shortest text that reads back as the same double.
std::string exactNumber(double value) {
    // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
    // so 32 always suffice and the error code needs no test. to_chars writes no terminating zero,
    // hence the string is built from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The drawing properties that one entry of the change lists stands for.
void changedValues(const MacroTabData& tab, int kind, int index, KeyValues& out) {
    // An index outside its list adds nothing instead of failing. UpdateModule sees only the
    // collected pairs, so a stale index goes unnoticed as long as another change yields a value.
    switch (kind) {
    case kChangeCell:
        if (tab.cells.isValid(index)) out.emplace_back(tab.cells[index].label.str(), tab.cells[index].value.str());
        break;
    case kChangePattern:
        if (tab.patterns.isValid(index)) {
            const auto& p = tab.patterns[index];
            out.emplace_back(p.name.str(), p.value.str());
            // A negative getCount() means that no ".count" property is written for the pattern;
            // its value and layout values are written all the same.
            if (p.getCount() >= 0) out.emplace_back(p.name.str() + ".count", p.count.str());
            for (auto& v : p.layoutValues()) out.push_back(std::move(v));
        }
        break;
    case kChangeBolt: {
        auto values = tab.bolt.drawingValues();
        // The index counts positions in drawingValues(), so the order of that list is part of the
        // meaning of a bolt change. The sign is tested before the cast, since a negative index
        // would become a huge size_t.
        if (index >= 0 && static_cast<size_t>(index) < values.size()) out.push_back(std::move(values[static_cast<size_t>(index)]));
        break;
    }
    case kChangeArray:
        if (tab.arrays.isValid(index))
            for (auto& v : tab.arrays[index].drawingValues()) out.push_back(std::move(v));
        break;
    case kChangeArrayEntry: {
        // Array and entry are packed into one number as array * 1000 + entry: 2003 is entry 3 of
        // array 2. This holds only while an array has at most 1000 entries.
        const int a = index / 1000, e = index % 1000;
        if (tab.arrays.isValid(a) && tab.arrays[a].entries.isValid(e)) {
            const auto& entry = tab.arrays[a].entries[e];
            // The property name uses the entry's own number, not its position in the list, so the
            // two may differ.
            out.emplace_back(tab.arrays[a].name.str() + "#" + std::to_string(entry.number), entry.value.str());
        }
        break;
    }
    case kChangeCut:
        if (tab.cuts.isValid(index)) out.emplace_back(tab.cuts[index].name.str(), std::to_string(tab.cuts[index].type));
        break;
    case kChangeFlexFix: {
        // Packed like the array entries, here group * 1000 + button: 1004 is button 4 of group 1,
        // written as "<group>.<button>" with "fix" or "flex".
        const int g = index / 1000, b = index % 1000;
        if (tab.flexFixGroups.isValid(g) && tab.flexFixGroups[g].buttons.isValid(b)) {
            const auto& button = tab.flexFixGroups[g].buttons[b];
            out.emplace_back(tab.flexFixGroups[g].name.str() + "." + button.name.str(), button.fixed ? "fix" : "flex");
        }
        break;
    }
    case kChangeProfile:
        if (tab.profiles.isValid(index)) {
            // Property names count profiles from 1 while the index counts from 0, so index 0
            // writes "profile.1.". The kChangeAllProfiles case builds the same names and must stay
            // in step with this one.
            const std::string key = "profile." + std::to_string(index + 1) + ".";
            for (auto& [name, value] : tab.profiles[index].drawingValues()) out.emplace_back(key + name, std::move(value));
        }
        break;
    case kChangeAllProfiles:
        for (int i = 0; i < tab.profiles.length(); ++i)
            for (auto& [name, value] : tab.profiles[i].drawingValues())
                out.emplace_back("profile." + std::to_string(i + 1) + "." + name, std::move(value));
        break;
    // This kind and kChangeSegments ignore the index, yet UpdateModule still takes one from
    // changedB for each of them; only kChangeAllProfiles goes without.
    case kChangeDrawing:
        out.emplace_back("drawing", tab.drawingName.str());
        break;
    case kChangeSegments:
        for (int i = 0; i < tab.segmentedProfiles.length(); ++i) {
            const MacroProfSegmentedData& s = tab.segmentedProfiles[i];
            const std::string k = "segments." + std::to_string(i + 1) + ".";
            std::string points;
            // Numbers and values are parallel lists; the loop stops at the shorter one, so a point
            // lacking its partner is left out. Points 1 and 2 at 0.5 and 1.25 give "1=0.5;2=1.25".
            for (int p = 0; p < s.pointNumbers.length() && p < s.pointValues.length(); ++p)
                points += (p ? ";" : "") + std::to_string(s.pointNumbers[p]) + "=" + exactNumber(s.pointValues[p]);
            out.emplace_back(k + "name", s.name.str());
            out.emplace_back(k + "clearance", exactNumber(s.clearance));
            out.emplace_back(k + "break", s.breakAtPoints ? "1" : "0");
            out.emplace_back(k + "points", points);
        }
        break;
    default:
        break;
    }
}

// `switched` tells "never set" apart from "set to off", which clashGetStatus needs to leave the
// caller's value alone. `dialogs` holds each dialog number once, however often it is announced.
struct ClashState {
    bool switched = false;
    bool on = false;
    std::set<int> dialogs;
};
// Built on the first call and kept until the program ends, so all dialogs see the same switch.
ClashState& clash() {
    static ClashState state;
    return state;
}

std::string idsText(const AcArray<AcDbObjectId>& ids) {
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : " ") + idText(id);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Updating instances
// ---------------------------------------------------------------------------

bool UpdateModule(const Kry_String& moduleName, MacroData& macro, const AcArray<int>& changedA,
                  const AcArray<int>& changedB) {
    // The tab is looked up by name and its current values are read below, so the edits must
    // already be in `macro` when this is called; the change lists say only which values to take.
    const int t = macro.findTab(moduleName);
    if (t < 0 || changedA.isEmpty()) return false;
    // Each change takes the next index of changedB, except the kinds that
    // stand for a whole part of the tab (they take none); both lists must
    // be used up together.
    KeyValues values;
    bool wholeKinds = false;
    int b = 0;
    for (int i = 0; i < changedA.length(); ++i) {
        if (changedA[i] == kChangeAllProfiles) {
            changedValues(macro.tabs[t], changedA[i], 0, values);
            wholeKinds = true;
            continue;
        }
        if (b >= changedB.length()) return false;
        changedValues(macro.tabs[t], changedA[i], changedB[b++], values);
    }
    // The checks end here, before the first setProperty, so a refused call leaves the drawing as
    // it was. Values are also empty when every index was out of range.
    if (b != changedB.length() || values.empty()) return false;
    bool any = false;
    for (const auto& id : macro.objectIds) {
        const cad::DrawingObject* object = cad::drawing().find(id);
        // objectIds may still name an object that is no longer in the drawing. It is passed over,
        // and the result is false only if none of them is found.
        if (!object) continue;
        any = true;
        std::string line;
        for (const auto& [name, value] : values) {
            const std::string key = moduleName.str() + "." + name;
            // A whole part names every value of it: only what differs from
            // the instance is written, so the journal shows what changed.
            if (wholeKinds) {
                // With kChangeAllProfiles in the list, the comparison covers every value of the
                // call, also those named by single changes. A property the instance lacks counts
                // as different and is written.
                auto it = object->properties.find(key);
                if (it != object->properties.end() && it->second == value) continue;
            }
            cad::drawing().setProperty(id, key, value);
            line += (line.empty() ? " " : ", ") + name + "=" + value;
        }
        if (!line.empty()) journalWrite("update module " + moduleName.str() + " " + idText(id) + ":" + line);
    }
    return any;
}

// Splits the combined lists by tab: changedB[i] / kMacroTabStride is the tab and the remainder is
// the index UpdateModule expects. Both lists must be of equal length, as they are read in pairs. A
// tab whose update fails does not stop the others; one success is enough for true.
bool setAllToMacro(MacroData& macro, const AcArray<int>& changedA, const AcArray<int>& changedB) {
    if (changedA.length() != changedB.length()) return false;
    bool any = false;
    for (int t = 0; t < macro.tabs.length(); ++t) {
        AcArray<int> a, b;
        for (int i = 0; i < changedA.length(); ++i)
            if (changedA[i] != kChangeReadOnly && changedB[i] / kMacroTabStride == t) {
                a.append(changedA[i]);
                b.append(changedB[i] % kMacroTabStride);
            }
        if (!a.isEmpty() && UpdateModule(macro.tabs[t].moduleName, macro, a, b)) any = true;
    }
    return any;
}

bool UpdateAllFilterModified(MacroData& macro, bool groupChanged) {
    AcArray<AcDbObjectId> ids;
    if (groupChanged) {
        // Guards the lookup below: without a valid group choice nothing is changed or journalled.
        if (!macro.groupKeys.isValid(macro.groupIndex)) return false;
        const std::string key = macro.groupKeys[macro.groupIndex].str();
        for (const auto& id : cad::drawing().ids()) {
            // The ids come from the drawing itself, so the result is used without a null test,
            // unlike the lookups of ids kept in `macro`.
            const auto* object = cad::drawing().find(id);
            auto it = object->properties.find("group");
            if (object->kind == "macro" && it != object->properties.end() && it->second == key) ids.append(id);
        }
        journalWrite("filter group " + key);
        // The instances of the new group become the instance choices.
        macro.instanceKeys.removeAll();
        macro.instanceNames.removeAll();
        for (const auto& id : ids) {
            macro.instanceKeys.append(Kry_String(idText(id)));
            macro.instanceNames.append(Kry_String("Instance " + idText(id)));
        }
        // The instance lists were rebuilt, so an old index could point at another instance or past
        // the end; the first one becomes the choice.
        macro.instanceIndex = 0;
    } else {
        if (!macro.instanceKeys.isValid(macro.instanceIndex)) return false;
        const Kry_String key = macro.instanceKeys[macro.instanceIndex];
        int64_t number = 0;
        // Undoes idText: "#12" becomes "12" and then the number 12. A key that is no number leaves
        // 0 and is then looked up like any other id.
        Kry_String digits = key.startsWith("#") ? key.mid(1) : key;
        int value = 0;
        if (digits.toInt(value)) number = value;
        const AcDbObjectId id = AcDbObjectId::fromOldId(number);
        if (cad::drawing().contains(id)) ids.append(id);
        journalWrite("filter instance " + key.str());
    }
    // Tested before objectIds is assigned, so a choice without instances keeps the former set, and
    // ids[0] below is sure to exist.
    if (ids.isEmpty()) return false;
    macro.objectIds = ids;
    // The tabs show the values of the first chosen instance.
    const auto* first = cad::drawing().find(ids[0]);
    for (auto& tab : macro.tabs)
        for (auto& cell : tab.cells) {
            // Only cells are refreshed, by the same "<module>.<label>" key that UpdateModule
            // writes. A cell without such a property keeps the value it had.
            auto it = first->properties.find(tab.moduleName.str() + "." + cell.label.str());
            if (it != first->properties.end()) cell.value = it->second;
        }
    return true;
}

// Collects into a local list and touches `macro` only when at least one macro was picked, so an
// abandoned selection keeps the present instances. Bad tokens are reported and asked again, and a
// repeated pick counts once.
bool SelectOtherMacros(MacroData& macro) {
    AcArray<AcDbObjectId> picked;
    for (;;) {
        std::string token;
        if (!cad::getString("Select macros (done to end): ", token)) break;
        if (token == "done" || token == ".") break;
        Kry_String digits = Kry_String(token).startsWith("#") ? Kry_String(token).mid(1) : Kry_String(token);
        int number = 0;
        // Text that is no number is looked up as id 0, so it takes the same check and message as
        // the id of a wrong object.
        const AcDbObjectId id = AcDbObjectId::fromOldId(digits.toInt(number) ? number : 0);
        const auto* object = cad::drawing().find(id);
        if (!object || object->kind != "macro") {
            acutPrintf("*Not a macro* %s\n", token.c_str());
            continue;
        }
        if (!picked.contains(id)) picked.append(id);
    }
    if (picked.isEmpty()) return false;
    macro.objectIds = picked;
    macro.instanceKeys.removeAll();
    macro.instanceNames.removeAll();
    for (const auto& id : picked) {
        // Keys and names are filled in the same order as objectIds, so one index fits all three
        // lists.
        macro.instanceKeys.append(Kry_String(idText(id)));
        macro.instanceNames.append(Kry_String("Instance " + idText(id)));
    }
    macro.instanceIndex = 0;
    journalWrite("select macros " + idsText(picked));
    return true;
}

// ---------------------------------------------------------------------------
// Drawing operations of MacroData
// ---------------------------------------------------------------------------

bool MacroData::changeView(const Kry_String& moduleName, int direction) const {
    // The range test relies on kViewFront being the lowest and kViewIso the highest direction. The
    // view goes into the journal with the macro's instances; `macro` itself stays unchanged, as
    // the method is const.
    if (findTab(moduleName) < 0 || direction < kViewFront || direction > kViewIso) return false;
    journalWrite("view " + moduleName.str() + " " + std::to_string(direction) + " " + idsText(objectIds));
    return true;
}

// Goes by what the drawing holds now: ids that have left it are skipped, and false means that no
// instance was there to reapply.
bool MacroData::reApply() {
    bool any = false;
    for (const auto& id : objectIds)
        if (cad::drawing().contains(id)) {
            journalWrite("reapply " + idText(id));
            any = true;
        }
    return any;
}

// ---------------------------------------------------------------------------
// Clash check
// ---------------------------------------------------------------------------

void clashInitDlgStarted(int dialogIndex) { clash().dialogs.insert(dialogIndex); }
void clashResetInfo(int dialogIndex, const AcArray<AcDbObjectId>& ids) {
    clash().dialogs.insert(dialogIndex);
    (void)ids;
}
void clashGetStatus(bool& on) {
    // Until clashSetStatus has been called, the caller's own default stands, so `on` must be
    // initialised before the call.
    if (clash().switched) on = clash().on;
}
void clashSetStatus(bool on) {
    clash().switched = true;
    clash().on = on;
}
bool clashcheck(int dialogIndex, const AcArray<AcDbObjectId>& ids) {
    (void)dialogIndex;
    // A check needs the switch to be set and on as well as at least one object; otherwise false is
    // returned and nothing is journalled.
    if (!clash().switched || !clash().on || ids.isEmpty()) return false;
    journalWrite("clash check " + idsText(ids));
    return true;
}
void clashDlgClosed(int dialogIndex) { clash().dialogs.erase(dialogIndex); }

// ---------------------------------------------------------------------------
// Bolts
// ---------------------------------------------------------------------------

namespace {
// The bolt lists of the library folder: "Bolts\\Assemblies.txt" names one
// assembly per line; "Bolts\\Diameters.txt" has a row per assembly, its name
// first and then the diameters it is made in (";" between them). A user
// extends either file; a missing file is an empty list.
Kry_String boltsFolder() { return gSettings.libDir() + "Bolts\\"; }

// GetDiameters clears the list it fills, so the result goes into a local list first and is then
// merged. Passing `into` directly would lose the diameters of the assemblies before.
void addDiameters(const Kry_String& assembly, Kry_StringArray& into) {
    Kry_StringArray list;
    GetDiameters(assembly, list);
    for (const auto& d : list)
        if (!into.contains(d, false)) into.append(d);
}
}  // namespace

void GetAssemblies(Kry_StringArray& names) {
    names.removeAll();
    Kry_StringArray lines;
    if (!ObjectExportReadFile(boltsFolder() + "Assemblies.txt", lines)) return;
    // Blank lines and repeats are dropped; the names keep the order of the file.
    for (const auto& line : lines)
        if (!line.isEmpty() && !names.contains(line, false)) names.append(line);
}

void GetDiameters(const Kry_String& assembly, Kry_StringArray& diameters) {
    diameters.removeAll();
    Kry_String name;
    Kry_Array<Kry_StringArray> rows;
    if (assembly.isEmpty() || !readFile(boltsFolder() + "Diameters.txt", name, rows)) return;
    for (int r = 0; r < rows.length(); ++r) {
        const Kry_StringArray& row = rows[r];
        // An empty row has no name to compare, so it is skipped before row[0] is read.
        if (row.isEmpty() || !row[0].equal(assembly, false)) continue;
        for (int i = 1; i < row.length(); ++i)
            if (!row[i].isEmpty() && !diameters.contains(row[i], false)) diameters.append(row[i]);
        // The first row with this name decides; later rows for the same assembly are not read. A
        // row holding only the name gives an empty list.
        return;
    }
}

void GetMergedDiameters(const MacroData& macro, const Kry_String& moduleName, Kry_StringArray& diameters) {
    diameters.removeAll();
    const int t = macro.findTab(moduleName);
    // Falls back to all bolt tabs in two cases: the module has no tab, or its tab is of another
    // kind than 1.
    if (t >= 0 && macro.tabs[t].kind == 1) {
        addDiameters(macro.tabs[t].bolt.assembly(), diameters);
    } else {
        for (const auto& tab : macro.tabs)
            if (tab.kind == 1) addDiameters(tab.bolt.assembly(), diameters);
    }
    ObjectExportSort(diameters);
}

// ---------------------------------------------------------------------------
// Profiles
// ---------------------------------------------------------------------------

namespace {
// The offset list: the text number of the name at each list position and
// the type stored for it. The types 0 to 4 keep the numbers they had before
// the list grew.
struct OffsetEntry {
    int text;  // string(n)
    int type;
};
constexpr int kCustomOffsetText = 10613;
// Position and type differ on purpose: position 0 stores type 5 and position 3 stores type 0.
// Stored types depend on this table, so a new entry needs an unused type, and existing pairs must
// not be renumbered.
const std::vector<OffsetEntry>& offsetEntries() {
    static const std::vector<OffsetEntry> entries = {
        {10600, 5}, {10601, 6}, {10602, 7}, {10603, 0},  {10604, 8},  {10605, 1},  {10606, 2},
        {10607, 3}, {10608, 4}, {10609, 9}, {10610, 10}, {10611, 11}, {10612, 12},
    };
    return entries;
}
}  // namespace

void getOffsetTypeStrings(bool withCustom, Kry_StringArray& names) {
    names.removeAll();
    for (const auto& e : offsetEntries()) names.append(string(e.text));
    if (withCustom) names.append(string(kCustomOffsetText));
}

// With 13 entries, position 13 is the custom entry and gives -1. Positions below 0 or above 13
// give 0, the type that position 3 stores.
int getProfOffsetType(int position) {
    const auto& entries = offsetEntries();
    if (position == int(entries.size())) return -1;
    return position >= 0 && position < int(entries.size()) ? entries[size_t(position)].type : 0;
}

// The reverse of getProfOffsetType: type 5 gives position 0, any negative type gives 13, and an
// unknown type such as 13 gives -1. A result of 13 fits only a list filled with the custom entry.
int getOffsetTypePosition(int type) {
    const auto& entries = offsetEntries();
    if (type < 0) return int(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == type) return int(i);
    return -1;
}

void getBasePlaneStrings(bool compact, Kry_StringArray& names) {
    names.removeAll();
    names.append(dialString(1018));
    names.append(dialString(697));
    names.append(dialString(1019));
    if (!compact) names.append(dialString(695));
}

bool selectCoordSys(cad::CoordinateSystem& system) {
    if (!cad::pickCoordinateSystem("Origin of the coordinate system: ", system)) return false;
    journalWrite("select coordinate system");
    return true;
}

bool UserSelectPlane(AcDbObjectId& planeId, Kry_String& planeName) {
    // The pick goes into a local id, so a cancelled pick leaves both outputs as they were.
    AcDbObjectId id;
    if (!cad::pickObject("Select the plane: ", id)) return false;
    planeId = id;
    planeName = "plane " + idText(id);
    journalWrite("select plane " + idText(id));
    return true;
}

bool selectCoordSys(AcDbObjectId& id) {
    AcDbObjectId picked;
    if (!cad::pickObject("Select a coordinate system: ", picked)) return false;
    const cad::DrawingObject* object = cad::drawing().find(picked);
    // Any object can be picked, so its kind is tested before `id` is assigned.
    if (!object || object->kind != kCoordSysKind) {
        acutPrintf("*Not a coordinate system* %s\n", idText(picked).c_str());
        return false;
    }
    id = picked;
    journalWrite("select coordinate system " + idText(picked));
    return true;
}

void getAllCoordSys(AcArray<AcDbObjectId>& ids, Kry_StringArray& names) {
    ids.removeAll();
    names.removeAll();
    for (const auto& id : cad::drawing().ids()) {
        const cad::DrawingObject* object = cad::drawing().find(id);
        if (object->kind != kCoordSysKind) continue;
        auto it = object->properties.find("name");
        ids.append(id);
        // A coordinate system without a "name" property is listed by its "#<id>" text, which keeps
        // names and ids the same length and in the same order.
        names.append(Kry_String(it != object->properties.end() ? it->second : idText(id)));
    }
}

bool createCoordSys(AcDbObjectId& id) {
    // The object must exist first, because its default name contains the id it receives: object 7
    // is named "CS #7".
    const AcDbObjectId created = cad::drawing().create(kCoordSysKind);
    cad::drawing().setProperty(created, "name", "CS " + idText(created));
    cad::drawing().setProperty(created, "origin", "0,0,0");
    id = created;
    journalWrite("create coordinate system " + idText(created));
    return true;
}

bool UserChooseSectionPoint(const Kry_String& section, double angle, double& x, double& y) {
    cad::Point3d point;
    if (section.isEmpty() || !cad::pickPoint("Point in the section: ", point)) return false;
    // The pick is in the drawing; the offset is in the section's own axes,
    // which the rotation turns by `angle`.
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns the point back by `angle`. At a quarter turn, a pick at (0, 2) gives x = 2 and y = 0.
    x = point.x * c + point.y * s;
    y = -point.x * s + point.y * c;
    // cos of a quarter turn is about 6e-17 rather than 0, so tiny remainders are set to 0;
    // otherwise the journal would show values like 1.2e-16.
    if (std::fabs(x) < 1e-12) x = 0;
    if (std::fabs(y) < 1e-12) y = 0;
    journalWrite("section point " + section.str() + " " + exactNumber(x) + "," + exactNumber(y));
    return true;
}

bool ZoomCommand() {
    std::string answer;
    if (!cad::getString("Zoom [Extents/Window/Previous]: ", answer)) return false;
    journalWrite("zoom " + answer);
    return true;
}

bool EraseObject(AcDbObjectId id) {
    // Only a successful erase reaches the journal.
    if (!cad::drawing().erase(id)) return false;
    journalWrite("erase " + idText(id));
    return true;
}

bool swapBlockRefs(MacroData& macro, const Kry_String& moduleName, const Kry_String& drawingPath) {
    const int t = macro.findTab(moduleName);
    // Both tests come before any change, so an unknown module or a missing file leaves the tab and
    // the drawing alone.
    if (t < 0 || !files::exists(drawingPath.str())) return false;
    // The tab keeps the bare file name without folder or extension, while the instances below
    // receive the full path.
    macro.tabs[t].drawingName = removeExtension(getFileName(drawingPath));
    for (const auto& id : macro.objectIds)
        cad::drawing().setProperty(id, moduleName.str() + ".drawing", drawingPath.str());
    journalWrite("swap blocks " + moduleName.str() + " " + drawingPath.str());
    return true;
}
