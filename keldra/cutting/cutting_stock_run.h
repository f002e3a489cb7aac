// The core library's cutting-stock optimisation, run on the input that the
// cutting-stock dialog prepared: once StartDlgCSP2 ends with OK, its caller
// hands the edited record here.
#pragma once

#include "keldra/cutting/csp2_data.h"
#include "keldra/cutting/cutting_plan.h"

#include <vector>

// Runs the optimisation on `data`: for every group, the required members of
// list1 cut from the stock lengths of list2, with the purchase lengths of
// list3 where stock runs short (keldra/cutting/cutting_plan.h). Each group's
// plan is written as a plan file "Plan<N>.cut" into the group's folder, and
// the plans of all groups are shown in the information dialog. True when it
// ran (a group with bad input is reported, not a failure of the run).
//
// The run is recorded in the journal, its input first: one line
// "cutting stock run: <n> groups" and then, for each group in order,
// "cutting stock group <id> \"<name>\": <a> members, <b> stock, <c> purchase"
// with the row counts of the three tables; then one line per group,
// "cutting stock plan \"<name>\": <bars> bars, <file>" or
// "cutting stock plan \"<name>\": not planned".
bool runCuttingStockOptimisation(const DlgCSP2Data& data);

// The plans of every group, each written into its group's folder; the
// report lines of all groups, between lines of hyphens. Settings that
// cannot be read stop the run with one report line.
struct CuttingStockRun {
    std::vector<cutting::GroupPlan> groups;
    Kry_StringArray files;  // per group, "" when not written
    Kry_StringArray lines;
};
CuttingStockRun planCuttingStock(const DlgCSP2Data& data);

// The group folder "<library>Cutting Stock\\<name>\\"; false for a name that
// would lead out of "Cutting Stock\\".
bool cuttingStockFolder(const Kry_String& group, Kry_String& folder);

// A group's lists as the library keeps them: the required members of
// "members.lst" and the newest "*.shp" (stock) and "*.buy" (purchase) list
// of the group's folder (the latest modification time; of equal times the
// first by name). A missing stock or purchase list leaves its table empty;
// `read` names the files read. False with `error` when the folder or its
// members list cannot be read.
bool readGroupLists(const Kry_String& group, cutting::GroupTables& tables, Kry_StringArray& read, Kry_String& error);
