// The cutting plan of one group of the cutting-stock tables: the group's
// rows read as numbers, the optimiser run on them, and the result as lines
// for the information dialog and as rows of a plan file.
//
// The tables' columns, as the cutting-stock dialog holds them:
//   members   position, length (mm), count
//   stock     length (mm), count (empty: no limit), material
//   purchase  length (mm), count (empty: no limit), price of one bar
// Rows whose texts are all blank are skipped (a row added and left empty).
//
// The members are cut from the stock first, and where the stock runs short
// the rest is cut from purchase lengths: first the least stock material,
// then, for what is left, the lowest price (when a purchase row has no
// price, lengths decide instead of prices). A member longer than every stock length goes to the
// purchase lengths at once.
//
// Settings from the core library's configuration: "cuttingKerf" (mm, 3
// when absent), "cuttingMinOffcut" (mm, 1000 when absent; shorter rests are
// waste) and "cuttingTimeLimit" (seconds for each optimisation, 2 when
// absent).
#pragma once

#include "keldra/cutting/cutting_stock.h"
#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

namespace cutting {

struct GroupTables {
    Kry_String name;
    Kry_Array<Kry_StringArray> members, stock, purchase;
};

struct GroupPlan {
    Kry_String name;
    bool planned = false;     // false: `error` says why nothing was planned
    Kry_String error;
    Job fromStock, fromPurchase;
    Plan stockPlan, purchasePlan;
    bool usedStock = false, usedPurchase = false;
    bool complete = false;    // every member is cut
    Kry_String missing;       // what could not be cut, when not complete
    // Lines for the information dialog and the host's command line.
    Kry_StringArray report;
    // The plan file's rows, each led by its kind:
    //   "pattern", bars, stock length, "stock"/"purchase", cuts, rest, "offcut"/"waste"
    //     where cuts is "<n> x <length> [<positions>]" joined with "; "
    //   "used", "stock"/"purchase", stock length, bars, available ("" without limit)
    //   "missing", position, length, count
    //   "total", pieces, member length, stock length, kerf, offcuts, offcut length, waste, cost
    //   "bound", "stock"/"purchase", lower bound, plan cost, "proven"/"limit"/"short"
    //     (no bound while the stock is short: "short" and an empty bound)
    Kry_Array<Kry_StringArray> rows;
};

// The settings from the configuration; false with `error` for a value that
// is not a number in range.
bool settingsFromConfig(Settings& settings, Kry_String& error);

// Plans one group. Never fails as a call: bad input gives planned == false
// and an `error` naming the table, row and text, and a report of one line.
GroupPlan planGroup(const GroupTables& tables, const Settings& settings);

// Reads the group's rows as numbers into the two jobs; false with `error`
// for the first text that is not what its column needs.
bool jobsFromTables(const GroupTables& tables, const Settings& settings, Job& fromStock, Job& fromPurchase,
                    Kry_String& error);

// Writes the plan's rows to "Plan<N>.cut" in `folder` (created when
// missing), N one above the highest number there; `path` is the file.
bool writePlanFile(const Kry_String& folder, const GroupPlan& plan, Kry_String& path);

// A text as a number of the tables: blanks around it allowed, digits with
// at most one decimal point ("." or ","), no exponent; counts are whole.
bool parseLength(const Kry_String& text, double& value);
bool parseCount(const Kry_String& text, long long& value);

}  // namespace cutting
