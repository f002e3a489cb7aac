// Whole-column texts through the grid wrapper against the same work on the
// grid control directly, measured in the same iteration on the same grid of
// 100 000 rows:
//  - write: setColumnTexts(col, texts, false) against setData of each row;
//  - read: getColumnTexts(col, texts, value) against reading each row's
//    value text into a list.
// The counters write_ratio and read_ratio are wrapper time / direct time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tabix/grid/kry_spread.h"
#include "ui/controls.h"
#include "ui/desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_ColumnTexts(benchmark::State& state) {
    ui::Window host;
    host.create(nullptr, 0, "bench", ui::Rect::fromSize(0, 0, 800, 600), ui::style::visible | ui::style::caption);
    host.addChild(std::make_unique<ui::Static>(), 1000, "", ui::Rect::fromSize(0, 0, 700, 500),
                  ui::style::child | ui::style::visible);
    Kry_Spread grid;
    if (!grid.createFromPlaceholder(&host, 1000, true) || !grid.setColCount(4, false) || !grid.setRowCount(kRows)) {
        state.SkipWithError("no grid");
        return;
    }
    spread::Sheet& sheet = grid.sheet();
    std::vector<std::string> plain(kRows);
    Kry_StringArray texts;
    for (int i = 0; i < kRows; ++i) {
        plain[i] = "text " + std::to_string(i);
        texts.append(plain[i]);
    }
    std::vector<std::string> plainOut;
    Kry_StringArray textsOut;
    double directWrite = 0, directRead = 0, wrapWrite = 0, wrapRead = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int r = 0; r < kRows; ++r) sheet.setData(2, r + 1, plain[r]);
        auto t1 = Clock::now();
        plainOut.clear();
        for (int r = 1; r <= kRows; ++r) {
            std::string t;
            sheet.cellText(2, r, spread::TextKind::Value, t);
            plainOut.push_back(std::move(t));
        }
        benchmark::DoNotOptimize(plainOut.data());
        auto t2 = Clock::now();
        grid.setColumnTexts(3, texts, false);
        auto t3 = Clock::now();
        grid.getColumnTexts(3, textsOut, 3);
        benchmark::DoNotOptimize(&textsOut);
        auto t4 = Clock::now();
        directWrite += seconds(t0, t1);
        directRead += seconds(t1, t2);
        wrapWrite += seconds(t2, t3);
        wrapRead += seconds(t3, t4);
        state.SetIterationTime(seconds(t2, t4));
    }
    if (textsOut.length() != kRows || textsOut[kRows - 1] != plainOut[kRows - 1]) state.SkipWithError("wrong read");
    double n = static_cast<double>(state.iterations());
    state.counters["direct_write_ms"] = directWrite * 1e3 / n;
    state.counters["direct_read_ms"] = directRead * 1e3 / n;
    state.counters["wrapper_write_ms"] = wrapWrite * 1e3 / n;
    state.counters["wrapper_read_ms"] = wrapRead * 1e3 / n;
    state.counters["write_ratio"] = wrapWrite / directWrite;
    state.counters["read_ratio"] = wrapRead / directRead;
    host.destroy();
}
BENCHMARK(BM_ColumnTexts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
