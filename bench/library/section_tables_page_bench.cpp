// The section library editor's tables page on a profile table of 50 000
// rows: saving it (the grid read back into a table and written) against
// the raw write of the same file's bytes, reopening it (read and put into
// the grid) against the raw read, and the single edits a user makes on it
// (a row inserted and deleted, a text found in the last row), all measured
// in the same run. The ratios to look at: SaveTable / RawWrite and
// ReopenTable / RawRead.
#include "keldra/kry_settings.h"
#include "keldra/library/section_library.h"
#include "platform/files/files.h"
#include "tabix/library/dlg_edit_section_lib.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 50000;

struct Fixture {
    Fixture() {
        std::string templ = (std::filesystem::temp_directory_path() / "tables_page_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        root = templ;
        std::filesystem::create_directories(root + "/lib/prof");
        std::ofstream(root + "/kryv6.cfg") << "krylib=" << root << "/lib\nkrydir=" << root << "\n";
        gSettings.setConfigPath(files::toSystem(root + "/kryv6.cfg"));
        Kry_ProfValuesTable table;
        table.headerText = "1";
        table.columns = Kry_StringArray{"SysName", "I/O", "Dutch", "English", "French", "German",
                                        "h",       "b",   "tw",    "tf",      "r"};
        for (int r = 0; r < kRows; ++r) {
            Kry_String n(r);
            table.rows.append(Kry_StringArray{Kry_String("IPE") + n, r % 7 ? "1" : "0", Kry_String("IPE ") + n,
                                              Kry_String("IPE ") + n, Kry_String("IPE ") + n,
                                              Kry_String("IPE ") + n, Kry_String(80 + r % 520), "46", "3.8",
                                              "5.2", "5"});
        }
        if (!table.writeToFile("Big.pr")) std::abort();
        path = gSettings.libDir().str() + "prof\\Big.pr";
        if (!files::readFile(path, bytes)) std::abort();
        data.tableNames = Kry_StringArray{"Big"};

        ui::DialogTemplate frame;
        frame.rect = {0, 0, 400, 300};
        frame.style = ui::style::caption;
        if (!dialog.createModeless(frame)) std::abort();
        page.data = &data;
        if (!page.createPage(&dialog) || page.grid.rowCount() != kRows) std::abort();
        page.placePage({0, 0, 600, 450});
    }
    ~Fixture() {
        page.destroy();
        dialog.destroy();
        ui::desktop().reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root, path, bytes;
    DlgEditLibData data;
    ui::Dialog dialog;
    SectionTablesPage page;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RawWrite(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(files::writeFile(f.path, f.bytes));
}

void BM_SaveTable(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        if (!f.page.saveTable(0)) state.SkipWithError("not saved");
    std::string saved;
    if (!files::readFile(f.path, saved) || saved != f.bytes) state.SkipWithError("the saved file differs");
}

void BM_RawRead(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string read;
        benchmark::DoNotOptimize(files::readFile(f.path, read));
        benchmark::DoNotOptimize(read.data());
    }
}

void BM_ReopenTable(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.page.showTable(0, true);
    if (f.page.grid.rowCount() != kRows) state.SkipWithError("table not shown whole");
}

// One row inserted below the first and deleted again: what a click on the
// insert and delete buttons costs on the big grid.
void BM_InsertAndDeleteRow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.page.grid.ssSetActiveCell(1, 1);
        f.page.grid.insertRowBelowCurrent(true);
        f.page.grid.deleteCurrentRow();
    }
    if (f.page.grid.rowCount() != kRows) state.SkipWithError("rows lost");
}

// The find dialog's search from the top for a text in the last row.
void BM_FindInLastRow(benchmark::State& state) {
    Fixture& f = fixture();
    const Kry_String last = Kry_String("IPE") + Kry_String(kRows - 1);
    for (auto _ : state) {
        int col = 0, row = 0;
        if (!f.page.grid.findNext(last, 1, 1, col, row) || row != kRows) state.SkipWithError("not found");
    }
}

BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAndDeleteRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInLastRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
