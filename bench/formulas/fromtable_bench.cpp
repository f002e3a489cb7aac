// By-key "FROMTABLE" calls recalculated in the formula window: 1 000 calls
// into table files of 500, 5 000 and 50 000 rows, each size against the
// 500-row table in the same run (a look-up should not grow with its table),
// and against loading the 5 000-row table once. Every lookup opens its own
// window, as it does for a user; the driver closes each at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"
#include "spread/sheet.h"
#include "tabix/grid/dlg_formulas.h"
#include "tabix/grid/fromtable.h"
#include "ui/testing/driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCalls = 1000;
constexpr int kSizes[] = {500, 5000, 50000};
constexpr int kBaseRows = 500;

std::string key(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "P%05d", row);
    return text;
}

std::string tablePath(int rows) { return "c:\\bench\\table" + std::to_string(rows) + ".sss"; }
std::string callerPath(int rows) { return "c:\\bench\\caller" + std::to_string(rows) + ".sss"; }

void writeTable(int rows) {
    spread::Sheet table;
    table.setMaxCols(4);
    table.setMaxRows(rows);
    const char* titles[] = {"Name", "Height", "Width", "Weight"};
    for (int c = 1; c <= 4; ++c) table.setData(c, spread::kHeader, titles[c - 1]);
    table.setCellTypeRange(2, 1, 4, rows, spread::CellType::number(0x200, 2, -1e9, 1e9, false));
    for (int r = 1; r <= rows; ++r) {
        table.setData(1, r, key(r));
        table.setData(2, r, std::to_string(100 + r % 900));
        table.setData(3, r, std::to_string(50 + r % 300));
        table.setData(4, r, std::to_string(r % 97) + ".5");
    }
    files::writeFile(tablePath(rows), table.saveToText());

    spread::Sheet caller;
    caller.setMaxCols(2);
    caller.setMaxRows(kCalls);
    caller.addCustomFunction("FROMTABLE", 2, 4, spread::PassReferences, nullptr);
    // Keys spread over the whole table, so a row-by-row search would run
    // half of it on average.
    for (int r = 1; r <= kCalls; ++r)
        caller.setFormula(1, r, "=FROMTABLE(\"" + tablePath(rows) + "\", \"name\", \"Height\", \"" +
                                    key((r * 4999) % rows + 1) + "\")");
    files::writeFile(callerPath(rows), caller.saveToText());
}

// The drive with the tables and their calling sheets, made once per run.
// The run waits until the files are older than the time stamps'
// resolution margin, as the files of a library are: a younger file is
// compared by its bytes at every lookup.
struct Files {
    Files() {
        root = test_support::makeTempFolder("formulas_bench");
        if (root.empty()) std::abort();
        files::setDriveRoot(root.string());
        files::createFolder("c:\\bench\\");
        for (int rows : kSizes) writeTable(rows);
        std::int64_t newest = 0;
        for (int rows : kSizes) {
            files::FileStamp stamp;
            if (!files::fileStamp(tablePath(rows), stamp)) std::abort();
            newest = std::max(newest, stamp.latest());
        }
        while (files::fileClockNow() < newest + fromtable::TableCache::kStampMargin + 10'000'000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Files() {
        files::setDriveRoot("");
        fs::remove_all(root);
    }
    fs::path root;
};

Files& benchFiles() {
    static Files f;
    return f;
}

// Seconds of each of `times` recalculations of the calling sheet of a
// table of `rows` rows, after one that warms the shared table up.
std::vector<double> recalculations(int rows, int times, std::string* last = nullptr) {
    benchFiles();
    ui::testing::Driver driver;
    std::vector<double> took;
    bool ran = false;
    driver.onDialog(DlgFormulas::templateId, [&](ui::Window& w) {
        auto& dlg = dynamic_cast<DlgFormulas&>(w);
        if (dlg.mode == DlgFormulas::EvaluateCell && !ran) {
            ran = true;
            driver.click(dlg, DlgFormulas::recalculateId);
            for (int i = 0; i < times; ++i) {
                const auto t0 = Clock::now();
                driver.click(dlg, DlgFormulas::recalculateId);
                took.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            }
            // The last call's value, to see that the lookups found their rows.
            if (last) *last = dlg.grid.sheet().data(1, kCalls);
        }
        driver.click(w, ui::id::ok);
    });
    DlgFormulas dlg;
    dlg.fileName = callerPath(rows);
    dlg.doModal();
    ui::desktop().reset();
    return took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LoadTableOnce(benchmark::State& state) {
    benchFiles();
    const std::string path = tablePath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        spread::Sheet sheet;
        if (!fromtable::loadTable(sheet, path)) state.SkipWithError("table not loaded");
        benchmark::DoNotOptimize(sheet.maxRows());
    }
}
BENCHMARK(BM_LoadTableOnce)->Arg(5000)->Unit(benchmark::kMillisecond);

// 1 000 lookups into a table of state.range(0) rows, and the same into 500
// rows measured alternately in the same run; each figure the median of five
// recalculations. growth = time(rows) / time(500).
void BM_ThousandLookups(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    double base = 0, sized = 0;
    std::string last;
    for (auto _ : state) {
        base = median(recalculations(kBaseRows, 5));
        sized = median(recalculations(rows, 5, &last));
        state.SetIterationTime(sized);
    }
    state.counters["ms_500_rows"] = base * 1e3;
    state.counters["ms_this_size"] = sized * 1e3;
    state.counters["growth_vs_500"] = sized / base;
    state.SetLabel("A" + std::to_string(kCalls) + "=" + last);
}
BENCHMARK(BM_ThousandLookups)->Arg(500)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 1 000 lookups into 5 000 rows with sharing off: every lookup
// reads and parses its table again (the cost before parsed tables were
// shared).
void BM_ThousandLookupsUnshared(benchmark::State& state) {
    fromtable::tableCache().setEnabled(false);
    double t = 0;
    for (auto _ : state) {
        t = median(recalculations(5000, 1));
        state.SetIterationTime(t);
    }
    fromtable::tableCache().setEnabled(true);
}
BENCHMARK(BM_ThousandLookupsUnshared)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
