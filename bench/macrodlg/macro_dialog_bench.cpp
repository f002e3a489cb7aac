// Opening the macro dialog on a macro of 10 tabs (each a page template of
// 60 controls and 200 values, 170 of them in the fallback grid), and one
// live update after a value change, each against building the same ten
// templates alone on plain pages in the same run. The counter "ratio" says
// how many template builds one operation costs; "ms" is the operation's own
// time, which for the live update must stay well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cad/drawing.h"
#include "keldra/journal.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"
#include "tabix/macrodlg/dlg_macro_dialog.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/resources.h"

namespace {

// Each tab gets its own template file, picture and cell list, so the setup and the page count
// check both follow this number.
constexpr int kTabs = 10;
constexpr int kControls = 60;  // 30 labels and 30 edits
// The cells are labelled Value0 to Value199, while a template names only the first kControls / 2 =
// 30 of them. Changing either constant shifts how many values are left without a control.
constexpr int kCells = 200;

std::string key(const char* name, int i) { return name + std::to_string(i); }

// Builds the input of the benchmarks on disk and in memory: the template files with their
// pictures, and the macro whose tabs point at them. It also changes process-wide settings, the
// drive root and the configuration path, which the destructor resets.
struct Library {
    Library() {
        std::string templ = (std::filesystem::temp_directory_path() / "macrodlg_bench_XXXXXX").string();
        // mkdtemp writes the generated name over the six X characters, so it needs the string's
        // own writable buffer.
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        // The drive root has to be set before the first C: path is used. With it, C:\lib stands
        // for drives/c/lib under the temporary folder, the directory made on the next line.
        files::setDriveRoot(native + "/drives");
        std::filesystem::create_directories(native + "/drives/c/lib/Dialog Templates/Dialog Design");
        std::ofstream(native + "/kryv6.cfg") << "krylib=C:\\lib\\\n";
        gSettings.setConfigPath(files::toSystem(native + "/kryv6.cfg"));
        const std::string root = "C:\\lib\\Dialog Templates\\Dialog Design\\";
        // The macro gets an object that exists in the drawing, since the live update is later
        // expected to leave lines in the journal.
        const AcDbObjectId instance = cad::drawing().create("macro");
        macro.objectIds.append(instance);
        macro.caption = "Ten tabs";
        macro.instanceKeys.append("BENCH");
        for (int t = 0; t < kTabs; ++t) {
            Kry_PropertiesList props;
            props.setProperty("nrOfControls", kControls);
            for (int i = 0; i < kControls; ++i) {
                // Controls come in pairs, label then edit, with 15 pairs in each of two blocks.
                // The division row / 15 is a whole-number one and picks the block. For i = 32, row
                // is 16 and col is 0, so the left edge is 0.05 + 0.5 = 0.55 and the top is 0.02 +
                // 0.065 = 0.085.
                const int row = i / 2, col = i % 2;
                props.setProperty(key("type", i), col == 0 ? 0 : 2);
                props.setProperty(key("topLeftX", i), 0.05 + col * 0.25 + (row / 15) * 0.5);
                props.setProperty(key("topLeftY", i), 0.02 + (row % 15) * 0.065);
                props.setProperty(key("bottomRightX", i), 0.28 + col * 0.25 + (row / 15) * 0.5);
                props.setProperty(key("bottomRightY", i), 0.07 + (row % 15) * 0.065);
                // Both controls of a pair carry the same name, and it equals the label of one of
                // the cells added below: controls 0 and 1 both say Value0, the label of cell 0.
                props.setProperty(key("contents", i), key("Value", row).c_str());
                props.setProperty(key("comboList", i), "");
            }
            const std::string file = root + "tab" + std::to_string(t) + ".txt";
            props.writeToFile(file);
            // The picture shares the template's folder and base name, tab0.bmp beside tab0.txt.
            ui::saveBitmapFile(ui::Bitmap(720, 480, ui::Color::fromRgb(0xF4F4F0)), root + "tab" + std::to_string(t) + ".bmp");
            templates.push_back(file);
            MacroTabData tab;
            tab.kind = 0;
            tab.moduleName = Kry_String("Module" + std::to_string(t));
            tab.caption = Kry_String("Tab " + std::to_string(t));
            tab.templateFile = file;
            for (int c = 0; c < kCells; ++c) {
                MacroCell cell;
                cell.type = 1;
                cell.label = Kry_String(key("Value", c));
                cell.value = Kry_String(std::to_string(c) + ".00");
                tab.cells.append(cell);
            }
            macro.tabs.append(tab);
        }
    }
    // Runs at program exit, because the object is a function static. The global paths are dropped
    // before the folder they point into is removed, and the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~Library() {
        gSettings.setConfigPath("");
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    std::string native;
    // C: paths, which can be opened only while the drive root is set.
    std::vector<std::string> templates;
    MacroData macro;
};

// The files are written on the first call and shared from then on, so callers fetch the library
// before they start a clock.
Library& library() {
    static Library lib;
    return lib;
}

class Page : public ui::Dialog {};

// The baseline: the ten templates read and drawn on plain pages.
double buildTemplatesAloneMs() {
    Library& lib = library();
    ui::DialogTemplate t;
    t.rect = {0, 0, 600, 450};
    t.style = ui::style::caption;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : lib.templates) {
        Page page;
        page.createModeless(t);
        Kry_DlgDesignerData data;
        data.initialize(&page, 33000, 33099, 0, 0, 0, 0, 0, false);
        data.readFromFile(file, true);
        data.redrawAllControls();
        benchmark::DoNotOptimize(data.drawnControls.size());
        page.destroy();
    }
    // Messages the pages left in the queue are handled before the end time is taken, so that work
    // counts into the baseline too.
    ui::desktop().pumpPending();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double baselineMs() {
    // The best of a few runs, so that one slow run does not flatter the ratio.
    double best = 1e30;
    for (int i = 0; i < 5; ++i) best = std::min(best, buildTemplatesAloneMs());
    return best;
}

void BM_BuildTemplatesAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildTemplatesAloneMs());
}
BENCHMARK(BM_BuildTemplatesAlone)->Unit(benchmark::kMillisecond);

void BM_OpenMacroDialog(benchmark::State& state) {
    Library& lib = library();
    ui::ResourceScope scope("tabix_macro_dialog");
    const double baseline = baselineMs();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DlgMacro dlg;
        // The macro is copied in before createModeless, whose pages are counted straight
        // afterwards. The copy is part of the measured time.
        dlg.macro = lib.macro;
        // SkipWithError marks the run as failed but does not leave the loop body: the lines after
        // it still run, and the loop ends at its next test.
        if (!dlg.createModeless(nullptr)) state.SkipWithError("the dialog did not open");
        if (dlg.pageCount() != kTabs) state.SkipWithError("pages missing");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Closing the dialog is kept out of "ms", though the benchmark library's own time for this
        // loop includes it.
        dlg.destroy();
        ui::desktop().pumpPending();
    }
    // The mean time of one opening. With 600 ms over 20 iterations and a baseline of 15 ms, this
    // is 30 and the ratio is 2.
    const double each = total / double(state.iterations());
    state.counters["ms"] = each;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = each / baseline;
}
BENCHMARK(BM_OpenMacroDialog)->Unit(benchmark::kMillisecond);

void BM_LiveUpdateOneValue(benchmark::State& state) {
    Library& lib = library();
    ui::ResourceScope scope("tabix_macro_dialog");
    const double baseline = baselineMs();
    DlgMacro dlg;
    dlg.macro = lib.macro;
    // A failure here returns at once, because the page used by the loop is taken from the opened
    // dialog.
    if (!dlg.createModeless(nullptr) || dlg.pageCount() != kTabs) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    DlgMacroPage* page = dlg.page(0);
    // The edit of "Value0" is the second control of the template.
    const int edit = DlgMacroPage::kFirstTemplateId + 1;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        // Each iteration writes a new number, 1000.00, then 1001.00 and so on, so apply meets a
        // real change and not a text it has already handled. Setting the text is left out of the
        // timing.
        page->pageTemplate().setCtrlValue(edit, Kry_String(std::to_string(1000 + n++) + ".00"));
        const auto start = std::chrono::steady_clock::now();
        page->apply();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The check comes once, after the loop, so it shows that at least one update was journalled,
    // not that each was. Clearing the journal keeps these lines from a benchmark run later in the
    // process.
    if (journalLines().empty()) state.SkipWithError("no update reached the drawing");
    clearJournal();
    const double each = total / double(state.iterations());
    state.counters["ms"] = each;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = each / baseline;
    dlg.destroy();
}
BENCHMARK(BM_LiveUpdateOneValue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
