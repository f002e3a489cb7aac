// A sheet of 1 000 by-key "FROMTABLE" calls into one table file of 5 000
// rows, recalculated in the formula window, against loading that table file
// once in the same run. Every lookup opens its own window, as it does for a
// user; the driver closes each at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "tests/support/temp_drive.h"
#include "spread/sheet.h"
#include "tabix/grid/dlg_formulas.h"
#include "tabix/grid/fromtable.h"
#include "ui/testing/driver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTableRows = 5000;
constexpr int kCalls = 1000;

std::string key(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "P%05d", row);
    return text;
}

// The drive with the table and the calling sheet, made once per run.
struct Files {
    Files() {
        root = test_support::makeTempFolder("formulas_bench");
        if (root.empty()) std::abort();
        files::setDriveRoot(root.string());
        files::createFolder("c:\\bench\\");
        spread::Sheet table;
        table.setMaxCols(4);
        table.setMaxRows(kTableRows);
        const char* titles[] = {"Name", "Height", "Width", "Weight"};
        for (int c = 1; c <= 4; ++c) table.setData(c, spread::kHeader, titles[c - 1]);
        table.setCellTypeRange(2, 1, 4, kTableRows, spread::CellType::number(0x200, 2, -1e9, 1e9, false));
        for (int r = 1; r <= kTableRows; ++r) {
            table.setData(1, r, key(r));
            table.setData(2, r, std::to_string(100 + r % 900));
            table.setData(3, r, std::to_string(50 + r % 300));
            table.setData(4, r, std::to_string(r % 97) + ".5");
        }
        files::writeFile(tablePath, table.saveToText());

        spread::Sheet caller;
        caller.setMaxCols(2);
        caller.setMaxRows(kCalls);
        caller.addCustomFunction("FROMTABLE", 2, 4, spread::PassReferences, nullptr);
        // Keys spread over the whole table, so a search runs half of it on
        // average.
        for (int r = 1; r <= kCalls; ++r)
            caller.setFormula(1, r, "=FROMTABLE(\"" + tablePath + "\", \"name\", \"Height\", \"" +
                                        key((r * 4999) % kTableRows + 1) + "\")");
        files::writeFile(callerPath, caller.saveToText());
    }
    ~Files() {
        files::setDriveRoot("");
        fs::remove_all(root);
    }
    fs::path root;
    const std::string tablePath = "c:\\bench\\table.sss";
    const std::string callerPath = "c:\\bench\\caller.sss";
};

Files& benchFiles() {
    static Files f;
    return f;
}

void BM_LoadTableOnce(benchmark::State& state) {
    Files& f = benchFiles();
    for (auto _ : state) {
        spread::Sheet sheet;
        if (!fromtable::loadTable(sheet, f.tablePath)) state.SkipWithError("table not loaded");
        benchmark::DoNotOptimize(sheet.maxRows());
    }
}
BENCHMARK(BM_LoadTableOnce)->Unit(benchmark::kMillisecond);

// state.range(0): 1 shares the parsed table between lookups, 0 parses the
// file again in every lookup window.
void BM_RecalculateThousandLookups(benchmark::State& state) {
    Files& f = benchFiles();
    fromtable::tableCache().setEnabled(state.range(0) != 0);
    ui::testing::Driver driver;
    bool ran = false;
    driver.onDialog(DlgFormulas::templateId, [&](ui::Window& w) {
        auto& dlg = dynamic_cast<DlgFormulas&>(w);
        if (dlg.mode == DlgFormulas::EvaluateCell && !ran) {
            ran = true;
            for (auto _ : state) driver.click(dlg, DlgFormulas::recalculateId);
            // The last call's value, to see that the lookups found their rows.
            const std::string last = dlg.grid.sheet().data(1, kCalls);
            state.SetLabel("A" + std::to_string(kCalls) + "=" + last);
        }
        driver.click(w, ui::id::ok);
    });
    DlgFormulas dlg;
    dlg.fileName = f.callerPath;
    dlg.doModal();
    ui::desktop().reset();
    fromtable::tableCache().setEnabled(true);
}
BENCHMARK(BM_RecalculateThousandLookups)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RecalculateThousandLookups)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
