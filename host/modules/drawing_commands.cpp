/*
 * Runs five drawing commands, four of which hand a data record to a dialog function looked up in
 * Tabix by its linker name. The dialog edits the record in place and its bool result decides what
 * follows: false stops the command before anything is applied, true lets it write levels, build
 * axes, search objects or print properties. The grid and look-up records outlive a run in
 * function-local statics, which reset() puts back to their defaults. registerCommands() ties the
 * command names to the functions and supplies their help.
 */
#include "host/modules/drawing_commands.h"

#include <string>

#include "host/modules/suite_module.h"
#include "keldra/drawing/grid_axes.h"
#include "keldra/drawing/levels.h"
#include "keldra/drawing/look_up.h"
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "keldra/profiles/prof_features_data.h"
#include "platform/cad/command_line.h"
#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "tabix/drawing/vh_grid_dlg_data.h"
#include "tabix/drawing/vh_look_up_dlg_data.h"

namespace {

// A launcher of Tabix by its linker name; the command fails without one.
template <class Function>
Function* tabixLauncher(const char* linkerName) {
    // The lookup happens at each run, and a null result has already failed the command, so callers
    // just return.
    void* address = suite_module::linker()->getSymbolAddress("Tabix.arx", linkerName);
    if (!address) cad::failCommand(std::string("*Error* Tabix does not offer ") + linkerName);
    // The cast is unchecked. The parameters in Function must match those encoded in the linker
    // name, and the return type must be right too, since the name does not carry it. In
    // "_Z14StartDlgLevelsR15VhLevelsDlgData", 14 and 15 are the lengths of the two names and R
    // marks a reference.
    return reinterpret_cast<Function*>(address);
}

// What the dialogs showed at their last OK, offered again at the next run.
VhGridDlgData& lastGrid() {
    // Built on the first call and returned by reference, so assigning to lastGrid() replaces the
    // kept record.
    static VhGridDlgData data;
    return data;
}
VhLookUpDlgData& lastLookUp() {
    static VhLookUpDlgData data;
    return data;
}

const char* ended(bool ok) { return ok ? "OK" : "Cancel"; }

std::string number(double value) { return Kry_String(value, 3, true).str(); }

// Takes a name's position in getNames() as the level's index for getLevelData(), so both must
// count alike.
void printLevels(const VhLevelsDlgData& levels) {
    Kry_StringArray names;
    levels.getNames(names);
    for (int i = 0; i < names.length(); ++i) {
        Kry_String name, reference;
        double value = 0, height = 0;
        levels.getLevelData(i, name, reference, value, height);
        acutPrintf("Level %s: value %s on %s, height %s\n", name.c_str(), number(value).c_str(),
                   reference.isEmpty() ? "wcs" : reference.c_str(), number(height).c_str());
    }
}

void levelAdd() {
    std::string name, reference;
    double value = 0;
    // An unanswered prompt ends the command before the drawing's levels are read.
    if (!cad::getString("Level name: ", name) || !cad::getReal("Value: ", value) ||
        !cad::getString("Reference level: ", reference))
        return;
    // All changes are made to this local record. A failure below returns before writeToDrawing(),
    // so a level with a bad reference is not left half added.
    VhLevelsDlgData levels;
    levels.readFromDrawing();
    int index = -1;
    if (!levels.addLevel(name, index)) {
        cad::failCommand("*Error* The level name \"" + name + "\" is empty, \"wcs\" or in use.");
        return;
    }
    levels.updateLevel(index, value);
    // The overload taking a string sets the reference, the one taking a double the value. With the
    // answers "Floor1", 3.2 and "wcs", the value becomes 3.2 and this second update is skipped; an
    // empty reference does go through it.
    if (!Kry_String(reference).equal("wcs", false) && !levels.updateLevel(index, Kry_String(reference))) {
        cad::failCommand("*Error* No level \"" + reference + "\" to stand on.");
        return;
    }
    levels.writeToDrawing();
}

void levelsDialog() {
    auto* start = tabixLauncher<bool(VhLevelsDlgData&)>("_Z14StartDlgLevelsR15VhLevelsDlgData");
    if (!start) return;
    VhLevelsDlgData levels;
    levels.readFromDrawing();
    const bool ok = start(levels);
    acutPrintf("Levels dialog ended with %s.\n", ended(ok));
    if (!ok) return;
    levels.writeToDrawing();
    printLevels(levels);
}

void gridDialog() {
    auto* start = tabixLauncher<bool(VhGridDlgData&)>("_Z12StartDlgGridR13VhGridDlgData");
    if (!start) return;
    // The dialog works on a copy, so Cancel leaves the kept values as they were.
    VhGridDlgData data = lastGrid();
    const bool ok = start(data);
    acutPrintf("Grid dialog ended with %s.\n", ended(ok));
    if (!ok) return;
    // Kept before building, so values that buildGridAxes() rejects are offered again for
    // correction.
    lastGrid() = data;
    acutPrintf("Grid: %d lines spaced \"%s\" from \"%s\", %d lines spaced \"%s\" from \"%s\", option %d.\n",
               data.lineCount1, data.spacing1.c_str(), data.firstLabel1.c_str(), data.lineCount2,
               data.spacing2.c_str(), data.firstLabel2.c_str(), int(data.optionChecked));
    Kry_String error;
    if (!buildGridAxes({data.lineCount1, data.spacing1, data.firstLabel1},
                       {data.lineCount2, data.spacing2, data.firstLabel2}, data.optionChecked, error))
        cad::failCommand("*Error* " + error.str() + ".");
}

void lookUpDialog() {
    auto* start = tabixLauncher<bool(VhLookUpDlgData&)>("_Z14StartDlgLookUpR15VhLookUpDlgData");
    if (!start) return;
    VhLookUpDlgData data = lastLookUp();
    // The pick lists are gathered anew at each run and replace those in the kept record, as the
    // drawing may have changed since. The search and sort fields share the keys.
    Kry_StringArray names, keys, kinds, values;
    lookUpChoices(names, keys, kinds, values);
    data.fieldChoices1 = names;
    data.fieldChoices2 = keys;
    data.fieldChoices3 = keys;
    data.fieldChoices4 = kinds;
    data.fieldChoices5 = values;
    const bool ok = start(data);
    acutPrintf("Look-up dialog ended with %s, close action %d.\n", ended(ok), data.closeAction);
    if (!ok) return;
    acutPrintf("Criteria: \"%s\" \"%s\" \"%s\" \"%s\", value match %d \"%s\", order %d, mode %d, option %d.\n",
               data.fieldText1.c_str(), data.fieldText2.c_str(), data.fieldText3.c_str(), data.fieldText4.c_str(),
               data.field5Kind, data.fieldText5.c_str(), data.field6Choice, data.mode, int(data.modeOption));
    lastLookUp() = data;
    LookUpCriteria criteria;
    criteria.name = data.fieldText1.trimmed();
    criteria.searchKey = data.fieldText2.trimmed();
    criteria.sortKey = data.fieldText3.trimmed();
    criteria.kind = data.fieldText4.trimmed();
    criteria.valueMatch = data.field5Kind;
    // Passed on untrimmed, unlike the four other texts, so blanks around the value reach the
    // search.
    criteria.value = data.fieldText5;
    criteria.order = data.field6Choice;
    // Close action 2 asks for all objects; the other criteria are still filled in.
    criteria.all = data.closeAction == 2;
    const std::vector<AcDbObjectId> found = lookUpObjects(criteria);
    acutPrintf("Look-up found %d object(s)%s:\n", int(found.size()), criteria.all ? " (all shown)" : "");
    for (AcDbObjectId id : found) acutPrintf("  %s\n", describeObject(id).c_str());
    if (data.mode == 0) selectObjects(found, data.modeOption);
}

void profFeatures() {
    std::string name;
    if (!cad::getString("Profile features: ", name)) return;
    auto* start = tabixLauncher<bool(DlgProfFeaturesData&)>("_Z20StartDlgProfFeaturesR19DlgProfFeaturesData");
    if (!start) return;
    // pathInFolder() joins folder and name and refuses a name that would leave the folder, so the
    // record is read only from below it.
    const Kry_String folder = gSettings.libDir() + "Profile Features\\";
    Kry_String file;
    if (!pathInFolder(folder, Kry_String(name) + ".kpr", file)) {
        cad::failCommand("*Error* The name \"" + name + "\" leads out of the folder " + folder.str() + ".");
        return;
    }
    Kry_PropertiesList list;
    if (list.readFromFile(file) != Acad::eOk) {
        cad::failCommand("*Error* Cannot read the profile features " + file.str() + ".");
        return;
    }
    DlgProfFeaturesData data;
    data.getFromPropList(list);
    const bool ok = start(data);
    acutPrintf("Profile features dialog ended with %s.\n", ended(ok));
    if (!ok) return;
    // A fresh list, so the output shows what setToPropList() writes from the edited data, not the
    // properties as read from the file.
    Kry_PropertiesList back;
    data.setToPropList(back);
    for (int i = 0; i < back.length(); ++i) {
        Kry_String value;
        back.getPropertyAt(i, value);
        acutPrintf("  %s=%s\n", back.keyAt(i).c_str(), value.c_str());
    }
}

}  // namespace

void drawing_commands::registerCommands(AcEdCommandStack* commands, const char* group) {
    struct Entry {
        const char* name;
        AcRxFunctionPtr function;
    };
    // A new command needs a row here and a describeCommand() call below, as the help text is not
    // taken from this table.
    const Entry entries[] = {
        {"LEVELADD", &levelAdd}, {"LEVELS", &levelsDialog}, {"GRID", &gridDialog},
        {"LOOKUP", &lookUpDialog}, {"PROFFEATURES", &profFeatures},
    };
    for (const Entry& e : entries) commands->addCommand(group, e.name, e.name, 0, e.function);
    cad::describeCommand("LEVELADD", "<name> <value> <reference level>",
                         "adds a level to the drawing (\"\" or wcs: on the world's origin)");
    cad::describeCommand("LEVELS", "", "edits the drawing's levels in the levels dialog");
    cad::describeCommand("GRID", "", "builds the axis lines of a building grid set up in the grid dialog");
    cad::describeCommand("LOOKUP", "", "looks up the drawing's objects by the criteria of the look-up dialog");
    cad::describeCommand("PROFFEATURES", "<record>",
                         "edits a record of the library's Profile Features folder in the profile features dialog");
}

// Needed when the commands are unregistered, since the statics would otherwise keep their values
// for as long as the module stays loaded.
void drawing_commands::reset() {
    lastGrid() = VhGridDlgData();
    lastLookUp() = VhLookUpDlgData();
}
