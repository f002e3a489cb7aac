// The core library's side of the macro editor: the
// definition of a macro in the host's drawing, and the calls the editor's
// frame and pages make on an EditConstrData (keldra/macro/edit_constr_data.h).
//
// A macro definition is a set of drawing objects, all carrying the property
// "macro" = "#<id>" of their definition object:
//
//   macro.definition  name file           the macro; `file` is the system
//                                         path it was read from and is saved to
//   macro.module      name                a module
//   macro.object      module key name type flex constrGeom
//                                         a drawing object of a module: its key
//                                         (unique in the macro), flexibility 0..2
//                                         and constraint-geometry flag -1, 0, 1
//   macro.constraint  module id order kind name value aspects options option
//                     switchA switchB images choice object1 object2
//                     [suppressed] [cutKind cutVars cutValues cutFlags]
//                                         a constraint: `kind` the command code
//                                         that made it (0..10) or 20 for a cut;
//                                         `aspects`, `options`, `images` and
//                                         `choice` are lists with ";" between
//                                         entries; objects are object keys
//   macro.variable    module name value kind
//   macro.equation    module text
//   macro.dimension   module name value
//
// The definition file (".dwg", platform/cad/drawing_file.h) holds the same
// objects without the "macro" property; image entries are file names in the
// suite's icons folder (Kry_Settings::kryDir() + "icons\\"), the lists of
// EditConstrData carry the full paths. Every call that changes the
// definition writes one journal line per change (keldra/journal.h) and then
// saves the definition to its file, so that an edit is kept with the macro.
//
// The editor calls take the editor's EditConstrData as an untyped pointer,
// as the editor's original interface does; null or a record whose macro is
// not in the drawing makes each of them answer false and change nothing.
// After a call that answers true, the lists of the current module have been
// filled again from the drawing.
#pragma once

#include <functional>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "keldra/macro/edit_constr_data.h"
#include "keldra/macro/macro_cuts.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"

// --- Definitions ------------------------------------------------------------------
// The library folder of macro definitions: libDir() + "Macro Definitions\\".
Kry_String macroDefinitionFolder();
// Reads the definition file and places it in the drawing (a file already
// placed is not placed twice: its objects are used as they are), then fills
// `data` with its first module. Journal "open macro definition <name> #<id>".
// False, with the reason on the command line and `data` unchanged, when the
// file cannot be read or is no macro definition.
bool OpenMacroDefinition(const Kry_String& file, EditConstrData& data);
// Writes the definition of `macroId` to its file; false (and a line on the
// command line) when it cannot be written.
bool SaveMacroDefinition(AcDbObjectId macroId);
// Fills every list of `data` for `data.moduleName` from the drawing; false
// when the macro or the module is not there (the module lists are still
// filled when the macro is).
bool FillEditConstrData(EditConstrData& data);

// --- The frame ---------------------------------------------------------------------
// The module names in the order the editor lists them: by name, letter case
// aside. Answers true for a macro in the drawing.
bool MacroGetModules(void* data, Kry_StringArray& names);
// Makes `name` the current module; false (nothing changed) for an unknown one.
bool SetCurrentModule(void* data, const Kry_String& name);
// Renames the current module. Refused (false) for an empty name, a name
// holding ";" or one another module has (letter case aside). Journal
// "rename module <old> to <new>".
bool RenameModule(void* data, const Kry_String& newName);
// Removes a module with all its objects. The last module of a macro stays
// (false, with a line on the command line). Journal "remove module <name>".
bool RemoveModule(void* data, const Kry_String& name);
// Asks on the command line for another macro definition of the drawing
// ("Select the macro: "); true when one was picked: `data` then describes
// it, with its first module. Journal "select macro definition #<id>".
bool SelectOtherMacro(void* data);
// The command codes of the commands page: 0 parallel, 1 perpendicular,
// 2 coincident, 3 symmetric, 4 tangent, 5 concentric, 6 equal radius,
// 7 distance, 8 angle, 9 radius, 10 fix; 11 add module; 12 bolt pattern;
// 13 coordinate system.
enum MacroCommand : int {
    kCmdParallel = 0, kCmdPerpendicular = 1, kCmdCoincident = 2, kCmdSymmetric = 3, kCmdTangent = 4,
    kCmdConcentric = 5, kCmdEqualRadius = 6, kCmdDistance = 7, kCmdAngle = 8, kCmdRadius = 9, kCmdFix = 10,
    kCmdAddModule = 11, kCmdBoltPattern = 12, kCmdCoordSys = 13,
};
// The constraint kind of a cut constraint (category 1).
inline constexpr int kConstraintKindCut = 20;
// Runs a command on the command line. Codes 0 to 10 ask for the objects
// ("Select the first object: ", and "Select the second object: " for the
// kinds that bind two), which must be objects of the current module, and add
// a constraint that becomes the current one (journal "add constraint <id>
// <kind> <module>"); 11 asks for a module name ("Name of the new module: ")
// and adds it as the current module (journal "add module <name>"); 12 asks for a point and adds a
// bolt pattern to the current module (journal "add bolt pattern <module> at
// x,y,z"); 13 creates a coordinate system (journal "create coordinate
// system #<id>"). False when the user cancels or picks what does not fit.
bool StartMacroCommand(void* data, int code);

// --- Constraints ----------------------------------------------------------------
// Applies the details of constraint `index` as the lists hold them (value,
// name, option, switches, image choices; only those that differ from the
// drawing). Journal "update constraint <id>: <key>=<value>, ...". True also
// when nothing differed.
bool UpdateConstraint(void* data, int index);
// Journal "delete constraint <id>".
bool DeleteConstraint(void* data, int index);
// Orders the constraints of the current module by the texts of grid column
// `column` (1 to 4: the row's texts 0 to 3), then by `secondColumn`, letter
// case aside and numbers by value; the order is kept with the macro.
// Journal "sort constraints <module> by <column>, <secondColumn>".
bool SortConstraints(void* data, int column, int secondColumn);
// Journal "highlight constraint <id>: #<object> ..."; the highlight stays
// until UnHighlightConstraints.
bool HighlightConstraint(void* data, int index);
// Journal "unhighlight constraints" when a constraint is highlighted.
void UnHighlightConstraints();
// The context menu of constraint `index`: `texts` the entries ("%BREAK%" a
// separator), `actions` the action id per position, `checked` the positions
// shown checked.
enum ConstraintMenuAction : int { kMenuHighlight = 1, kMenuFlip = 2, kMenuSuppress = 3, kMenuDelete = 4 };
bool ConstrContextMenu(void* data, int index, Kry_StringArray& texts, AcArray<int>& actions, AcArray<int>& checked);
// Performs a context-menu action on constraint `index`. Journal as the
// action's own call, "suppress constraint <id> on|off" for kMenuSuppress.
bool ContextMenuAction(void* data, int index, int actionId);
// Whether a variable, a dimension value or a constraint of the current
// module other than the shown one (currentConstraintId) is called `name`
// (letter case aside); true when the macro is there.
bool VarNameInUse(void* data, const Kry_String& name, bool& inUse);
// The first character is a digit.
bool startsWithNumber(const Kry_String& name);
// Kry_String::endsWith as a function; `ignoreCase` compares letter case aside.
bool endsWith(const Kry_String& text, const Kry_String& suffix, bool ignoreCase);
// Runs the macro cuts dialog on the cut constraint
// `constraintId` of module `moduleName`; when it ends with OK the cut's
// name and variables are applied (journal "update cut constraint <id>: ...").
// `escConsumed`: the dialog ended with Escape. False when there is no such
// cut constraint, no launcher is set, or the dialog was cancelled.
bool StartEditMacroCutDlg(AcDbObjectId macroId, const Kry_String& moduleName, long constraintId, bool& escConsumed);
// How the core library reaches the dialog module's cuts dialog
// (StartDlgMacroCuts): the host's module sets it when Tabix is loaded, a
// test in-process. Empty: no dialog can be run.
using MacroCutsDialogLauncher = std::function<bool(DlgMacroCutsData& data, bool& escaped)>;
void setMacroCutsDialogLauncher(MacroCutsDialogLauncher launcher);

// --- Geometry flexibility ---------------------------------------------------------
// Fills the geometry lists of the current module again from the drawing.
bool GetGeomFlexibility(void* data);
// Sets the flexibility of object `id` (its key `key`) to `level` 1..3 (the
// lists show level - 1). Journal "update object #<id> flexibility <level>".
bool UpdateGeomFlexibility(void* data, AcDbObjectId id, long key, int level);
// Sets the constraint-geometry state of object `id`, which must have one
// (flag 0 or 1). Journal "update object #<id> constraint geometry on|off".
bool UpdateConstrGeom(void* data, AcDbObjectId id, bool on);
// Journal "highlight #<id>" / "unhighlight #<id>"; false for an id the
// drawing does not hold.
bool HighlightObject(AcDbObjectId id);
bool UnHighlightObject(AcDbObjectId id);

// --- Variables and equations ------------------------------------------------------
// Takes over the variables (names, values, kinds; the three lists must be of
// one length) and the equations of the current module from the lists.
// Journal "update variables <module>: <name>=<value> (kind <k>), ..." and
// "update equations <module>: <n> lines", each only when it changed.
bool UpdateVarsEqs(void* data);
