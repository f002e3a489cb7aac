/*
 * Turns one group's tables into a cutting plan, a readable report and rows for a plan file. The
 * tables are parsed into two jobs, one cutting from stock and one from purchase lengths. Stock is
 * planned first; members it cannot hold or leaves uncut pass to the purchase job, and what that
 * cannot cut is reported as missing. Text and rows gather in one GroupPlan, which writePlanFile()
 * then stores under the next free number.
 */
#include "keldra/cutting/cutting_plan.h"

#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"

#include <cmath>
#include <cstdio>

namespace cutting {

namespace {

// A row without cells counts as blank too, as does one holding nothing but spaces.
bool blankRow(const Kry_StringArray& row) {
    for (int i = 0; i < row.length(); ++i)
        if (!row[i].trimmed().isEmpty()) return false;
    return true;
}

// A row may have fewer cells than the table has columns; the absent ones read as empty text.
Kry_String cell(const Kry_StringArray& row, int column) { return column < row.length() ? row[column] : Kry_String(); }

Kry_String quoted(const Kry_String& text) { return Kry_String("\"") + text + "\""; }

std::string money(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string metres(double mm) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f m", mm / 1000);
    return text;
}

// Splits `job` by whether a member fits some stock row with bars: the
// members that fit none go to `rest`.
void moveUnfitting(Job& job, Job& rest) {
    // Rows with a count of 0 have no bars and are ignored. If no row has bars this stays 0, and
    // every member of positive length goes to `rest`.
    double longest = 0;
    for (const Stock& s : job.stock)
        if (s.count != 0) longest = std::max(longest, s.length);
    std::vector<Member> fitting;
    // The moved members are added behind those already in `rest`, and both lists keep the original
    // order.
    for (const Member& m : job.members) (m.length <= longest ? fitting : rest.members).push_back(m);
    job.members = fitting;
}

// The members that `plan` left uncut, as members of their own.
std::vector<Member> missingMembers(const Job& job, const Plan& plan) {
    // plan.missing runs parallel to job.members, so the plan must come from this very job, with
    // its members unchanged since.
    std::vector<Member> missing;
    for (std::size_t r = 0; r < job.members.size() && r < plan.missing.size(); ++r)
        if (plan.missing[r] > 0) {
            Member m = job.members[r];
            // The copy carries the uncut count instead of the wanted one: 10 wanted with 3 uncut
            // becomes a member of 3.
            m.count = plan.missing[r];
            missing.push_back(m);
        }
    return missing;
}

std::string cutsText(const Pattern& pattern) {
    std::string text;
    for (const Cut& c : pattern.cuts) {
        if (!text.empty()) text += "; ";
        text += std::to_string(c.pieces) + " x " + formatLength(c.length);
        if (!c.positions.empty()) text += " " + c.positions;
    }
    return text;
}

// Adds one plan to the group's report and rows. `source` must be "purchase" for bought bars, since
// the wording and the pricing hang on that text. `job` must be the one that was optimised, because
// patterns and stockUsed refer to its stock rows by position.
void describe(const char* source, const Job& job, const Plan& plan, GroupPlan& out) {
    const bool purchase = std::string(source) == "purchase";
    for (const Pattern& p : plan.patterns) {
        const Stock& s = job.stock[std::size_t(p.stock)];
        std::string line = "  " + std::to_string(p.bars) + " x " + formatLength(s.length) + " mm " +
                           (purchase ? "bought" : "from stock") + ": " + cutsText(p);
        // A bar cut without remainder gets no such note in the report, while its row below still
        // states the remainder and its kind.
        if (p.remainder > 0) line += ", " + std::string(p.offcut ? "offcut " : "waste ") + formatLength(p.remainder) + " mm";
        out.report.append(line);
        out.rows.append(Kry_StringArray{"pattern", Kry_String(std::to_string(p.bars)), formatLength(s.length), source,
                                        cutsText(p), formatLength(p.remainder), p.offcut ? "offcut" : "waste"});
    }
    std::string used;
    for (std::size_t r = 0; r < job.stock.size(); ++r) {
        const Stock& s = job.stock[r];
        const std::string available = s.count == kUnlimited ? "" : std::to_string(s.count);
        // Unused lengths get a row as well; the report text leaves them out through the check that
        // follows. An empty last cell stands for an unlimited count.
        out.rows.append(Kry_StringArray{"used", source, formatLength(s.length), Kry_String(std::to_string(plan.stockUsed[r])),
                                        available});
        if (plan.stockUsed[r] == 0) continue;
        if (!used.empty()) used += ", ";
        used += std::to_string(plan.stockUsed[r]) + (available.empty() ? "" : " of " + available) + " x " +
                formatLength(s.length) + " mm";
    }
    // The first row can speak for all of them, because jobsFromTables() sets every cost to -1
    // unless all rows are priced. front() needs at least one stock row, which planGroup() ensures
    // by describing only plans it has run.
    const bool priced = purchase && job.stock.front().cost >= 0;
    auto amount = [&](double value) {
        // Part of a bar counts as a whole one, so a value worth 3.2 bars shows as 4. The small
        // subtraction keeps rounding noise from adding a bar: 3.0000001 stays 3.
        return plan.boundIsBars ? std::to_string((long long)std::ceil(value / plan.barCost - 1e-6)) + " bars"
               : priced        ? money(value)
                               : metres(value);
    };
    // Short stock makes the relaxation's value a penalty for what is left
    // uncut, no bound of the plan.
    const std::string bound = !plan.complete() ? "none while stock is short"
                              : amount(plan.lowerBound) + (plan.boundProven ? "" : " (relaxation stopped by the time limit)");
    out.report.append(std::string(purchase ? "  Bought: " : "  Stock used: ") + (used.empty() ? "none" : used) +
                      "; plan " + amount(plan.cost) + ", lower bound " + bound + ".");
    if (plan.limitReached)
        out.report.append("  The time limit of " + formatLength(job.settings.timeLimit) +
                          " s ended the search early; a better plan may exist.");
    // A short plan is marked "short" whether or not its bound was proven, and its bound cell is
    // left empty.
    out.rows.append(Kry_StringArray{"bound", source, plan.complete() ? Kry_String(plan.lowerBound, 3, true) : Kry_String(),
                                    Kry_String(plan.cost, 3, true),
                                    !plan.complete() ? "short" : plan.boundProven ? "proven" : "limit"});
}

}  // namespace

// Takes plain decimals with a point or a comma, so "1,5" gives 1.5. A second separator is refused,
// as in "1.234,5", and so are exponents. A leading sign is allowed, which leaves it to the caller
// to rule out negative values. `value` is untouched when the text is refused for its form.
bool parseLength(const Kry_String& text, double& value) {
    const std::string t = text.trimmed().str();
    if (t.empty() || t.size() > 30) return false;
    std::string digits;
    bool point = false, any = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if ((c == '.' || c == ',') && !point) {
            digits += '.';
            point = true;
        } else if ((c == '-' || c == '+') && i == 0) {
            digits += c;
        } else {
            return false;
        }
    }
    // Texts such as "." or "-" pass the loop without holding a digit.
    if (!any) return false;
    value = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(value);
}

// Digits with an optional leading plus; 0 is accepted and a minus is not. The limit of 15
// characters keeps the sum far below what a long long can hold. `value` is set only on success.
bool parseCount(const Kry_String& text, long long& value) {
    const std::string t = text.trimmed().str();
    if (t.empty() || t.size() > 15) return false;
    long long n = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A lone "+" is not skipped, so it fails the digit check below.
        if (t[i] == '+' && i == 0 && t.size() > 1) continue;
        if (t[i] < '0' || t[i] > '9') return false;
        n = n * 10 + (t[i] - '0');
    }
    value = n;
    return true;
}

// A blank setting takes its fallback, while an unreadable or negative one stops the reading.
// Values are stored one by one, so the settings before the faulty one have already been changed
// when this answers false.
bool settingsFromConfig(Settings& settings, Kry_String& error) {
    struct Key {
        const char* key;
        double* value;
        double fallback;
    } keys[] = {{"cuttingKerf", &settings.kerf, 3},
                {"cuttingMinOffcut", &settings.minOffcut, 1000},
                {"cuttingTimeLimit", &settings.timeLimit, 2}};
    for (const Key& k : keys) {
        const Kry_String text = gSettings.value(k.key).trimmed();
        double value = k.fallback;
        if (!text.isEmpty() && (!parseLength(text, value) || value < 0)) {
            error = Kry_String("The setting ") + k.key + " is not a number: " + quoted(text) + ".";
            return false;
        }
        *k.value = value;
    }
    return true;
}

// Parses the three tables into two jobs and stops at the first faulty cell, which `error` names.
// All members go into fromStock; fromPurchase gets only its lengths, and planGroup() gives it
// members later.
bool jobsFromTables(const GroupTables& tables, const Settings& settings, Job& fromStock, Job& fromPurchase,
                    Kry_String& error) {
    fromStock = Job{};
    fromPurchase = Job{};
    fromStock.settings = fromPurchase.settings = settings;
    // `what` is "length", "count" or "price".
    auto fault = [&](const char* table, int row, const std::string& what, const Kry_String& text) {
        const std::string expected = what == "count" ? "a whole count" : "a " + what;
        // Rows are numbered from 1 and blank rows are counted, so the number matches the row's
        // place in the table.
        error = Kry_String("Group ") + quoted(tables.name) + ", " + table + " row " + Kry_String(row + 1) + ": " +
                (text.trimmed().isEmpty() ? Kry_String("the ") + what + " is missing."
                                          : quoted(text.trimmed()) + " is not " + expected + ".");
        return false;
    };
    for (int r = 0; r < tables.members.length(); ++r) {
        const Kry_StringArray& row = tables.members[r];
        if (blankRow(row)) continue;
        Member m;
        m.position = cell(row, 0).trimmed().str();
        m.profile = tables.name.str();
        if (!parseLength(cell(row, 1), m.length)) return fault("members", r, "length", cell(row, 1));
        if (!parseCount(cell(row, 2), m.count)) return fault("members", r, "count", cell(row, 2));
        fromStock.members.push_back(m);
    }
    auto readStock = [&](const Kry_Array<Kry_StringArray>& rows, const char* table, bool priced, Job& job) {
        for (int r = 0; r < rows.length(); ++r) {
            const Kry_StringArray& row = rows[r];
            if (blankRow(row)) continue;
            Stock s;
            if (!parseLength(cell(row, 0), s.length)) return fault(table, r, "length", cell(row, 0));
            // A blank count is no fault: the Stock keeps the count it was created with. A blank
            // price below is treated the same way.
            if (!cell(row, 1).trimmed().isEmpty() && !parseCount(cell(row, 1), s.count))
                return fault(table, r, "count", cell(row, 1));
            if (priced && !cell(row, 2).trimmed().isEmpty() && !parseLength(cell(row, 2), s.cost))
                return fault(table, r, "price", cell(row, 2));
            job.stock.push_back(s);
        }
        return true;
    };
    if (!readStock(tables.stock, "stock", false, fromStock)) return false;
    if (!readStock(tables.purchase, "purchase", true, fromPurchase)) return false;
    // Prices decide only when every purchase row has one.
    bool allPriced = true;
    for (const Stock& s : fromPurchase.stock) allPriced = allPriced && s.cost >= 0;
    // One unpriced row drops the prices of all, since a priced and an unpriced length could not be
    // compared.
    if (!allPriced)
        for (Stock& s : fromPurchase.stock) s.cost = -1;
    return true;
}

// Runs the whole plan for one group. A failure comes back as a result with `error` set and the
// reason in the report, before `planned` is set. `planned` tells that the runs went through,
// `complete` that no member is left over.
GroupPlan planGroup(const GroupTables& tables, const Settings& settings) {
    GroupPlan out;
    out.name = tables.name;
    out.report.append(Kry_String("Cutting plan for ") + quoted(tables.name));
    auto failed = [&](const Kry_String& why) {
        out.error = why;
        out.report.append(Kry_String("  ") + why);
        return out;
    };
    // These refer into the result, so the members moved between the jobs below show in what the
    // caller gets.
    Job& stock = out.fromStock;
    Job& purchase = out.fromPurchase;
    if (!jobsFromTables(tables, settings, stock, purchase, out.error)) return failed(out.error);
    if (stock.members.empty()) return failed("There are no members to cut.");
    if (stock.stock.empty() && purchase.stock.empty()) return failed("There are no stock or purchase lengths.");
    std::string error;
    // Every member is checked before anything is cut, so that bad input is
    // told at once rather than after the stock run.
    Job all = stock;
    // The purchase job has no members yet, so the copy of the stock job with both lists of lengths
    // covers the whole group.
    all.stock.insert(all.stock.end(), purchase.stock.begin(), purchase.stock.end());
    if (!validate(all, error)) return failed(error);

    // With 6000 as the longest stock bar, members of 4000 stay and members of 8000 go to the
    // purchase job. If the stock run then leaves one 4000 uncut, that one follows them.
    moveUnfitting(stock, purchase);
    if (!stock.members.empty() && !stock.stock.empty()) {
        if (!optimise(stock, out.stockPlan, error)) return failed(error);
        out.usedStock = true;
        const std::vector<Member> missing = missingMembers(stock, out.stockPlan);
        purchase.members.insert(purchase.members.end(), missing.begin(), missing.end());
    } else {
        // Without a stock run the remaining members move over, and the list is cleared so that
        // none is held by both jobs.
        purchase.members.insert(purchase.members.end(), stock.members.begin(), stock.members.end());
        stock.members.clear();
    }
    // Members that fit no purchase length either stay missing.
    Job uncut;
    // With no purchase lengths at all, every member of positive length lands in `uncut`, and the
    // run below is skipped.
    moveUnfitting(purchase, uncut);
    if (!purchase.members.empty() && !purchase.stock.empty()) {
        if (!optimise(purchase, out.purchasePlan, error)) return failed(error);
        out.usedPurchase = true;
    }
    out.planned = true;
    if (out.usedStock) describe("stock", stock, out.stockPlan, out);
    if (out.usedPurchase) describe("purchase", purchase, out.purchasePlan, out);

    // What is missing is the purchase run's shortfall plus the members too long for it. The
    // shortfall of the stock run is not added here, as it already went into the purchase job.
    std::vector<Member> missing = out.usedPurchase ? missingMembers(purchase, out.purchasePlan) : purchase.members;
    missing.insert(missing.end(), uncut.members.begin(), uncut.members.end());
    out.complete = missing.empty();

    long long pieces = 0, offcuts = 0;
    double membersLength = 0, stockLength = 0, kerf = 0, offcutLength = 0, waste = 0, cost = 0;
    for (const Plan* plan : {&out.stockPlan, &out.purchasePlan}) {
        // A cut's pieces are per bar: 2 pieces in a pattern used for 5 bars make 10.
        for (const Pattern& p : plan->patterns)
            for (const Cut& c : p.cuts) pieces += c.pieces * p.bars;
        membersLength += plan->piecesLength;
        stockLength += plan->stockLength;
        kerf += plan->kerfLength;
        offcuts += plan->offcuts;
        offcutLength += plan->offcutLength;
        waste += plan->wasteLength;
    }
    // Stock bars add nothing to the cost; without a purchase run the total row shows 0.
    if (out.usedPurchase) cost = out.purchasePlan.cost;
    out.report.append("  Members cut: " + std::to_string(pieces) + " pieces, " + metres(membersLength) + " of " +
                      metres(stockLength) + " of bars; kerf " + metres(kerf) + "; " + std::to_string(offcuts) +
                      " offcuts, " + metres(offcutLength) + "; waste " + metres(waste) + ".");
    for (const Member& m : missing)
        out.rows.append(Kry_StringArray{"missing", m.position, formatLength(m.length), Kry_String(std::to_string(m.count))});
    out.rows.append(Kry_StringArray{"total", Kry_String(std::to_string(pieces)), formatLength(membersLength),
                                    formatLength(stockLength), formatLength(kerf), Kry_String(std::to_string(offcuts)),
                                    formatLength(offcutLength), formatLength(waste), Kry_String(cost, 2, true)});
    if (!out.complete) {
        // describeMissing() takes a job and a plan, so the leftovers of both runs are dressed up
        // as one pair, with the counts parallel to the members.
        Job shown;
        Plan none;
        shown.members = missing;
        none.missing.clear();
        for (const Member& m : missing) none.missing.push_back(m.count);
        out.missing = describeMissing(shown, none);
        out.report.append(Kry_String("  ") + out.missing);
    }
    return out;
}

// `folder` must end in its separator, because file names are joined straight onto it and cut off
// again by its length. `path` is set only once the file is written.
bool writePlanFile(const Kry_String& folder, const GroupPlan& plan, Kry_String& path) {
    if (!ObjectExportCreateDirectory(folder)) return false;
    Kry_StringArray existing;
    ObjectExportFindFiles(folder, "Plan*.cut", existing);
    long long highest = 0;
    for (int i = 0; i < existing.length(); ++i) {
        const Kry_String name = existing[i].mid(folder.length());
        long long n = 0;
        // "Plan" and ".cut" take 8 characters: "Plan12.cut" has 10, and the 2 from position 4 give
        // 12. "Plan.cut" and names with other text in the middle are ignored.
        if (name.length() > 8 && parseCount(name.mid(4, name.length() - 8), n)) highest = std::max(highest, n);
    }
    Kry_StringArray lines;
    // The rows are joined before the file is created, so a failure here leaves no file behind.
    if (!arrArrToArr(plan.rows, lines, kListSeparator)) return false;
    // Counting goes on from the highest number and gaps stay open: after Plan1 and Plan4 comes
    // Plan5. An empty folder starts with Plan1.
    const Kry_String file = folder + "Plan" + Kry_String(std::to_string(highest + 1)) + ".cut";
    if (!ObjectExportWriteFile(file, lines)) return false;
    path = file;
    return true;
}

}  // namespace cutting
