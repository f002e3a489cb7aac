// The core library's records of a macro (a parametric connection placed in
// the drawing) as the dialogs edit it. Plain data, copied by assignment.
//
// Control ids held in these records follow one rule: a value above 0 is the
// child-window id of a bound template control, -r is row r of a page's
// fallback grid, and a value below 1 before a page is built means the value
// has no place yet (removeAllDlgReferences resets them all to 0).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"

// One named value of a tab. `type`: 1 a number, 2 a text, 3 a fixed list,
// 4 an editable list (the items are the lines of `value` for lists shown in
// a grid), 5 a check box ("0", "1" or the mixed-value text).
class MacroCell {
public:
    int type = 2;
    Kry_String label;
    Kry_String value;
    bool readOnly = false;
    int ctrlId = 0;

    friend bool operator==(const MacroCell&, const MacroCell&) = default;
};

// One direction of a bolt pattern, as the bolt pattern dialog edits it.
class MacroPatternDirection {
public:
    // Tri-state: 0 off, 1 on, -1 mixed.
    int countOn = 1;
    Kry_String count;
    Kry_StringArray distances;
    Kry_String value2;
    // 0, 1 or 2; -1 for none (mixed).
    int kind = 0;
    bool option = false;

    friend bool operator==(const MacroPatternDirection&, const MacroPatternDirection&) = default;
};

// A bolt pattern: its spacing text and the number of bolts, and the layout
// in one direction or two that the bolt pattern dialog edits.
class MacroPatternProps {
public:
    Kry_String name;
    Kry_String value;
    Kry_String count;
    // The pattern offers the bolt pattern dialog (a button "...").
    bool advanced = true;
    int valueCtrl = 0;
    int countCtrl = 0;
    int buttonCtrl = 0;

    // 2: laid out in two directions; anything else: in one.
    int layout = 1;
    std::array<MacroPatternDirection, 2> directions;
    // Pattern-wide options, tri-state: 0 off, positive on, negative mixed.
    std::array<int, 4> options{};

    bool twoDirections() const { return layout == 2; }

    // The count as a number of bolts: a whole number from 1 to kMaxCount
    // written in digits only; -1 for anything else (a text, a formula, the
    // mixed-value text).
    static constexpr int kMaxCount = 1000;
    int getCount() const;

    // The layout values as the drawing keeps them ("<name>.layout",
    // "<name>.dir1.count", ...), in a fixed order.
    std::vector<std::pair<std::string, std::string>> layoutValues() const;

    friend bool operator==(const MacroPatternProps&, const MacroPatternProps&) = default;
};

// A slotted hole of a bolt tab.
class MacroSlottedHole {
public:
    // Tri-state: 0 off, 1 on, 2 mixed.
    int active = 0;
    // A position of the slot kinds; -1 not set.
    int kind = -1;
    Kry_String value;
    Kry_String length;
    Kry_String radius;
    Kry_String angle;

    friend bool operator==(const MacroSlottedHole&, const MacroSlottedHole&) = default;
};

// The bolts of a bolt tab: five fields in the fixed order below, and the
// properties the bolt pattern advanced dialog edits.
class MacroBoltData {
public:
    enum Field : int { kAssembly = 0, kDiameter = 1, kLength = 2, kGrade = 3, kFinish = 4, kFieldCount = 5 };
    std::array<Kry_String, kFieldCount> fields;
    std::array<int, kFieldCount> fieldCtrls{};
    int advancedCtrl = 0;

    Kry_String holeTolerance;
    Kry_String penetrationLength;
    Kry_String addedLength;
    // Tri-states: 0 off, 1 on, 2 mixed.
    int inWorkshop = 0;
    int countersunk = 0;
    int flipOrientation = 0;
    int tapped = 0;
    // The parts of the bolt assembly: 0 or 1; -1 when the assembly has none.
    int nut1 = 1;
    int nut2 = 0;
    int washer1 = 1;
    int washer2 = 0;
    int washers = 0;
    // Above 0 the option can be chosen.
    int optionAvailable = 0;
    int option = 0;
    AcArray<MacroSlottedHole> slottedHoles;
    // The hole columns: a name each and whether it is used.
    Kry_StringArray holeColumnNames;
    std::vector<bool> holeColumnFlags;

    Kry_String& assembly() { return fields[kAssembly]; }
    Kry_String& diameter() { return fields[kDiameter]; }
    const Kry_String& assembly() const { return fields[kAssembly]; }
    const Kry_String& diameter() const { return fields[kDiameter]; }

    // Both lists as long as the names; a missing flag reads as false.
    void getHoleColumns(std::vector<bool>& flags, Kry_StringArray& names) const;
    // False (nothing changed) when the lists differ in length.
    bool setHoleColumns(const std::vector<bool>& flags, const Kry_StringArray& names);

    // Every value as the drawing keeps it, in a fixed order: "bolt.1" to
    // "bolt.5" for the fields first, then the named properties, then
    // "slot<n>.<property>" per slotted hole and "holeColumns".
    std::vector<std::pair<std::string, std::string>> drawingValues() const;

    friend bool operator==(const MacroBoltData&, const MacroBoltData&) = default;
};

// One entry of an irregular array: a distance of its own, and the action,
// flag and name the array dialog edits.
class DynArrayEntry {
public:
    DynArrayEntry() = default;
    DynArrayEntry(int number_, Kry_String value_, int ctrlId_ = 0)
        : number(number_), value(std::move(value_)), ctrlId(ctrlId_) {}

    int number = 0;
    Kry_String value;
    int ctrlId = 0;
    // A position of the entry actions (0 to 2).
    int action = 0;
    bool flag = false;
    Kry_String name;

    friend bool operator==(const DynArrayEntry&, const DynArrayEntry&) = default;
};

// An array of copies of a module: five values and, for kind 1, a value of
// its own; for the other kinds, its entries one by one.
class DynArrayData {
public:
    static constexpr int kValueCount = 5;
    Kry_String name;
    // The array's kind (its layout value): 0 to 3; -1 for none (mixed).
    int layout = 0;
    std::array<Kry_String, kValueCount> values;
    std::array<int, kValueCount> valueCtrls{};
    int advancedCtrl = 0;
    AcArray<DynArrayEntry> entries;

    // The module repeated (a page template's name) and the dialog's title text.
    Kry_String module;
    Kry_String title;
    Kry_String kindOneValue;
    std::array<Kry_String, 3> dimNames;
    // Tri-state: 0 off, 1 on, -1 mixed.
    int option = 0;

    // The position in `entries` of the entry numbered `number`; false when none.
    bool getEntry(int number, int& index) const;

    // One element per entry, in entry order.
    void getEntryColumns(std::vector<int>& actions, std::vector<bool>& flags, Kry_StringArray& names) const;
    // Sets the entries' action, flag and name position by position; false
    // (nothing changed) when the lists are not all as long as the entries.
    bool setEntryColumns(const std::vector<int>& actions, const std::vector<bool>& flags, const Kry_StringArray& names);
    // `row` counts from 1; false outside the entries.
    bool setEntryAction(int row, int action);
    // The dimension names of the instances' module that can drive an array
    // of `kind`: the first, second or third dimension as the three switches
    // choose (the cells of the module's tabs whose type is a number).
    bool getValidDimNames(const AcArray<AcDbObjectId>& objectIds, const Kry_String& moduleName, int kind,
                          bool first, bool second, bool third, Kry_StringArray& names) const;

    // The array's values as the drawing keeps them, in a fixed order.
    std::vector<std::pair<std::string, std::string>> drawingValues() const;

    friend bool operator==(const DynArrayData&, const DynArrayData&) = default;
};

// A cut of a macro; `type` 0 to 3 picks its shape.
class MacroCutData {
public:
    Kry_String name;
    int type = 0;
    int ctrlId = 0;

    friend bool operator==(const MacroCutData&, const MacroCutData&) = default;
};

// Flex/fix buttons: which dimension of a group gives way when another is set.
class MacroFlexFixButton {
public:
    Kry_String name;
    bool fixed = false;
    friend bool operator==(const MacroFlexFixButton&, const MacroFlexFixButton&) = default;
};
class MacroFlexFixGroup {
public:
    Kry_String name;
    AcArray<MacroFlexFixButton> buttons;
    friend bool operator==(const MacroFlexFixGroup&, const MacroFlexFixGroup&) = default;
};

// One profile of a profile tab; profiles of one `group` are edited together.
class MacroProfData {
public:
    // Control slots of the template types 13 to 17.
    enum Slot : int { kSectionSlot = 0, kChooserSlot = 1, kOffsetSlot = 2, kRotationSlot = 3, kAdvancedSlot = 4,
                      kSlotCount = 5 };
    Kry_String group;
    AcDbObjectId memberId;
    Kry_String section;
    // The stored offset type (getProfOffsetType of a list position); a
    // custom offset is stored negative, so a named type is never custom.
    int offsetType = 0;
    // "0\xB0", "90\xB0", "180\xB0", "270\xB0", another angle, or the mixed-value text.
    Kry_String rotation = "0\xB0";
    // The mixed-value text when the group's profiles differ.
    Kry_String planeName;
    AcDbObjectId planeId;
    std::array<int, kSlotCount> ctrls{};

    // Displacement of the displaced offset type. NaN in merged data whose
    // profiles differ.
    double xDisplacement = 0;
    double yDisplacement = 0;
    // Placed on one segment of the polyline; the segment's number (-1 in
    // merged data whose profiles differ).
    bool onSegment = false;
    int segmentNumber = 0;
    // The insertion point was picked in the section: its offset.
    bool pickedPoint = false;
    double pickedX = 0;
    double pickedY = 0;
    // Tri-state: 0 off, 1 on, 2 mixed.
    int extraOption = 0;
    // Non-zero for a morphed profile: it changes from `section` to
    // `secondSection` along its length.
    int morph = 0;
    Kry_String secondSection;
    Kry_String morphValue1;
    Kry_String morphValue2;
    // A position of the morph kinds; -1 when mixed.
    int morphKind = 0;

    // The offsetType of merged data whose profiles differ.
    static constexpr int kMixedOffset = -1000;
    bool isCustomOffset() const { return offsetType < 0 && offsetType != kMixedOffset; }
    // The list position the dialogs show for `offsetType`: the custom entry
    // (one past the named ones) for a custom offset, -1 when mixed.
    int getDlgOffsetType() const;
    // The values as the drawing keeps them ("section", "offset", ...), in a
    // fixed order.
    std::vector<std::pair<std::string, std::string>> drawingValues() const;

    // Every member; NaN displacements (mixed) compare equal to each other.
    friend bool operator==(const MacroProfData&, const MacroProfData&);
};

// A segmented profile of a profile tab: it follows a polyline and is split
// into segments at the listed points.
class MacroProfSegmentedData {
public:
    Kry_String name;
    Kry_String description;
    double clearance = 0;
    bool breakAtPoints = false;
    // Parallel: a polyline point's number and its value.
    AcArray<int> pointNumbers;
    AcArray<double> pointValues;

    friend bool operator==(const MacroProfSegmentedData&, const MacroProfSegmentedData&) = default;
};

// One tab of a macro: a group of values shown on one page.
class MacroTabData {
public:
    int kind = 0;            // 0, 1 (bolts), 3: values; 2: a profile
    Kry_String moduleName;
    Kry_String caption;
    // The page template's file (a system path); empty when the tab has none.
    Kry_String templateFile;

    AcArray<MacroCell> cells;
    AcArray<MacroPatternProps> patterns;
    MacroBoltData bolt;
    bool drawingChoice = false;
    Kry_String drawingName;
    int drawingCtrl = 0;
    AcArray<DynArrayData> arrays;
    AcArray<MacroCutData> cuts;
    AcArray<MacroFlexFixGroup> flexFixGroups;
    AcArray<MacroProfData> profiles;
    AcArray<MacroProfSegmentedData> segmentedProfiles;

    // --- Page references ------------------------------------------------------
    // Every control id of the tab back to 0.
    void removeAllDlgReferences();

    // --- Look-ups (names compare ignoring case; false / -1 when none) --------
    bool findCell(const Kry_String& label, int& index) const;
    bool findPattern(const Kry_String& name, int& index) const;
    bool findPatternWithBtnId(int buttonCtrl, int& index) const;
    bool findArray(const Kry_String& name, int& index) const;
    bool findArrayWithBtnId(int advancedCtrl, int& index) const;
    bool findCut(const Kry_String& name, int& index) const;

    // --- Flex/fix -------------------------------------------------------------
    bool hasBtnFlexFix(const Kry_String& button) const;
    bool findFlexFixGroup(const Kry_String& group, int& index) const;
    // Sets the button; true when its state changed.
    bool flexFixBtnClicked(const Kry_String& group, const Kry_String& button, bool fixed);

    // --- Profile groups -------------------------------------------------------
    // The first profile of `group` at or after `start`.
    bool findProfDataWithGroup(const Kry_String& group, int start, int& index) const;
    // The group names in the order of their first profile.
    void getProfGroups(Kry_StringArray& groups) const;
    void getProfIdsOfGroup(const Kry_String& group, AcArray<AcDbObjectId>& ids) const;
    bool getProfDataIndx(AcDbObjectId memberId, int& index) const;
    // The values the group's profiles share; a value that differs reads as
    // the mixed-value text (offsetType -1). False for an unknown group.
    bool getMergedPropsOfGroup(const Kry_String& group, MacroProfData& merged) const;
    // Writes every value of `merged` that is not the mixed-value text into
    // each profile of the group; control ids stay.
    bool setMergedPropsOfGroup(const Kry_String& group, const MacroProfData& merged);
    // Every group has a profile with a bound advanced button.
    bool advBtnForEveryGroup() const;

    // --- Comparison -------------------------------------------------------
    // What `other` changed against this tab: one entry per changed value, its
    // name (for a bolt field "bolt.<n>", an array value "<array>.<n>", an
    // entry "<array>#<number>", a profile "<group>.<member>"), its kind in
    // `changedA` (a MacroChange) and its index inside that kind in `changedB`.
    // An array entry's index is the array's index times 1000 plus the
    // entry's, a flex/fix button's the group's times 1000 plus the button's.
    // Control ids are not values and never count.
    void differences(const MacroTabData& other, Kry_StringArray& names, AcArray<int>& changedA,
                     AcArray<int>& changedB) const;

    friend bool operator==(const MacroTabData&, const MacroTabData&) = default;
};

// Kinds of the change lists of `differences`.
enum MacroChange : int {
    kChangeCell = 1,
    kChangePattern = 2,
    kChangeBolt = 3,
    kChangeArray = 4,
    kChangeArrayEntry = 5,
    kChangeCut = 6,
    kChangeFlexFix = 7,
    kChangeProfile = 8,
    kChangeDrawing = 9,
    kChangeSegments = 10,
    // A read-only value that a property file differs in: reported, never set.
    kChangeReadOnly = -12,
    // Every profile of the tab, as the profile advanced dialog changes them:
    // it takes no index in the second change list.
    kChangeAllProfiles = -13,
};

// changedB of MacroData::differences: tab index x stride + index in the tab.
inline constexpr int kMacroTabStride = 1000000;

// View directions of changeView.
enum Kry_ViewDirection : int { kViewFront = 0, kViewSide = 1, kViewTop = 2, kViewIso = 3 };

class MacroData {
public:
    // The placed instances being edited.
    AcArray<AcDbObjectId> objectIds;
    AcArray<AcDbObjectId> singleIds;
    bool singleSelect = false;
    Kry_String caption;
    Kry_StringArray groupKeys, groupNames;
    int groupIndex = 0;
    Kry_StringArray instanceKeys, instanceNames;
    int instanceIndex = 0;
    AcArray<MacroTabData> tabs;
    Kry_String startTab;
    bool openAdvancedAtStart = false;
    // Set by the dialog when it closes.
    bool closed = false;
    // Set by the core library while a dialog showing this macro must not be
    // destroyed yet (an update of the drawing is still running); the dialog
    // module then retries the close later. Not the same as `closed`.
    bool deferClose = false;
    // The macro's name; property files are kept per macro name.
    Kry_String macroName;
    // The instances the user may pick with SelectOtherMacros, in the order
    // offered (the picking itself answers from the command input).
    AcArray<AcDbObjectId> otherInstances;

    // The index of the tab with that caption or module name, or -1.
    int findTab(const Kry_String& name) const;

    // --- Property files ------------------------------------------------------
    // Property files hold the values of every tab as "<module>|<value name>"
    // keys of a Kry_PropertiesList. Allowed when the macro has a name and a
    // value tab; `list` gets the module names that take part.
    bool propListAllowed(Kry_StringArray& list) const;
    // The folder (library folder + "Macro Properties\\" + macro name + "\\"),
    // the extension (".kpr"), and the files there: `names` without folder and
    // extension, `altNames` the same names for display.
    bool getPropFiles(Kry_String& folder, Kry_String& extension, Kry_StringArray& altNames,
                      Kry_StringArray& names) const;
    // Sets every value the file names; `unknownCount` counts the file's keys
    // that name no value of this macro. False (nothing changed) when the file
    // cannot be read.
    bool readFromFile(const Kry_String& path, int& unknownCount);
    // The same from a list already read.
    void setFromPropList(const Kry_PropertiesList& file, int& unknownCount);
    bool writeToFile(const Kry_String& path) const;
    // Tab by tab (matched by module name) as MacroTabData::differences, with
    // changedB the tab index times kMacroTabStride plus the index inside the
    // tab; a
    // differing read-only cell is reported as kChangeReadOnly.
    void differences(const MacroData& other, Kry_StringArray& names, AcArray<int>& changedA,
                     AcArray<int>& changedB) const;

    // --- Drawing -------------------------------------------------------------
    // Turns the view on the instances' module; false for an unknown module.
    bool changeView(const Kry_String& moduleName, int direction) const;
    // Builds every instance again from its values; true when it did.
    bool reApply();

    friend bool operator==(const MacroData&, const MacroData&) = default;
};

// What the macro editor edits (EditConstrData): keldra/macro/edit_constr_data.h.
#include "keldra/macro/edit_constr_data.h"
