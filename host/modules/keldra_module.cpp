// The core library as the host loads it: a module whose commands are the
// core library's ways into the dialog module. It fills the data records,
// calls Tabix's exports and prints what came back, so that scripts can
// drive the dialogs as the suite's own commands do.
//
// Commands (group "KELDRA"):
//   MACROOPEN <keepFocus 0|1> <caption>  places a macro, opens its modeless dialog
//   MACRODATA <n>        prints dialog n's current data
//   MACRODEFER <n> <0|1> sets or clears the deferred-close flag of dialog n's copy
//   MACROCLOSE <n>       asks dialog n to close
//   MACROCLOSEALL        closes every macro dialog
//   MACROMODAL <caption> runs the macro dialog modal
//   MACROSAMPLE <keepFocus 0|1> <name>  places the library's sample macro
//                        "Macros\\<name>.mac" and opens its modeless dialog
//   JOURNAL              prints the drawing changes made since the last
//                        JOURNAL, one line each
//   EDITOROPEN <name>    opens the modeless macro editor; on the library's
//                        macro definition "Macro Definitions\\<name>.dwg"
//                        when there is one (placed in the drawing, edits saved
//                        to it), else on an empty record of that name
//   EDITORCLOSE          closes it
//   EDITORMODAL <name>   runs the editor modal, on the same record
//   DESIGNER <name>      runs the dialog designer on the library's page
//                        template "Dialog Templates\\Dialog Design\\<name>.txt"
//   SELECTMACRO <folder> runs the macro selection dialog on the library's
//                        folder of macro drawings "<folder>\\" and its
//                        sub-folders, and prints the drawing chosen
//   MACROSAMPLEMODAL <name>  the sample macro in a modal macro dialog
//   MACROCUTS <name> <cut>   places the sample macro and defines a new
//                        cut of it in the macro cuts dialog
//   PROFCUTS <profile>   places a profile with two cuts and opens its
//                        profile cuts dialog
//   EVALUATE             the formula window on the spreadsheet "c:\\a\\t3.sss"
//   TABLE <table>        the library's profile table "prof\\<table>.pr" in
//                        the table dialog; prints the rows it gives back
//   TABIXGROUP           registers the command group "ARDOVAN_TABIX", as
//                        the suite's other modules do for the dialogs
//   LEVELADD LEVELS GRID LOOKUP PROFFEATURES   see drawing_commands.h
//   SECTIONLIB <profile> runs the section library editor on the library's
//                        profile tables with a description of groups and
//                        types made from them, preselecting the full
//                        system name <profile> ("-" for none)
//   LIBSIMPLE <table> <profile>  runs the simple library editor on the
//                        library's table "prof\\<table>.pr" from the row
//                        <profile> and prints the row it added
//   CUTTINGSTOCK <stockOnly 0|1>  runs the cutting-stock dialog on the
//                        library's groups: each folder "Cutting Stock\\<group>\\"
//                        that holds a list of required members "members.lst";
//                        on OK the optimisation runs on what the dialog gave back
//   DSTVPOINTS           runs the DSTV point groups dialog
//   CUTPLAN <group>      plans the cuts of the library's group
//                        "Cutting Stock\\<group>\\" from its members list and
//                        its newest stock and purchase lists, prints the plan
//                        and writes it beside them as "Plan<N>.cut"
#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "host/modules/drawing_commands.h"
#include "host/modules/suite_module.h"
#include "platform/cad/api_version.h"
#include "platform/cad/drawing.h"
#include "platform/cad/editor.h"
#include "platform/cad/rx.h"
#include "host/modules/sample_macro.h"
#include "keldra/cutting/cutting_stock_run.h"
#include "keldra/profcuts/prof_cuts_data.h"
#include "keldra/journal.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "keldra/library/section_library.h"
#include "keldra/macro/live_macros.h"
#include "keldra/macro/macro_cuts.h"
#include "keldra/macro/macro_editor.h"
#include "keldra/macro/macro_data.h"
#include "platform/files/files.h"
#include "platform/cad/command_line.h"
#include "tabix/frame/launchers.h"
#include "tabix/library/kry_prof_values_table.h"

namespace {

const char* const kGroup = "KELDRA";
const char* const kTabix = "Tabix.arx";

using suite_module::linker;
AcEdCommandStack* commands() {
    return dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// Tabix is loaded after this module, so its exports are found when a
// command runs, by their linker names.
template <class Function>
Function* tabixEntry(const char* linkerName) {
    void* address = linker()->getSymbolAddress(kTabix, linkerName);
    if (!address) cad::failCommand(std::string("*Error* Tabix does not offer ") + linkerName);
    return reinterpret_cast<Function*>(address);
}

// The placed macro of each open dialog, by dialog number.
std::map<int, AcDbObjectId> PlacedMacros;

bool dialogNumber(int& number) { return cad::getInt("Dialog number: ", number); }

AcDbObjectId placeInstance(MacroData& data);

using StartModeless = decltype(StartDlgMacroModeless);

StartModeless* modelessEntry() { return tabixEntry<StartModeless>("_Z21StartDlgMacroModelessbR9MacroDataRi"); }

// Places an instance of `data` in the drawing, carrying its caption and its
// values as the drawing would, and opens the modeless dialog on it. A dialog
// that does not open takes its instance with it; one that opens is
// remembered under its `number`.
bool openPlaced(StartModeless* start, bool keepFocus, MacroData& data, int& number) {
    const AcDbObjectId id = placeInstance(data);
    if (!start(keepFocus, data, number)) {
        cad::drawing().erase(id);
        cad::failCommand("*Error* The macro dialog could not be opened.");
        return false;
    }
    PlacedMacros[number] = id;
    return true;
}

void macroOpen() {
    int keepFocus = 0;
    std::string caption;
    if (!cad::getInt("Keep focus (0 or 1): ", keepFocus) || !cad::getString("Caption: ", caption)) return;
    auto* start = modelessEntry();
    if (!start) return;
    MacroData data;
    data.caption = caption;
    int number = -1;
    if (!openPlaced(start, keepFocus != 0, data, number)) return;
    acutPrintf("Macro dialog %d opened.\n", number);
}

// The library's sample macro "Macros\\<name>.mac"; false, with the reason
// on the command line, when there is none.
bool readSample(const std::string& name, MacroData& data) {
    const Kry_String folder = gSettings.libDir() + "Macros\\";
    Kry_String file;
    if (!pathInFolder(folder, Kry_String(name) + ".mac", file)) {
        cad::failCommand("*Error* The sample macro name \"" + name + "\" leads out of the folder " + folder.str() +
                         ".");
        return false;
    }
    if (!sample::readSampleMacro(file, data)) {
        cad::failCommand("*Error* No sample macro " + file.str() + ".");
        return false;
    }
    return true;
}

// An instance of `data` in the drawing, with its caption and values.
AcDbObjectId placeInstance(MacroData& data) {
    const AcDbObjectId id = cad::drawing().create("macro");
    cad::drawing().setProperty(id, "caption", data.caption.str());
    for (const MacroTabData& tab : data.tabs)
        for (const MacroCell& cell : tab.cells)
            cad::drawing().setProperty(id, (tab.moduleName + "." + cell.label).str(), cell.value.str());
    data.objectIds.append(id);
    return id;
}

void macroSample() {
    int keepFocus = 0;
    std::string name;
    if (!cad::getInt("Keep focus (0 or 1): ", keepFocus) || !cad::getString("Sample macro: ", name)) return;
    auto* start = modelessEntry();
    if (!start) return;
    MacroData data;
    if (!readSample(name, data)) return;
    int number = -1;
    if (!openPlaced(start, keepFocus != 0, data, number)) return;
    acutPrintf("Macro dialog %d opened on \"%s\".\n", number, data.caption.c_str());
}

void macroSampleModal() {
    std::string name;
    if (!cad::getString("Sample macro: ", name)) return;
    auto* start = tabixEntry<decltype(StartDlgMacro)>("_Z13StartDlgMacroR9MacroData");
    if (!start) return;
    MacroData data;
    if (!readSample(name, data)) return;
    placeInstance(data);
    start(data);
    acutPrintf("Modal macro dialog on \"%s\" ended, closed %d.\n", data.caption.c_str(), int(data.closed));
}

void macroCuts() {
    std::string name, cut;
    if (!cad::getString("Sample macro: ", name) || !cad::getString("Name of the new cut: ", cut)) return;
    auto* start = tabixEntry<bool(DlgMacroCutsData&, bool&)>("_Z17StartDlgMacroCutsR16DlgMacroCutsDataRb");
    if (!start) return;
    MacroData macro;
    if (!readSample(name, macro)) return;
    if (macro.tabs.isEmpty()) {
        cad::failCommand("*Error* The sample macro " + name + " has no module to cut.");
        return;
    }
    DlgMacroCutsData data;
    data.name = cut;
    data.kind = kCutProfVsPlate;
    DlgMacroCutsData::GetDefaultValues(data.kind, data.varNames, data.varValues, data.varFlags);
    data.where.mode = 1;
    data.where.macroId = placeInstance(macro);
    data.where.moduleName = macro.tabs[0].moduleName;
    bool escaped = false;
    if (!start(data, escaped)) {
        acutPrintf("Macro cuts dialog ended with Cancel%s.\n", escaped ? " (Escape)" : "");
        return;
    }
    acutPrintf("Cut \"%s\" of kind %d on %s:", data.name.c_str(), data.kind, data.where.moduleName.c_str());
    for (int i = 0; i < data.varNames.length(); ++i)
        acutPrintf(" %s=%s%s", data.varNames[i].c_str(), i < data.varValues.length() ? data.varValues[i].c_str() : "",
                   i < int(data.varFlags.size()) && data.varFlags[size_t(i)] ? " (offered)" : "");
    acutPrintf("\n");
}

void profCuts() {
    std::string profile;
    if (!cad::getString("Profile (a section name such as HEA200): ", profile)) return;
    auto* start = tabixEntry<bool(DlgProfCutsData&)>("_Z20StartEditProfCutsDlgR15DlgProfCutsData");
    if (!start) return;
    const AcDbObjectId beam = cad::drawing().create("profile");
    cad::drawing().setProperty(beam, "name", profile);
    for (const char* name : {"Web cut", "Flange notch"}) {
        const AcDbObjectId cut = cad::drawing().create("cut");
        cad::drawing().setProperty(cut, "profile", std::to_string(beam.asOldId()));
        cad::drawing().setProperty(cut, "name", name);
    }
    DlgProfCutsData data(beam);
    acutPrintf("Profile cuts dialog ended with %s.\n", start(data) ? "OK" : "Cancel");
}

void evaluate() {
    auto* start = tabixEntry<void()>("_Z13EvaluateTabixv");
    if (!start) return;
    start();
    acutPrintf("Formula window closed.\n");
}

void table() {
    std::string name;
    if (!cad::getString("Profile table of the library (HEA, IPE ...): ", name)) return;
    using Start = bool(const Kry_StringArray&, const Kry_StringArray&, std::vector<Kry_StringArray>&, bool,
                       const Kry_String&, const Kry_String&);
    auto* start = tabixEntry<Start>(
        "_Z15startGridDialogRK15Kry_StringArrayS1_RSt6vectorIS_SaIS_EEbRK10Kry_StringS8_");
    if (!start) return;
    const Kry_String folder = gSettings.libDir() + "prof\\";
    Kry_String file, header;
    Kry_Array<Kry_StringArray> lines;
    if (!pathInFolder(folder, Kry_String(name) + ".pr", file) || !readFile(file, header, lines) ||
        lines.length() < 2) {
        cad::failCommand("*Error* No profile table " + folder.str() + name + ".pr.");
        return;
    }
    // The shape line, the column titles, then one row per profile.
    const Kry_StringArray columns = lines[1];
    std::vector<Kry_StringArray> rows;
    for (int i = 2; i < lines.length(); ++i) rows.push_back(lines[i]);
    if (!start(columns, {}, rows, true, "", Kry_String(name))) {
        acutPrintf("Table dialog ended with Cancel.\n");
        return;
    }
    acutPrintf("Table dialog ended with OK, %zu rows:\n", rows.size());
    for (const Kry_StringArray& row : rows) {
        std::string line;
        for (int i = 0; i < row.length(); ++i) line += (i ? ";" : "") + row[i].str();
        acutPrintf("  %s\n", line.c_str());
    }
}

void journal() {
    for (const std::string& line : journalLines()) acutPrintf("%s\n", line.c_str());
    clearJournal();
}

void macroData() {
    int number = 0;
    if (!dialogNumber(number)) return;
    auto* get = tabixEntry<decltype(GetDlgMacroData)>("_Z15GetDlgMacroDataiR9MacroData");
    if (!get) return;
    MacroData data;
    if (!get(number, data)) {
        cad::failCommand("GetDlgMacroData(" + std::to_string(number) + ") answered false.");
        return;
    }
    acutPrintf("Macro dialog %d: \"%s\", closed %d, deferred %d, object #%lld.\n", number, data.caption.c_str(),
               int(data.closed), int(data.deferClose),
               data.objectIds.length() > 0 ? (long long)data.objectIds[0].asOldId() : 0LL);
}

void macroDefer() {
    int number = 0, on = 0;
    if (!dialogNumber(number) || !cad::getInt("Defer (0 or 1): ", on)) return;
    auto placed = PlacedMacros.find(number);
    MacroData* live = placed == PlacedMacros.end() ? nullptr : FindLiveMacro(placed->second);
    if (!live) {
        cad::failCommand("*Error* No open macro dialog " + std::to_string(number) + ".");
        return;
    }
    live->deferClose = on != 0;
    acutPrintf("Macro dialog %d: close %s.\n", number, on ? "deferred" : "no longer deferred");
}

void macroClose() {
    int number = 0;
    if (!dialogNumber(number)) return;
    auto* end = tabixEntry<decltype(EndDlgMacroModeless)>("_Z19EndDlgMacroModelessi");
    if (!end) return;
    const bool ok = end(number);
    acutPrintf("EndDlgMacroModeless(%d) answered %s.\n", number, ok ? "true" : "false");
    if (!ok) cad::failCommand("*Error* The macro dialog was not closed.");
}

void macroCloseAll() {
    if (auto* all = tabixEntry<decltype(DestroyAllMacroDlgs)>("_Z19DestroyAllMacroDlgsv")) all();
}

void macroModal() {
    std::string caption;
    if (!cad::getString("Caption: ", caption)) return;
    auto* start = tabixEntry<decltype(StartDlgMacro)>("_Z13StartDlgMacroR9MacroData");
    if (!start) return;
    MacroData data;
    data.caption = caption;
    start(data);
    acutPrintf("Modal macro dialog ended, closed %d.\n", int(data.closed));
}

// The record the editor opens on: the library's macro definition of that
// name when there is one, else an empty record carrying the name. False
// (the command failed) for a name leading out of the folder or a definition
// that cannot be read.
bool editorRecord(const std::string& name, EditConstrData& data) {
    data = EditConstrData();
    data.macroName = name;
    Kry_String file;
    if (!pathInFolder(macroDefinitionFolder(), Kry_String(name) + ".dwg", file)) {
        cad::failCommand("*Error* The macro name \"" + name + "\" leads out of the folder " +
                         macroDefinitionFolder().str() + ".");
        return false;
    }
    if (!files::exists(file.str())) return true;
    if (!OpenMacroDefinition(file, data)) {
        cad::failCommand("*Error* The macro definition " + file.str() + " cannot be opened.");
        return false;
    }
    return true;
}

void editorOpen() {
    std::string name;
    if (!cad::getString("Macro name: ", name)) return;
    auto* start = tabixEntry<decltype(StartDlgEditConstraints)>("_Z23StartDlgEditConstraintsR14EditConstrData");
    if (!start) return;
    EditConstrData data;
    if (!editorRecord(name, data)) return;
    acutPrintf("StartDlgEditConstraints answered %s.\n", start(data) ? "true" : "false");
}

void editorClose() {
    if (auto* end = tabixEntry<decltype(EndDlgEditConstraints)>("_Z21EndDlgEditConstraintsv")) end();
}

void editorModal() {
    std::string name;
    if (!cad::getString("Macro name: ", name)) return;
    auto* start = tabixEntry<decltype(StartDlgEditConstrModal)>("_Z23StartDlgEditConstrModalR14EditConstrData");
    if (!start) return;
    EditConstrData data;
    if (!editorRecord(name, data)) return;
    acutPrintf("Modal macro editor ended with %s.\n", start(data) ? "OK" : "Cancel");
}

void designer() {
    std::string name;
    if (!cad::getString("Page template: ", name)) return;
    auto* start = tabixEntry<bool(const Kry_String&)>("_Z16StartDlgDesignerRK10Kry_String");
    if (!start) return;
    const Kry_String file = gSettings.libDir() + "Dialog Templates\\Dialog Design\\" + Kry_String(name) + ".txt";
    acutPrintf("Dialog designer on \"%s\" ended with %s.\n", file.c_str(), start(file) ? "OK" : "Cancel");
}

void selectMacro() {
    std::string folder;
    if (!cad::getString("Folder of macro drawings: ", folder)) return;
    using Start = bool(const Kry_String&, const Kry_StringArray&, const AcArray<bool>&, const int&, const int&,
                       Kry_String&, bool&, bool);
    auto* start = tabixEntry<Start>("_Z19StartDlgSelectMacroRK10Kry_StringRK15Kry_StringArrayRK7AcArrayIbERKiSA_RS_Rbb");
    if (!start) return;
    const int size = 96;
    Kry_String chosen;
    bool alternative = true;
    if (!start("", Kry_StringArray{gSettings.libDir() + Kry_String(folder) + "\\"}, AcArray<bool>{true}, size, size,
               chosen, alternative, true)) {
        acutPrintf("No macro chosen.\n");
        return;
    }
    if (alternative) acutPrintf("Closed with the alternative.\n");
    else acutPrintf("Macro chosen: %s\n", chosen.c_str());
}

// The library description the core library keeps: a group per kind of
// section and a type per profile table of the library.
DlgEditLibData sampleLibraryDescription() {
    DlgEditLibData data;
    data.GetAvailableFiles();
    data.groups.append({{"Walsprofielen", "Rolled sections", "Profil\xE9s lamin\xE9s", "Walzprofile"}, true,
                        "ProfSectionI", 1});
    data.groups.append({{"Buizen", "Hollow sections", "Profil\xE9s creux", "Hohlprofile"}, true,
                        "ProfSectionRectTube", 2});
    data.groups.append({{"Eigen profielen", "User sections", "Profil\xE9s utilisateur", "Eigene Profile"}, false,
                        "Unknown", 3});
    for (const Kry_String& table : data.tableNames) {
        auto* type = new SectionType;
        type->tableName = table;
        type->langs = Kry_StringArray{table, table, table, table};
        type->groupId = table == "RHS" ? 2 : table == "Bracket" ? 3 : 1;
        type->image = table == "RHS" ? "ProfSectionRectTube" : table == "L" ? "ProfSectionV" : "ProfSectionI";
        data.types.append(type);
    }
    return data;
}

void sectionLib() {
    std::string profile;
    if (!cad::getString("Full system name (- for none): ", profile)) return;
    using Start = bool(DlgEditLibData&, const Kry_String&);
    auto* start = tabixEntry<Start>("_Z23StartDlgEditLibSectionsR14DlgEditLibDataRK10Kry_String");
    if (!start) return;
    DlgEditLibData data = sampleLibraryDescription();
    const bool ok = start(data, profile == "-" ? Kry_String() : Kry_String(profile));
    acutPrintf("Section library editor ended with %s: %d groups, %d types, %d tables.\n", ok ? "OK" : "Cancel",
               data.groups.length(), data.types.length(), data.tableNames.length());
}

void libSimple() {
    std::string table, profile;
    if (!cad::getString("Profile table: ", table) || !cad::getString("Template profile: ", profile)) return;
    using Start = bool(const Kry_String&, Kry_ProfValuesTable&, int&);
    auto* start = tabixEntry<Start>("_Z21StartDlgEditLibSimpleRK10Kry_StringR19Kry_ProfValuesTableRi");
    if (!start) return;
    Kry_ProfValuesTable values;
    if (!values.readFromFile(Kry_String(table) + ".pr")) {
        cad::failCommand("*Error* No profile table " + table + ".");
        return;
    }
    int newIndex = -1;
    if (!start(Kry_String(profile), values, newIndex)) {
        acutPrintf("No section added.\n");
        return;
    }
    Kry_StringArray active;
    values.getFilteredSysNames(active);
    acutPrintf("Section added at %d: %s\n", newIndex, active.isValid(newIndex) ? active[newIndex].c_str() : "none");
}

// The groups of the library's cutting-stock folder: every folder below it
// with a "members.lst", whose rows (as in the list files) are the group's
// required members. The stock and purchase tables start empty; the dialog
// loads them from the group's list files.
DlgCSP2Data cuttingStockJob(bool stockOnly) {
    DlgCSP2Data data;
    data.stockOnly = stockOnly;
    data.list1.headers = Kry_StringArray{"Position", "Length", "Count"};
    data.list2.headers = Kry_StringArray{"Length", "Count", "Material"};
    data.list3.headers = Kry_StringArray{"Length", "Count", "Price"};
    const Kry_String folder = gSettings.libDir() + "Cutting Stock\\";
    Kry_StringArray memberFiles;
    ObjectExportFindFilesRecursive(folder, "members.lst", memberFiles);
    for (const Kry_String& file : memberFiles) {
        Kry_String group = getPath(file).mid(folder.length());
        group.removeAt(group.length() - 1, 1);
        if (group.isEmpty() || group.find('\\') >= 0) continue;
        Kry_StringArray lines;
        if (!ObjectExportReadFile(file, lines)) {
            acutPrintf("*Error* The members of %s could not be read.\n", group.c_str());
            continue;
        }
        Kry_Array<Kry_StringArray> rows;
        arrToArrArr(lines, rows, kListSeparator);
        const int id = data.newGroupId();
        data.groupIds.append(id);
        data.groupNames.append(group);
        data.list1.appendGroupRows(id, rows);
    }
    return data;
}

void cuttingStock() {
    int stockOnly = 0;
    if (!cad::getInt("Stock lists only (0 or 1): ", stockOnly)) return;
    auto* start = tabixEntry<bool(DlgCSP2Data&)>("_Z12StartDlgCSP2R11DlgCSP2Data");
    if (!start) return;
    DlgCSP2Data data = cuttingStockJob(stockOnly != 0);
    if (!start(data)) {
        acutPrintf("Cutting stock dialog ended with Cancel.\n");
        return;
    }
    acutPrintf("Cutting stock dialog ended with OK; the optimisation %s.\n",
               runCuttingStockOptimisation(data) ? "ran" : "did not run");
}

void cutPlan() {
    std::string name;
    if (!cad::getString("Cutting-stock group: ", name)) return;
    cutting::GroupTables tables;
    Kry_StringArray read;
    Kry_String error;
    cutting::Settings settings;
    if (!readGroupLists(name, tables, read, error) || !cutting::settingsFromConfig(settings, error)) {
        cad::failCommand("*Error* " + error.str());
        return;
    }
    for (int i = 0; i < read.length(); ++i) acutPrintf("Read %s\n", read[i].c_str());
    const cutting::GroupPlan plan = cutting::planGroup(tables, settings);
    for (int i = 0; i < plan.report.length(); ++i) acutPrintf("%s\n", plan.report[i].c_str());
    if (!plan.planned) {
        cad::failCommand("*Error* The group was not planned.");
        return;
    }
    Kry_String folder, file;
    if (!cuttingStockFolder(tables.name, folder) || !cutting::writePlanFile(folder, plan, file)) {
        cad::failCommand("*Error* The plan could not be written.");
        return;
    }
    acutPrintf("Plan written to %s\n", file.c_str());
}

void dstvPoints() {
    if (auto* start = tabixEntry<void()>("_Z18StartDSTVPointsDlgv")) start();
    acutPrintf("DSTV point groups closed.\n");
}

void tabixHello() { acutPrintf("A command of the group ARDOVAN_TABIX.\n"); }

void tabixGroup() {
    if (!commands()->addCommand("ARDOVAN_TABIX", "TABIXHELLO", "TABIXHELLO", 0, &tabixHello))
        cad::failCommand("*Error* TABIXHELLO is registered already.");
}

// In an installation the core library is this module, and its settings
// file "kryv6.cfg" lies beside it; the shared code behind the module may be
// anywhere. A settings file named in the environment still wins.
void useSettingsBesideModule() {
    if (const char* env = std::getenv("ARDOVAN_KRY_CFG"); env && *env) return;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&useSettingsBesideModule), &info) == 0 || !info.dli_fname) return;
    char resolved[PATH_MAX];
    const std::string native = ::realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    gSettings.setConfigPath(getPath(Kry_String(files::toSystem(native))) + "kryv6.cfg");
}

// What HELP says of each command of the group: the answers it asks for, in
// order, and what it does.
void describeCommands() {
    struct Help {
        const char* name;
        const char* arguments;
        const char* summary;
    };
    static constexpr Help kHelp[] = {
        {"MACROOPEN", "<keep focus 0|1> <caption>", "places a macro and opens its modeless macro dialog"},
        {"MACROSAMPLE", "<keep focus 0|1> <sample macro>",
         "places a macro of the library's Macros folder and opens its macro dialog"},
        {"MACRODATA", "<dialog number>", "prints what an open macro dialog holds"},
        {"MACRODEFER", "<dialog number> <0|1>", "defers (1) or allows (0) the closing of a macro dialog"},
        {"MACROCLOSE", "<dialog number>", "closes a modeless macro dialog"},
        {"MACROCLOSEALL", "", "closes every macro dialog"},
        {"MACROMODAL", "<caption>", "runs a modal macro dialog"},
        {"JOURNAL", "", "prints and forgets the core library's journal of drawing changes"},
        {"DESIGNER", "<page template>", "opens the dialog designer on a page template of the library"},
        {"EDITOROPEN", "<macro name>",
         "opens the macro editor beside the drawing, on the library's macro definition of that name if any"},
        {"EDITORCLOSE", "", "closes the macro editor opened beside the drawing"},
        {"EDITORMODAL", "<macro name>", "runs the macro editor until it is closed"},
        {"SELECTMACRO", "<folder of macro drawings>", "chooses a macro from the drawings in a library folder"},
        {"CUTTINGSTOCK", "<stock lists only 0|1>",
         "prepares the cutting-stock optimisation of the library's groups; OK runs it"},
        {"DSTVPOINTS", "", "opens the DSTV point groups of the library"},
        {"CUTPLAN", "<cutting-stock group>",
         "plans the cuts of a group from its lists, prints the plan and writes it as Plan<N>.cut beside them"},
        {"MACROSAMPLEMODAL", "<sample macro>", "runs a macro of the library's Macros folder in a modal macro dialog"},
        {"MACROCUTS", "<sample macro> <cut name>", "places a sample macro and defines a new cut of it"},
        {"PROFCUTS", "<profile>", "places a profile with two cuts and lists them in the profile cuts dialog"},
        {"TABLE", "<profile table>", "edits a profile table of the library in the table dialog"},
        {"EVALUATE", "", "opens the formula window on the spreadsheet c:\\a\\t3.sss and evaluates its first cell"},
        {"TABIXGROUP", "", "adds the command TABIXHELLO in a group of its own"},
        {"TABIXHELLO", "", "prints a line (a command of the group ARDOVAN_TABIX)"},
        {"SECTIONLIB", "<full system name, - for none>",
         "runs the section library editor on the library's profile tables"},
        {"LIBSIMPLE", "<profile table> <template profile>", "adds a profile to a table of the library by example"},
    };
    for (const Help& h : kHelp) cad::describeCommand(h.name, h.arguments, h.summary);
}

void registerCommands() {
    useSettingsBesideModule();
    describeCommands();
    // The editor's cut button reaches Tabix's cuts dialog as the core
    // library does: through the linker, when the button is pressed.
    setMacroCutsDialogLauncher([](DlgMacroCutsData& data, bool& escaped) {
        using Start = bool(DlgMacroCutsData&, bool&);
        auto* start = tabixEntry<Start>("_Z17StartDlgMacroCutsR16DlgMacroCutsDataRb");
        return start && start(data, escaped);
    });
    struct Entry {
        const char* name;
        AcRxFunctionPtr function;
    };
    const Entry entries[] = {
        {"MACROOPEN", &macroOpen},     {"MACRODATA", &macroData},     {"MACRODEFER", &macroDefer},
        {"MACROCLOSE", &macroClose},   {"MACROCLOSEALL", &macroCloseAll}, {"MACROMODAL", &macroModal},
        {"MACROSAMPLE", &macroSample}, {"JOURNAL", &journal},       {"DESIGNER", &designer},
        {"EDITOROPEN", &editorOpen},   {"EDITORCLOSE", &editorClose}, {"EDITORMODAL", &editorModal},
        {"SELECTMACRO", &selectMacro}, {"TABIXGROUP", &tabixGroup},
        {"SECTIONLIB", &sectionLib},   {"LIBSIMPLE", &libSimple},
        {"CUTTINGSTOCK", &cuttingStock}, {"DSTVPOINTS", &dstvPoints},   {"CUTPLAN", &cutPlan},
        {"MACROSAMPLEMODAL", &macroSampleModal}, {"MACROCUTS", &macroCuts}, {"PROFCUTS", &profCuts},
        {"TABLE", &table},             {"EVALUATE", &evaluate},
    };
    for (const Entry& e : entries) commands()->addCommand(kGroup, e.name, e.name, 0, e.function);
    drawing_commands::registerCommands(commands(), kGroup);
}

void unregisterCommands() {
    setMacroCutsDialogLauncher(nullptr);
    commands()->removeGroup(kGroup);
    PlacedMacros.clear();
    drawing_commands::reset();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message,
                                                                                void* appId) {
    return suite_module::handleEntry(message, appId, &registerCommands, &unregisterCommands);
}
