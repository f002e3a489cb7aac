// A group's lists read as numbers and planned: lines starting with "m" are
// member rows, "s" stock rows, "p" purchase rows (the rest of the line split
// at the list separator). Any bytes give a plan or a clear error, within the
// time limit; a plan never cuts more than was asked.
#include "keldra/cutting/cutting_plan.h"
#include "keldra/kry_files.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kry_StringArray lines;
    if (!linesFromText(bytes, lines)) return 0;
    cutting::GroupTables tables;
    tables.name = "Fuzz";
    for (int i = 0; i < lines.length(); ++i) {
        if (lines[i].isEmpty()) continue;
        Kry_Array<Kry_StringArray> row;
        arrToArrArr(Kry_StringArray{lines[i].mid(1)}, row, kListSeparator);
        const char kind = lines[i].at(0);
        if (kind == 'm') tables.members.append(row[0]);
        else if (kind == 's') tables.stock.append(row[0]);
        else if (kind == 'p') tables.purchase.append(row[0]);
    }
    cutting::Settings settings;
    settings.kerf = 3;
    settings.minOffcut = 500;
    settings.timeLimit = 0.2;
    const auto start = std::chrono::steady_clock::now();
    const cutting::GroupPlan plan = cutting::planGroup(tables, settings);
    // Two runs (stock, then purchase), each bounded, and a margin for the
    // sanitizers.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) std::abort();
    if (!plan.planned) {
        if (plan.error.isEmpty()) std::abort();
        return 0;
    }
    long long asked = 0, cut = 0;
    for (const cutting::Member& m : plan.fromStock.members) asked += m.count;
    for (const cutting::Member& m : plan.fromPurchase.members) asked += m.count;
    for (const cutting::Plan* p : {&plan.stockPlan, &plan.purchasePlan})
        for (const cutting::Pattern& pattern : p->patterns)
            for (const cutting::Cut& c : pattern.cuts) cut += c.pieces * pattern.bars;
    if (cut > asked) std::abort();
    return 0;
}
