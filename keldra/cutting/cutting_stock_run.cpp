/*
 * Carries the edited dialog record through planning to disk and screen.
 * runCuttingStockOptimisation journals the input, lets planCuttingStock plan each group and write
 * its plan file, then journals the results and opens the information dialog. readGroupLists works
 * the other way round and loads a group's tables from the list files in its folder. Both
 * directions get that folder from cuttingStockFolder, so a group name that is refused for writing
 * is refused for reading too.
 */
#include "keldra/cutting/cutting_stock_run.h"

#include <string>

#include "keldra/dialogs/dlg_info.h"
#include "keldra/journal.h"
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"

namespace {

const Kry_String kRule(std::string(116, '-'));

// Counts both parts of the plan, as a group may take bars from its stock and from its purchase
// lengths.
long long barsOf(const cutting::GroupPlan& plan) { return plan.stockPlan.bars + plan.purchasePlan.bars; }

}  // namespace

// On refusal `folder` keeps its old value. The closing backslash lets callers append a file name
// directly, as readGroupLists does with "members.lst".
bool cuttingStockFolder(const Kry_String& group, Kry_String& folder) {
    Kry_String path;
    if (!pathInFolder(gSettings.libDir() + "Cutting Stock\\", group, path)) return false;
    folder = path + "\\";
    return true;
}

CuttingStockRun planCuttingStock(const DlgCSP2Data& data) {
    CuttingStockRun run;
    cutting::Settings settings;
    Kry_String error;
    // Read once, before the first group: on failure `groups` and `files` stay empty and the error
    // is the one line the dialog shows.
    if (!cutting::settingsFromConfig(settings, error)) {
        run.lines.append(error);
        return run;
    }
    run.lines.append(kRule);
    // Ids and names are parallel arrays; the loop ends with the shorter one.
    for (int i = 0; i < data.groupIds.length() && i < data.groupNames.length(); ++i) {
        const int id = data.groupIds[i];
        cutting::GroupTables tables;
        tables.name = data.groupNames[i];
        tables.members = data.list1.groupRows(id);
        tables.stock = data.list2.groupRows(id);
        tables.purchase = data.list3.groupRows(id);
        cutting::GroupPlan plan = cutting::planGroup(tables, settings);
        Kry_String file;
        if (plan.planned) {
            Kry_String folder;
            // A plan that cannot be written does not end the run: the reason goes into this
            // group's report and the next group is planned as usual.
            if (!cuttingStockFolder(tables.name, folder))
                plan.report.append("  The plan was not written: the group's name leads out of the library folder.");
            else if (!cutting::writePlanFile(folder, plan, file))
                plan.report.append(Kry_String("  The plan could not be written into ") + folder + ".");
            else
                plan.report.append(Kry_String("  Plan written to ") + getFileName(file) + " in the group's folder.");
        }
        // Copied after the outcome of the writing was appended, so that it shows both here and in
        // the stored plan.
        for (int l = 0; l < plan.report.length(); ++l) run.lines.append(plan.report[l]);
        run.lines.append(kRule);
        // Appended for unplanned groups too, so that files[g] belongs to groups[g]; the journal
        // loop in runCuttingStockOptimisation relies on that index.
        run.files.append(file);
        run.groups.push_back(plan);
    }
    return run;
}

bool runCuttingStockOptimisation(const DlgCSP2Data& data) {
    // The input is journaled before planning starts, so it is on record even when planning does
    // not come to its end.
    journalWrite("cutting stock run: " + std::to_string(data.groupIds.length()) + " groups");
    for (int i = 0; i < data.groupIds.length(); ++i) {
        const int id = data.groupIds[i];
        journalWrite("cutting stock group " + std::to_string(id) + " \"" + data.groupNames[i].str() +
                     "\": " + std::to_string(data.list1.groupRowCount(id)) + " members, " +
                     std::to_string(data.list2.groupRowCount(id)) + " stock, " +
                     std::to_string(data.list3.groupRowCount(id)) + " purchase");
    }
    const CuttingStockRun run = planCuttingStock(data);
    for (std::size_t g = 0; g < run.groups.size(); ++g) {
        const cutting::GroupPlan& plan = run.groups[g];
        journalWrite("cutting stock plan \"" + plan.name.str() + "\": " +
                     (plan.planned ? std::to_string(barsOf(plan)) + " bars, " + getFileName(run.files[int(g)]).str()
                                   : std::string("not planned")));
    }
    DlgInfoData info;
    info.title = "Cutting plan";
    info.lines = run.lines;
    ExportStartDlgInfo(info);
    return true;
}

namespace {

// Answers an empty string when nothing matches. The comparison is strict, so the first of equal
// times stays: times 5, 9, 9 give the second file.
Kry_String newestFile(const Kry_String& folder, const Kry_String& pattern) {
    Kry_StringArray files;
    ObjectExportFindFiles(folder, pattern, files);
    Kry_String newest;
    std::time_t newestTime = 0;
    for (int i = 0; i < files.length(); ++i) {
        std::time_t time = 0;
        // A file whose time cannot be read is passed over and cannot become the newest.
        if (!ObjectExportGetFileTime(files[i], time)) continue;
        // The test for an empty name takes the first dated file whatever its time; a time of 0
        // would not beat the starting value.
        if (newest.isEmpty() || time > newestTime) {
            newest = files[i];
            newestTime = time;
        }
    }
    return newest;
}

// `rows` is not touched when the file cannot be read.
bool readRows(const Kry_String& path, Kry_Array<Kry_StringArray>& rows) {
    Kry_StringArray lines;
    if (!ObjectExportReadFile(path, lines)) return false;
    arrToArrArr(lines, rows, kListSeparator);
    return true;
}

}  // namespace

bool readGroupLists(const Kry_String& group, cutting::GroupTables& tables, Kry_StringArray& read, Kry_String& error) {
    Kry_String folder;
    if (!cuttingStockFolder(group, folder)) {
        error = Kry_String("The group name \"") + group + "\" leads out of the cutting-stock folder.";
        return false;
    }
    // Cleared once the folder is accepted, so rows of an earlier group cannot mix with this one.
    // After a later failure both hold what was read until then.
    tables = cutting::GroupTables{};
    tables.name = group;
    read.removeAll();
    const Kry_String members = folder + "members.lst";
    if (!readRows(members, tables.members)) {
        error = Kry_String("The members list ") + members + " cannot be read.";
        return false;
    }
    read.append(members);
    // Pairs each file pattern with the table it fills, so that both optional lists take the same
    // path.
    struct List {
        const char* pattern;
        Kry_Array<Kry_StringArray>* rows;
    } lists[] = {{"*.shp", &tables.stock}, {"*.buy", &tables.purchase}};
    for (const List& list : lists) {
        const Kry_String file = newestFile(folder, list.pattern);
        if (file.isEmpty()) continue;
        // A list that exists but cannot be read is an error, unlike one that is not there.
        if (!readRows(file, *list.rows)) {
            error = Kry_String("The list ") + file + " cannot be read.";
            return false;
        }
        read.append(file);
    }
    return true;
}
