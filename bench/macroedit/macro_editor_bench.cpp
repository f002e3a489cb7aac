// The macro editor on a macro with 2 000 constraints: opening it through its
// launcher (the definition read and placed, the editor filled) and one
// header sort by a click on a column title, against filling the same grid
// (2 000 rows of 4 texts) alone, in the same run. "ms" is the opening and
// sort's own time, "ratio" how many grid fillings it costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "keldra/kry_settings.h"
#include "keldra/macro/macro_editor.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_file.h"
#include "platform/cad/editor.h"
#include "platform/files/files.h"
#include "tabix/frame/launchers.h"
#include "tabix/frame/module_state.h"
#include "tabix/grid/kry_spread.h"
#include "tabix/macroedit/dlg_edit_macro.h"
#include "tabix/macroedit/dlg_edit_macro_constraints_page.h"
#include "ui/desktop.h"
#include "ui/resources.h"

namespace {

constexpr int kConstraints = 2000;
constexpr int kObjects = 50;

// Writes one drawing that holds the whole macro definition and sets up a main window for the
// editor. The records refer to each other by text: objects and constraints name the module
// "Frame", and constraints name objects by their key.
struct Library {
    Library() {
        std::string templ = (std::filesystem::temp_directory_path() / "macro_editor_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        std::filesystem::create_directories(native + "/config");
        ::setenv("XDG_CONFIG_HOME", (native + "/config").c_str(), 1);
        cad::DrawingFile d;
        d.objects.push_back({AcDbObjectId(), "macro.definition", {{"name", "Big"}}});
        d.objects.push_back({AcDbObjectId(), "macro.module", {{"name", "Frame"}}});
        for (int o = 1; o <= kObjects; ++o)
            d.objects.push_back({AcDbObjectId(), "macro.object",
                                 {{"module", "Frame"}, {"key", std::to_string(o)}, {"name", "Edge " + std::to_string(o)},
                                  {"type", "Line"}, {"flex", "1"}, {"constrGeom", "0"}}});
        for (int c = 1; c <= kConstraints; ++c) {
            // Kinds run from 0 to 9, with 200 constraints of each. The values do not rise with the
            // id: c = 142 gives 994 and c = 143 gives 1001 % 1000 = 1. Both object numbers stay
            // within 1 to kObjects, so they name existing keys: c = 7 gives objects 8 and 1 + 91 %
            // 50 = 42.
            const int kind = c % 10;
            d.objects.push_back({AcDbObjectId(), "macro.constraint",
                                 {{"module", "Frame"}, {"id", std::to_string(c)}, {"kind", std::to_string(kind)},
                                  {"aspects", "0;1"}, {"value", std::to_string(c * 7 % 1000)},
                                  {"object1", std::to_string(1 + c % kObjects)},
                                  {"object2", std::to_string(1 + (c * 13) % kObjects)}}});
        }
        file = files::toSystem(native + "/Big.dwg");
        if (!cad::writeDrawingFile(file, d)) std::abort();
        frame.create(nullptr, 0, "Drawing", {0, 0, 1280, 900}, ui::style::visible | ui::style::caption);
        // Only the address of the frame is handed over, so the frame has to live as long as it is
        // registered.
        cad::setMainWindow(&frame);
    }
    ~Library() {
        // Unregisters the frame while it still exists: members are destroyed after this body has
        // run.
        cad::setMainWindow(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    std::string native;
    std::string file;
    ui::Window frame;
};

Library& library() {
    static Library lib;
    return lib;
}

// The grid's rows as the constraints page shows them.
EditConstrData& rows() {
    // The lambda runs once, on the first call. It empties the current drawing and reads the
    // definition into it, so a first call in the middle of other work would wipe that work's
    // drawing. Later calls return the stored rows and leave the drawing alone.
    static EditConstrData data = [] {
        cad::drawing().clear();
        EditConstrData d;
        if (!OpenMacroDefinition(Kry_String(library().file), d)) std::abort();
        return d;
    }();
    return data;
}

// The baseline: a grid of the page's size filled with the same rows.
double fillGridAloneMs() {
    // Fetched before the clock starts, so that reading the drawing file is not counted as grid
    // filling.
    const EditConstrData& data = rows();
    ui::Window parent;
    parent.create(nullptr, 0, "Grid", {0, 0, 700, 500}, ui::style::caption);
    ui::Window placeholder;
    // The number 1001 links this window to the grid: createFromPlaceholder below looks for it
    // under the same parent.
    placeholder.create(&parent, 1001, "", {2, 2, 660, 200}, ui::style::child);
    // The two helper windows exist by now, so the time covers the grid alone, from its creation to
    // its column widths.
    const auto start = std::chrono::steady_clock::now();
    Kry_Spread grid;
    if (!grid.createFromPlaceholder(&parent, 1001, true)) std::abort();
    grid.applyLook(1);
    grid.setColCount(4, false);
    grid.setRowCount(data.constraintRows.length());
    // Data rows count from 0 and grid rows from 1, as grid row 0 holds the column titles. The
    // first constraint goes to grid row 1 and the last, r = 1999, to row 2000, which is why the
    // row count is set beforehand.
    for (int r = 0; r < data.constraintRows.length(); ++r) grid.setRowTexts(r + 1, data.constraintRows[r]);
    gridEqualColumns(&grid, false, 0);
    // Taken before the windows are destroyed, so the cleanup is not part of the baseline.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    grid.destroy();
    parent.destroy();
    ui::desktop().pumpPending();
    return ms;
}

double baselineMs() {
    double best = 1e30;
    for (int i = 0; i < 5; ++i) best = std::min(best, fillGridAloneMs());
    return best;
}

void BM_FillGridAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fillGridAloneMs());
}
BENCHMARK(BM_FillGridAlone)->Unit(benchmark::kMillisecond);

// A click on the title of grid column `col`, as the user gives it.
void clickHeader(Kry_Spread& grid, int col) {
    // Row 0 is the title row. The cell's centre is in the grid's own coordinates and is converted
    // because the desktop is given screen positions.
    const ui::Point at = grid.clientToScreen(grid.cellRect(col, 0).center());
    // Press and release at the same point make up one click. Sending them through the desktop
    // exercises the grid's own mouse handling, not just the sort.
    ui::desktop().mouseInput(ui::MouseAction::down, ui::MouseButton::left, at, ui::noModifiers);
    ui::desktop().mouseInput(ui::MouseAction::up, ui::MouseButton::left, at, ui::noModifiers);
}

void BM_OpenEditorAndSortOnce(benchmark::State& state) {
    library();
    // Called for its side effect: the stored rows are read now, before the loop starts working
    // with the same global drawing.
    rows();
    const double baseline = baselineMs();
    double total = 0;
    for (auto _ : state) {
        // Each round starts from an empty drawing, so objects of the round before are not mixed
        // with those read next. The clearing is not counted in "ms".
        cad::drawing().clear();
        const auto start = std::chrono::steady_clock::now();
        EditConstrData data;
        if (!OpenMacroDefinition(Kry_String(library().file), data)) state.SkipWithError("not read");
        if (!StartDlgEditConstraints(data)) state.SkipWithError("the editor did not open");
        // The launcher returns only success or failure, so the open editor is fetched from the
        // shared slot.
        DlgEditMacro* editor = tabix::editorSlot().get();
        DlgEditMacroConstraintsPage* page = editor ? editor->constraintsPage() : nullptr;
        if (!page || page->grid().rowCount() != kConstraints) state.SkipWithError("rows missing");
        clickHeader(page->grid(), 3);
        // Tested right after the click without pumping messages, so the sort has to be finished
        // when the mouse input returns. The column must match the one clicked above.
        if (page->sortColumn != 3) state.SkipWithError("not sorted");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Closing is left out of the benchmark library's own time as well; "ms" has already been
        // added up by now.
        state.PauseTiming();
        // The editor is closed in every round so that the next launch opens a new one.
        EndDlgEditConstraints();
        ui::desktop().pumpPending();
        state.ResumeTiming();
    }
    // The mean over all rounds of reading, opening and sorting together; the share of the sort
    // alone is not reported.
    const double each = total / double(state.iterations());
    state.counters["ms"] = each;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = each / baseline;
}
BENCHMARK(BM_OpenEditorAndSortOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
