// DlgMacroCutsData: one constraint cut of a macro as the macro cuts dialog
// edits it (its kind, name, options and the variables that drive it), with
// MacrosInDlgData, the macro module the cut belongs to.
//
// How a placed macro keeps its modules and cuts in the drawing: an object of
// kind "macro" whose properties "<module>.<name>" hold the values of each
// module (see UpdateModule) and its cuts, a cut's value being its kind. The
// modules of a placed macro are the distinct "<module>" parts of those keys.
#pragma once

#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "platform/cad/acdb.h"

// The kinds of constraint cut.
enum Kry_ConstraintCutType : int {
    kCutProfVsPlate = 1,
    kCutProfVsProf = 2,
    kCutProfInProf = 3,
    kCutProfVsProf3Segments = 4,
    kCutChamfer = 5,
    kCutFillet = 6,
};
inline constexpr int kCutKindCount = 6;

// Where a cut goes: into this macro (mode 1) or into a module of another
// placed macro (mode 2).
class MacrosInDlgData {
public:
    int mode = 1;
    Kry_String moduleName;
    AcDbObjectId macroId;

    // The modules of the placed macro `id`, each once, in key order;
    // false, and `names` empty, when `id` is no macro of the drawing.
    static bool GetAllMods(AcDbObjectId id, Kry_StringArray& names);
    // Asks the user to pick a placed macro ("Select the macro: "). A picked
    // object that is no macro is refused with a line on the command line.
    // True when a macro was picked: `macroId` is then that macro. Journal:
    // "select macro #<id>".
    bool UserSelectMacro();

    friend bool operator==(const MacrosInDlgData&, const MacrosInDlgData&) = default;
};

class DlgMacroCutsData {
public:
    Kry_String name;
    int kind = kCutProfVsPlate;
    // An existing cut is edited: its name, kind and place stay.
    bool editing = false;

    // Parallel lists: a variable's name, its value and its switch (the
    // variable is offered to the macro's users).
    Kry_StringArray varNames;
    Kry_StringArray varValues;
    std::vector<bool> varFlags;

    // Kind 1: the second option radio, the side (a position of the side
    // list), selecting the profiles and the cutting object.
    bool kindOption1 = false;
    int sideIndex = 0;
    bool option1325 = false;
    bool option1326 = false;
    // Kind 4: a custom end (radios 1 and 2) rather than the default (radio
    // 3), and of those the second.
    bool kind4Custom = false;
    bool kind4Second = false;
    // Kinds 1 and 3.
    bool option1323 = false;
    // Kind 4's distance or gap.
    Kry_String extraValue;

    MacrosInDlgData where;

    // The variables a new cut of `kind` starts with; false, and the lists
    // empty, for a kind outside 1 to 6.
    static bool GetDefaultValues(int kind, Kry_StringArray& names, Kry_StringArray& values, std::vector<bool>& flags);
    // Names, values and switches are lists of one length, and every name is
    // a variable name: a letter or "_" first, then letters, digits and "_",
    // used once (letter case aside) and not beginning with "gen_" (in any
    // case), the prefix of the variables the core library makes itself.
    bool AreVarNamesValid() const;
    // Whether module `moduleName` of the placed macro `macroId` holds a value
    // or a cut called `name` (letter case aside). False, and `inUse` false,
    // when `macroId` is no macro of the drawing.
    static bool CutNameInUse(AcDbObjectId macroId, const Kry_String& moduleName, const Kry_String& name, bool& inUse);

    friend bool operator==(const DlgMacroCutsData&, const DlgMacroCutsData&) = default;
};
