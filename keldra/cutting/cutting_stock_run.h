// The core library's cutting-stock optimisation, run on the input that the
// cutting-stock dialog prepared: once StartDlgCSP2 ends with OK, its caller
// hands the edited record here.
#pragma once

#include "keldra/cutting/csp2_data.h"

// Runs the optimisation on `data`: for every group, the required members of
// list1 cut from the stock lengths of list2, with the purchase lengths of
// list3 where stock runs short. True when it ran.
//
// The run is recorded in the journal, its input first: one line
// "cutting stock run: <n> groups" and then, for each group in order,
// "cutting stock group <id> \"<name>\": <a> members, <b> stock, <c> purchase"
// with the row counts of the three tables.
bool runCuttingStockOptimisation(const DlgCSP2Data& data);
