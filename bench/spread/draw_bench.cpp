// Painting a grid of 100 000 rows against painting one of 100 rows, both
// filled in every cell, in the same iteration: the ratio stays near 1
// because a paint touches only the cells in view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "spread/control.h"
#include "ui/desktop.h"
#include "ui/paint.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

spread::GridWindow* makeGrid(ui::Window& host, int rows) {
    auto* g = host.addChild(std::make_unique<spread::GridWindow>(), 100 + rows % 7, "", ui::Rect::fromSize(0, 0, 800, 600),
                            ui::style::child | ui::style::visible);
    spread::Sheet& s = g->sheet();
    s.setMaxCols(8);
    s.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 8; ++c) s.setData(c, r, "cell " + std::to_string(r));
    s.setCellTypeRange(2, 1, 2, rows, spread::CellType::checkBox(768, "", 6, 0, 0));
    // The middle of the grid is in view, so nothing is cheap for being at the top.
    g->showCell(1, rows / 2);
    return g;
}

void BM_PaintLargeAgainstSmall(benchmark::State& state) {
    ui::Window host("Host");
    host.create(nullptr, 0, "host", ui::Rect::fromSize(0, 0, 800, 600), ui::style::visible);
    spread::GridWindow* small = makeGrid(host, 100);
    spread::GridWindow* large = makeGrid(host, 100000);
    ui::DeviceContext dc({800, 600});
    double ts = 0, tl = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        small->paintSelf(dc);
        auto t1 = Clock::now();
        large->paintSelf(dc);
        auto t2 = Clock::now();
        ts += seconds(t0, t1);
        tl += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    state.counters["rows100_ms"] = ts * 1e3 / state.iterations();
    state.counters["rows100k_ms"] = tl * 1e3 / state.iterations();
    state.counters["ratio"] = tl / ts;
    state.counters["cells_painted"] = large->lastPaintedCells();
    host.destroy();
}
BENCHMARK(BM_PaintLargeAgainstSmall)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
