// Formula benchmarks against the peer engine libixion 0.17 on the same two
// workloads in the same run:
//  - 100 000 cells  C{r} = A{r}*2+B{r}
//  - 10 000 cells   B{r} = SUM(A{r}:A{r+99})
// Reported for each: setting the formulas up (parse, insert, register),
// full recalculation, and for ours a one-cell change that recalculates
// only its dependents, with a read of one of them (the first change also
// builds the index of who reads what, so the set-up ratio counts it in;
// the next one shows the steady cost). Without ixion only our figures are
// reported.
//
// Further: one change in sheets of 1 000 to 100 000 SUM formulas; a chain
// entered bottom-up with automatic recalculation, against the same chain
// entered top-down; and the heap taken by the formula cells of both
// engines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "spread/sheet.h"
#include "reader_memory.h"

#ifdef SPREAD_BENCH_IXION
#include <ixion/address.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#endif

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Workload {
    int formulas;
    int dataRows;
    // formula text for row r (1-based) without "="
    std::string (*text)(int r);
    int formulaCol;  // 1-based
};

// Appended piece by piece: gcc 12 at -O3 warns falsely on "literal" + string.
std::string arith(int r) {
    std::string s = "A";
    s += std::to_string(r);
    s += "*2+B";
    s += std::to_string(r);
    return s;
}
std::string sums(int r) {
    std::string s = "SUM(A";
    s += std::to_string(r);
    s += ":A";
    s += std::to_string(r + 99);
    s += ')';
    return s;
}

const Workload kArith{100000, 100000, arith, 3};
const Workload kSums{10000, 10099, sums, 2};

struct Times { double setup = 0, recalc = 0, change = 0, nextChange = 0; double check = 0; };

Times runOurs(const Workload& w) {
    Times t;
    spread::Sheet s;
    s.setMaxCols(4);
    s.setMaxRows(w.dataRows);
    s.setBool(spread::option::AutoCalc, false);
    for (int r = 1; r <= w.dataRows; ++r) {
        s.setData(1, r, std::to_string(r));
        if (w.formulaCol == 3) s.setData(2, r, std::to_string(r % 7));
    }
    std::vector<std::string> texts(w.formulas);
    for (int r = 1; r <= w.formulas; ++r) {
        texts[r - 1] = "=";
        texts[r - 1] += w.text(r);
    }
    auto t0 = Clock::now();
    for (int r = 1; r <= w.formulas; ++r) s.setFormula(w.formulaCol, r, texts[r - 1]);
    auto t1 = Clock::now();
    s.recalc();
    auto t2 = Clock::now();
    s.setBool(spread::option::AutoCalc, true);  // nothing is stale: no work
    auto t3 = Clock::now();
    double read = 0;
    s.setData(1, 50, "1000");
    s.getFloat(w.formulaCol, 50, read);
    auto t4 = Clock::now();
    s.setData(1, 60, "2000");  // the index of who reads what now exists
    s.getFloat(w.formulaCol, 60, read);
    auto t5 = Clock::now();
    benchmark::DoNotOptimize(read);
    t.nextChange = seconds(t4, t5);
    t.setup = seconds(t0, t1);
    t.recalc = seconds(t1, t2);
    t.change = seconds(t3, t4);
    double v = 0;
    s.getFloat(w.formulaCol, 50, v);
    t.check = v;
    return t;
}

#ifdef SPREAD_BENCH_IXION
Times runIxion(const Workload& w) {
    Times t;
    ixion::model_context cxt{{w.dataRows + 10, 10}};
    cxt.append_sheet("s");
    auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
    for (int r = 1; r <= w.dataRows; ++r) {
        cxt.set_numeric_cell(ixion::abs_address_t(0, r - 1, 0), r);
        if (w.formulaCol == 3) cxt.set_numeric_cell(ixion::abs_address_t(0, r - 1, 1), r % 7);
    }
    std::vector<std::string> texts(w.formulas);
    for (int r = 1; r <= w.formulas; ++r) texts[r - 1] = w.text(r);
    ixion::abs_range_set_t dirty;
    auto t0 = Clock::now();
    for (int r = 1; r <= w.formulas; ++r) {
        ixion::abs_address_t pos(0, r - 1, w.formulaCol - 1);
        auto tokens = ixion::parse_formula_string(cxt, pos, *resolver, texts[r - 1]);
        auto* cell = cxt.set_formula_cell(pos, std::move(tokens));
        ixion::register_formula_cell(cxt, pos, cell);
        dirty.insert(ixion::abs_range_t(pos));
    }
    auto t1 = Clock::now();
    auto sorted = ixion::query_and_sort_dirty_cells(cxt, ixion::abs_range_set_t(), &dirty);
    ixion::calculate_sorted_cells(cxt, sorted, 0);
    auto t2 = Clock::now();
    t.setup = seconds(t0, t1);
    t.recalc = seconds(t1, t2);
    t.check = cxt.get_numeric_value(ixion::abs_address_t(0, 49, w.formulaCol - 1));
    return t;
}
#endif

void report(benchmark::State& state, const Workload& w) {
    Times ours, peer;
    for (auto _ : state) {
        ours = runOurs(w);
#ifdef SPREAD_BENCH_IXION
        peer = runIxion(w);
#endif
        state.SetIterationTime(ours.setup + ours.recalc);
    }
    state.counters["ours_setup_ms"] = ours.setup * 1e3;
    state.counters["ours_recalc_ms"] = ours.recalc * 1e3;
    state.counters["ours_one_change_ms"] = ours.change * 1e3;
    state.counters["ours_next_change_ms"] = ours.nextChange * 1e3;
    state.counters["next_change_vs_full"] = ours.nextChange / ours.recalc;
#ifdef SPREAD_BENCH_IXION
    state.counters["ixion_setup_ms"] = peer.setup * 1e3;
    state.counters["ixion_recalc_ms"] = peer.recalc * 1e3;
    // Our set-up leaves the index of who reads what to the first change.
    state.counters["setup_ratio"] = (ours.setup + ours.change) / peer.setup;
    state.counters["recalc_ratio"] = ours.recalc / peer.recalc;
    // Both engines must agree before their speeds mean anything.
    double oursBefore = w.formulaCol == 3 ? 50 * 2 + 50 % 7 : 0;
    if (w.formulaCol == 3 && peer.check != oursBefore) state.SkipWithError("ixion disagrees");
#endif
    benchmark::DoNotOptimize(ours.check);
}

void BM_Arith100k(benchmark::State& state) { report(state, kArith); }
void BM_Sum10k(benchmark::State& state) { report(state, kSums); }
BENCHMARK(BM_Arith100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Sum10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One change in a sheet of state.range(0) formulas SUM(A{r}:A{r+99}), with
// a read of one formula that reads the changed cell: the median of 41
// changes spread over the sheet, once the index exists. Against the full
// recalculation of the same sheet in the same run.
void BM_OneChangeInSums(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double change = 0, full = 0;
    for (auto _ : state) {
        spread::Sheet s;
        s.setMaxCols(4);
        s.setMaxRows(n + 99);
        s.setBool(spread::option::AutoCalc, false);
        for (int r = 1; r <= n + 99; ++r) s.setData(1, r, std::to_string(r));
        for (int r = 1; r <= n; ++r) s.setFormula(2, r, "=" + sums(r));
        auto t0 = Clock::now();
        s.recalc();
        full = seconds(t0, Clock::now());
        s.setBool(spread::option::AutoCalc, true);
        double v = 0;
        s.setData(1, 1, "0");
        s.getFloat(2, 1, v);
        std::vector<double> took;
        for (int i = 0; i < 41; ++i) {
            const int row = 1 + static_cast<int>((static_cast<long long>(i) * 7919) % n);
            auto t1 = Clock::now();
            s.setData(1, row, std::to_string(i));
            s.getFloat(2, row, v);
            took.push_back(seconds(t1, Clock::now()));
        }
        std::sort(took.begin(), took.end());
        change = took[took.size() / 2];
        benchmark::DoNotOptimize(v);
        state.SetIterationTime(change);
    }
    state.counters["change_ms"] = change * 1e3;
    state.counters["full_recalc_ms"] = full * 1e3;
    state.counters["change_vs_full"] = change / full;
}
BENCHMARK(BM_OneChangeInSums)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A chain A{r} = A{r-1}+1 over state.range(0) rows entered with automatic
// recalculation, from the bottom up (every formula is read by the one
// entered before it) and from the top down in the same run; then the last
// cell is read.
double enterChain(int n, bool bottomUp) {
    spread::Sheet s;
    s.setMaxCols(1);
    s.setMaxRows(n);
    s.setData(1, 1, "1");
    auto t0 = Clock::now();
    for (int i = 2; i <= n; ++i) {
        const int r = bottomUp ? n + 2 - i : i;
        s.setFormula(1, r, "=A" + std::to_string(r - 1) + "+1");
    }
    double v = 0;
    s.getFloat(1, n, v);
    const double t = seconds(t0, Clock::now());
    if (v != n) std::abort();
    return t;
}

void BM_ChainEnteredBottomUp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double up = 0, down = 0;
    for (auto _ : state) {
        up = enterChain(n, true);
        down = enterChain(n, false);
        state.SetIterationTime(up);
    }
    state.counters["bottom_up_ms"] = up * 1e3;
    state.counters["top_down_ms"] = down * 1e3;
    state.counters["bottom_up_vs_top_down"] = up / down;
}
BENCHMARK(BM_ChainEnteredBottomUp)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The heap that state.range(0) formula cells C{r} = A{r}*2+B{r} take with
// their data cells, set up and calculated, in both engines.
void BM_FormulaMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    long long ours = 0, peer = 0;
    for (auto _ : state) {
        ours = reader_memory::peakOf([&] {
            spread::Sheet s;
            s.setMaxCols(4);
            s.setMaxRows(n);
            s.setBool(spread::option::AutoCalc, false);
            for (int r = 1; r <= n; ++r) {
                s.setData(1, r, std::to_string(r));
                s.setData(2, r, std::to_string(r % 7));
                s.setFormula(3, r, "=" + arith(r));
            }
            s.recalc();
            s.setBool(spread::option::AutoCalc, true);
            s.setData(1, 1, "5");  // the index of who reads what
        });
#ifdef SPREAD_BENCH_IXION
        peer = reader_memory::peakOf([&] {
            ixion::model_context cxt{{n + 10, 10}};
            cxt.append_sheet("s");
            auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
            ixion::abs_range_set_t dirty;
            for (int r = 1; r <= n; ++r) {
                cxt.set_numeric_cell(ixion::abs_address_t(0, r - 1, 0), r);
                cxt.set_numeric_cell(ixion::abs_address_t(0, r - 1, 1), r % 7);
                ixion::abs_address_t pos(0, r - 1, 2);
                auto tokens = ixion::parse_formula_string(cxt, pos, *resolver, arith(r));
                auto* cell = cxt.set_formula_cell(pos, std::move(tokens));
                ixion::register_formula_cell(cxt, pos, cell);
                dirty.insert(ixion::abs_range_t(pos));
            }
            auto sorted = ixion::query_and_sort_dirty_cells(cxt, ixion::abs_range_set_t(), &dirty);
            ixion::calculate_sorted_cells(cxt, sorted, 0);
        });
#endif
    }
    state.counters["ours_MB"] = ours / 1e6;
    state.counters["ours_bytes_per_formula"] = static_cast<double>(ours) / n;
#ifdef SPREAD_BENCH_IXION
    state.counters["ixion_MB"] = peer / 1e6;
    state.counters["ixion_bytes_per_formula"] = static_cast<double>(peer) / n;
    state.counters["ours_vs_ixion"] = static_cast<double>(ours) / static_cast<double>(peer);
#endif
}
BENCHMARK(BM_FormulaMemory)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
