// Reading a profile table of 50 000 rows against the raw read of the same
// file's bytes, and filling a grid with it at two sizes, measured in the
// same run. The ratios to look at: ReadTable / RawRead (RowReader shows how
// much of it is the core library's row reader), and the time per cell of
// FillGrid (filling the same grid again) and FillNewWindow (each fill in a
// new window) at 500, 5 000 and 50 000 rows (linear when they agree).
#include "keldra/kry_files.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/library/kry_prof_values_table.h"

#include "tabix/grid/kry_spread.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRows = 50000;

struct Fixture {
    Fixture() {
        std::string templ = (std::filesystem::temp_directory_path() / "library_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        root = templ;
        std::filesystem::create_directories(root + "/lib/prof");
        std::ofstream(root + "/kryv6.cfg") << "krylib=" << root << "/lib\nkrydir=" << root << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        Kry_ProfValuesTable table;
        table.name = "Big";
        table.headerText = "1";
        table.columns = Kry_StringArray{"SysName", "I/O", "Dutch", "English", "French", "German",
                                        "h",       "b",   "tw",    "tf",      "r",      "A"};
        for (int r = 0; r < kRows; ++r) {
            Kry_String n(r);
            table.rows.append(Kry_StringArray{Kry_String("IPE") + n, r % 7 ? "1" : "0", Kry_String("IPE ") + n,
                                              Kry_String("IPE ") + n, Kry_String("IPE ") + n,
                                              Kry_String("IPE ") + n, Kry_String(80 + r % 520), "46", "3.8",
                                              "5.2", "5", Kry_String(7.64 + r / 1000.0, 2, true)});
        }
        if (!table.writeToFile("Big.pr")) std::abort();
        path = gSettings.libDir().str() + "prof\\Big.pr";
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    std::string path;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RawRead(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string bytes;
        benchmark::DoNotOptimize(files::readFile(f.path, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_ReadTable(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        Kry_ProfValuesTable table;
        benchmark::DoNotOptimize(table.readFromFile("Big.pr"));
        if (table.rows.length() != kRows) state.SkipWithError("table not read whole");
    }
}

// The core library's row reader alone, to tell its share from the table's.
void BM_RowReader(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Kry_String name;
        Kry_Array<Kry_StringArray> rows;
        benchmark::DoNotOptimize(readFile(f.path, name, rows));
    }
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

// A dialog holding a placeholder control that the grid replaces.
void BM_FillGrid(benchmark::State& state) {
    fixture();
    Kry_ProfValuesTable table;
    if (!table.readFromFile("Big.pr")) std::abort();
    table.rows.setLogicalLength(int(state.range(0)));
    ui::DialogTemplate dialogTemplate;
    dialogTemplate.rect = {0, 0, 400, 300};
    dialogTemplate.style = ui::style::caption;
    dialogTemplate.controls.push_back(ui::ControlTemplate{1196, "Static", "", {5, 5, 390, 290}, ui::style::visible, 0});
    ui::Dialog dialog;
    if (!dialog.createModeless(dialogTemplate)) std::abort();
    Kry_Spread grid;
    if (!grid.createFromPlaceholder(&dialog, 1196, true)) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(table.setToTabix(grid));
    state.counters["cells"] = double(table.rows.length()) * table.columns.length();
    state.counters["per_cell"] = benchmark::Counter(double(table.rows.length()) * table.columns.length(),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    grid.destroy();
    dialog.destroy();
    ui::desktop().reset();
}
BENCHMARK(BM_FillGrid)->Arg(kRows / 100)->Arg(kRows / 10)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Each fill in a window of its own, as a table opened again shows it: the
// grid windows share what they measured.
void BM_FillNewWindow(benchmark::State& state) {
    fixture();
    Kry_ProfValuesTable table;
    if (!table.readFromFile("Big.pr")) std::abort();
    table.rows.setLogicalLength(int(state.range(0)));
    ui::DialogTemplate dialogTemplate;
    dialogTemplate.rect = {0, 0, 400, 300};
    dialogTemplate.style = ui::style::caption;
    dialogTemplate.controls.push_back(ui::ControlTemplate{1196, "Static", "", {5, 5, 390, 290}, ui::style::visible, 0});
    for (auto _ : state) {
        ui::Dialog dialog;
        if (!dialog.createModeless(dialogTemplate)) std::abort();
        Kry_Spread grid;
        if (!grid.createFromPlaceholder(&dialog, 1196, true)) std::abort();
        benchmark::DoNotOptimize(table.setToTabix(grid));
        state.PauseTiming();
        grid.destroy();
        dialog.destroy();
        ui::desktop().reset();
        state.ResumeTiming();
    }
    state.counters["per_cell"] = benchmark::Counter(double(table.rows.length()) * table.columns.length(),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillNewWindow)->Arg(kRows / 100)->Arg(kRows / 10)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The first fill of texts no grid has measured yet (a prefix of their own
// for each size), then a refill of the same grid, in the same run; the
// manual time is the first fill.
void BM_FirstFill(benchmark::State& state) {
    fixture();
    Kry_ProfValuesTable table;
    if (!table.readFromFile("Big.pr")) std::abort();
    table.rows.setLogicalLength(int(state.range(0)));
    const Kry_String prefix = Kry_String("F") + Kry_String(int(state.range(0))) + "-";
    for (int r = 0; r < table.rows.length(); ++r)
        for (int c = 0; c < 6; ++c) table.rows[r][c] = Kry_String(prefix).append(table.rows[r][c]);
    ui::DialogTemplate dialogTemplate;
    dialogTemplate.rect = {0, 0, 400, 300};
    dialogTemplate.style = ui::style::caption;
    dialogTemplate.controls.push_back(ui::ControlTemplate{1196, "Static", "", {5, 5, 390, 290}, ui::style::visible, 0});
    ui::Dialog dialog;
    if (!dialog.createModeless(dialogTemplate)) std::abort();
    Kry_Spread grid;
    if (!grid.createFromPlaceholder(&dialog, 1196, true)) std::abort();
    const double cells = double(table.rows.length()) * table.columns.length();
    double first = 0, refill = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table.setToTabix(grid));
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table.setToTabix(grid));
        auto t2 = std::chrono::steady_clock::now();
        first = std::chrono::duration<double>(t1 - t0).count();
        refill = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(first);
    }
    state.counters["first_us_per_cell"] = first * 1e6 / cells;
    state.counters["refill_us_per_cell"] = refill * 1e6 / cells;
    grid.destroy();
    dialog.destroy();
    ui::desktop().reset();
}
BENCHMARK(BM_FirstFill)->Arg(kRows / 100)->Arg(kRows / 10)->Arg(kRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
