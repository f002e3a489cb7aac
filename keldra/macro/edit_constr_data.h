// EditConstrData: what the macro editor edits, the record
// the core library fills for one macro definition and hands to the editor's
// launchers. The editor keeps its own copy and passes the copy's address to
// every editor call of keldra/macro/macro_editor.h, which changes the
// definition in the host's drawing and rewrites the lists of the current
// module here; the editor then redraws from the lists.
//
// Lists marked "per constraint" are parallel, indexed by constraint number
// (0-based) in the current module's order; likewise "per object" and "per
// variable". Plain data, copied by assignment.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"

class EditConstrData {
public:
    // --- The macro and its modules -------------------------------------------
    // The macro definition being edited: an object of kind "macro.definition"
    // in the host's drawing (keldra/macro/macro_editor.h). Null when the
    // editor was opened on a name the library holds no definition for.
    AcDbObjectId macroId;
    // The macro's name (the definition's file name without ".dwg").
    Kry_String macroName;
    // The current module; the lists below describe it.
    Kry_String moduleName;
    // Every module name, in the definition's order, kept up to date by the
    // core library.
    Kry_StringArray moduleNames;

    // --- Constraints of the current module ------------------------------------
    // Per constraint: its identifier, unique in the macro; the selected one is
    // copied to currentConstraintId.
    AcArray<int> constraintIds;
    // Per constraint: 1 when the constraint has a cut dialog, else 0.
    AcArray<int> constraintCategory;
    // The identifier of the constraint shown in the detail area.
    long currentConstraintId = 0;
    // Per constraint: the texts of its grid row; text 0 is its display name,
    // then its kind and the two objects it binds.
    AcArray<Kry_StringArray> constraintRows;
    // Per constraint: bitmap file paths of the image buttons, groups separated
    // by the marker kRadioBreak.
    AcArray<Kry_StringArray> constraintImages;
    // Per constraint: which detail controls apply (a set, each at most once):
    // kAspectValue, kAspectName, kAspectOptions, kAspectSwitches.
    AcArray<AcArray<int>> constraintAspects;
    // Per constraint: the value text (aspect 0) and the name (aspect 1).
    Kry_StringArray constraintValues;
    Kry_StringArray constraintNames;
    // Per constraint: the chosen entry of optionLists (aspect 2), -1 for none.
    AcArray<int> optionIndex;
    // Per constraint: the two switches (aspect 3).
    AcArray<bool> switchA;
    AcArray<bool> switchB;
    // Per constraint: the entries of the option list (aspect 2).
    AcArray<Kry_StringArray> optionLists;
    // Per constraint: the chosen image button per image group, entry 0 for
    // group 1, entry 1 for group 2 (button numbers 1..5; 0 none chosen).
    AcArray<AcArray<int>> imageChoice;

    // --- Geometry of the current module ---------------------------------------
    // Per object: the texts of its row (the first three are used).
    AcArray<Kry_StringArray> geometryRows;
    // Per object: its flexibility level as the level column shows it
    // (0 = first entry); UpdateGeomFlexibility takes the level plus one.
    AcArray<int> flexibility;
    // Per object: -1 no check box; 0 or 1 the constraint-geometry state.
    AcArray<int> constrGeomFlag;
    // Per object: the drawing object of the row (highlighted when selected).
    AcArray<AcDbObjectId> objectIds;
    // Per object: the second key handed to UpdateGeomFlexibility.
    AcArray<long> objectKeys;

    // --- Variables and equations of the current module ------------------------
    // Per variable: name, value and kind (an index into the variables page's
    // kind list, 0 to 7).
    Kry_StringArray variableNames;
    AcArray<double> variableValues;
    AcArray<short> variableKinds;
    // The macro's dimension values: names and value texts (shown, not edited).
    Kry_StringArray dimensionNames;
    Kry_StringArray dimensionValues;
    // The equations, one per line.
    Kry_StringArray equations;

    // The marker between the two image groups of constraintImages.
    static constexpr const char* kRadioBreak = "%radioBreak%";
    // The aspects of constraintAspects.
    enum Aspect : int { kAspectValue = 0, kAspectName = 1, kAspectOptions = 2, kAspectSwitches = 3 };

    // The number of constraints (the length of constraintRows).
    int constraintCount() const { return constraintRows.length(); }
    // Whether constraint `index` has `aspect`; false outside the lists.
    bool hasAspect(int index, int aspect) const {
        return constraintAspects.isValid(index) && constraintAspects[index].contains(aspect);
    }

    friend bool operator==(const EditConstrData&, const EditConstrData&) = default;
};
