// Storage benchmarks, each reported as a ratio against a baseline measured
// in the same iteration:
//  - writing / reading one column of 100 000 texts against copying the same
//    texts between two std::vector<std::string>;
//  - inserting one row at the top of a 100 000-row grid against one linear
//    pass over the grid's texts;
//  - a loop of inserts at the end: the cost per insert for 1 000 and for
//    10 000 inserts (equal when the loop is linear).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "spread/sheet.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::vector<std::string> texts() {
    std::vector<std::string> t(kRows);
    for (int i = 0; i < kRows; ++i) t[i] = "text " + std::to_string(i);
    return t;
}

void BM_ColumnWriteRead(benchmark::State& state) {
    std::vector<std::string> src = texts(), dst(kRows);
    spread::Sheet s;
    s.setMaxCols(4);
    s.setMaxRows(kRows);
    double write = 0, read = 0, copy = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        dst = src;  // the baseline: one copy between two vectors
        benchmark::DoNotOptimize(dst.data());
        auto t1 = Clock::now();
        for (int r = 0; r < kRows; ++r) s.setData(2, r + 1, src[r]);
        auto t2 = Clock::now();
        for (int r = 0; r < kRows; ++r) dst[r] = s.data(2, r + 1);
        benchmark::DoNotOptimize(dst.data());
        auto t3 = Clock::now();
        copy += seconds(t0, t1);
        write += seconds(t1, t2);
        read += seconds(t2, t3);
        state.SetIterationTime(seconds(t1, t3));
    }
    state.counters["copy_ms"] = copy * 1e3 / state.iterations();
    state.counters["write_ms"] = write * 1e3 / state.iterations();
    state.counters["read_ms"] = read * 1e3 / state.iterations();
    state.counters["write_ratio"] = write / copy;
    state.counters["read_ratio"] = read / copy;
}
BENCHMARK(BM_ColumnWriteRead)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InsertRowAtTop(benchmark::State& state) {
    std::vector<std::string> src = texts();
    spread::Sheet s;
    s.setMaxCols(3);
    s.setMaxRows(kRows);
    for (int r = 0; r < kRows; ++r) s.setData(1, r + 1, src[r]);
    std::vector<std::string> dst(kRows);
    double insert = 0, pass = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int r = 0; r < kRows; ++r) dst[r] = s.data(1, r + 1);  // the baseline: one pass
        benchmark::DoNotOptimize(dst.data());
        auto t1 = Clock::now();
        s.insertRows(1);
        auto t2 = Clock::now();
        s.deleteRows(1);  // back to the same grid, not timed
        pass += seconds(t0, t1);
        insert += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    state.counters["pass_ms"] = pass * 1e3 / state.iterations();
    state.counters["insert_ms"] = insert * 1e3 / state.iterations();
    state.counters["ratio"] = insert / pass;
}
BENCHMARK(BM_InsertRowAtTop)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InsertLoopAtEnd(benchmark::State& state) {
    double perSmall = 0, perLarge = 0;
    for (auto _ : state) {
        double per[2];
        int counts[2] = {1000, 10000};
        for (int k = 0; k < 2; ++k) {
            spread::Sheet s;
            s.setMaxCols(2);
            s.setMaxRows(kRows);
            for (int r = 1; r <= kRows; r += 10) s.setData(1, r, "x");
            s.setFormula(2, 1, "=SUM(A1:A100)");
            auto t0 = Clock::now();
            for (int i = 0; i < counts[k]; ++i) {
                s.setMaxRows(s.maxRows() + 1);
                s.insertRows(s.maxRows());
            }
            per[k] = seconds(t0, Clock::now()) / counts[k];
        }
        perSmall += per[0];
        perLarge += per[1];
        state.SetIterationTime(per[1] * counts[1]);
    }
    state.counters["us_per_insert_1k"] = perSmall * 1e6 / state.iterations();
    state.counters["us_per_insert_10k"] = perLarge * 1e6 / state.iterations();
    state.counters["ratio"] = perLarge / perSmall;
}
BENCHMARK(BM_InsertLoopAtEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
