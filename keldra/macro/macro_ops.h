// The core library's operations on placed macros. Each placed instance is an
// object of kind "macro" in the host's drawing, its values stored as the
// properties "<module>.<value name>". Every operation that changes the
// drawing writes one journal line per change (keldra/journal.h), so a test
// or a person can see what reached the drawing.
#pragma once

#include "platform/cad/editor.h"
#include "keldra/macro/macro_data.h"

// --- Updating instances -------------------------------------------------------
// Writes the values that the change lists name (as MacroTabData::differences
// gives them for that module's tab) into every instance of `macro`. Journal:
// "update module <module> #<id>: <name>=<value>, ..." once per instance.
// A kind that stands for a whole part of the tab (kChangeAllProfiles) takes
// no index in `changedB`; it writes only the values that differ from each
// instance, and an instance whose values all agree gets no journal line.
// False when the module has no tab, no instance is in the drawing, or the
// lists are empty or do not match (an index missing or left over).
bool UpdateModule(const Kry_String& moduleName, MacroData& macro, const AcArray<int>& changedA,
                  const AcArray<int>& changedB);
// After a property file was read: UpdateModule for every tab that
// MacroData::differences named (changedB carries the tab).
bool setAllToMacro(MacroData& macro, const AcArray<int>& changedA, const AcArray<int>& changedB);
// The selectors changed: the instances become those of the chosen group
// (groupChanged) or the chosen instance; the tabs take the first chosen
// instance's values from the drawing. Journal: "filter <group|instance> <key>".
bool UpdateAllFilterModified(MacroData& macro, bool groupChanged);
// Asks on the command line for instances to edit ("#<id>" tokens, ended by
// an empty answer or "done"); false when the user picks nothing usable.
// Journal: "select macros #<id> ...".
bool SelectOtherMacros(MacroData& macro);

// --- Clash check --------------------------------------------------------------
// Per dialog (its registry number); the status is one switch for all.
void clashInitDlgStarted(int dialogIndex);
void clashResetInfo(int dialogIndex, const AcArray<AcDbObjectId>& ids);
// Leaves `on` unchanged when the check was never switched.
void clashGetStatus(bool& on);
void clashSetStatus(bool on);
// Journal: "clash check #<id> ..." when the check is on.
bool clashcheck(int dialogIndex, const AcArray<AcDbObjectId>& ids);
void clashDlgClosed(int dialogIndex);

// --- Bolts --------------------------------------------------------------------
void GetAssemblies(Kry_StringArray& assemblies);
// The diameters an assembly is made in; empty for an unknown one.
void GetDiameters(const Kry_String& assembly, Kry_StringArray& diameters);
// The diameters of the assemblies of the module's bolt tab (every bolt tab
// of the macro when the module has none), each once, in ascending order.
void GetMergedDiameters(const MacroData& macro, const Kry_String& moduleName, Kry_StringArray& diameters);

// --- Profiles -----------------------------------------------------------------
// `withCustom`: the list ends with the custom entry. Position 0 is the
// displaced offset (by the profile's X and Y displacement), 3 the centre,
// 5 to 12 the edges and corners of the section.
void getOffsetTypeStrings(bool withCustom, Kry_StringArray& names);
// The offset type stored for list position `position`; negative for the
// custom entry (the last one of the list with custom entry).
int getProfOffsetType(int position);
// The list position of a stored offset type: the custom entry for a
// negative type, -1 for a type no entry stores.
int getOffsetTypePosition(int type);
// Entries: 0 pick a plane, 1 none, 2 the coordinate system, 3 mixed.
void getBasePlaneStrings(bool withMixed, Kry_StringArray& names);
// Picks a coordinate system on the command line; journal "select coordinate system".
bool selectCoordSys(cad::CoordinateSystem& system);
// Picks a plane (an object of the drawing); journal "select plane #<id>".
bool UserSelectPlane(AcDbObjectId& planeId, Kry_String& planeName);
// Coordinate systems are drawing objects of kind "coordinate system" with
// a "name" property.
inline constexpr char kCoordSysKind[] = "coordinate system";
// Picks a coordinate system object; journal "select coordinate system #<id>".
// False (and `id` unchanged) for a cancelled pick or another object.
bool selectCoordSys(AcDbObjectId& id);
// Every coordinate system of the drawing, with its name.
void getAllCoordSys(AcArray<AcDbObjectId>& ids, Kry_StringArray& names);
// Creates a coordinate system at the origin; journal "create coordinate system #<id>".
bool createCoordSys(AcDbObjectId& id);
// Picks a point in the section `section` shown turned by `angle` (radians);
// its offset in the section's own axes. Journal "section point <section> x,y".
bool UserChooseSectionPoint(const Kry_String& section, double angle, double& x, double& y);
// Asks how to zoom and zooms; journal "zoom <answer>".
bool ZoomCommand();
// Erases an object of the drawing; journal "erase #<id>".
bool EraseObject(AcDbObjectId id);

// --- Drawings of a module -------------------------------------------------------
// The module's instances refer to the drawing `drawingPath` instead of the
// one before; the tab's drawingName follows. Journal "swap blocks <module> <path>".
bool swapBlockRefs(MacroData& macro, const Kry_String& moduleName, const Kry_String& drawingPath);
