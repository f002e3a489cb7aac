// Opening the macro selection dialog on a folder of 500 macro drawings, each
// with its picture beside it (96 by 96 pixels), against reading the same 500
// pictures alone in the same run. The counter "ratio" says how many such
// reads one opening costs; "ms" is the opening's own time, which must stay
// under a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keldra/dialogs/dlg_size.h"
#include "platform/cad/drawing_file.h"
#include "platform/files/files.h"
#include "tabix/macrodlg/dlg_select_macro.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"
#include "ui/resources.h"

namespace {

constexpr int kMacros = 500;

// Writes the macro folder once for all benchmarks here. Drawing and picture of a macro share one
// base name, such as Macro7.dwg and Macro7.bmp, and the picture paths are kept so that the
// baseline reads exactly the files written here.
struct Library {
    Library() {
        std::string templ = (std::filesystem::temp_directory_path() / "select_macro_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        files::setDriveRoot(native + "/drives");
        std::filesystem::create_directories(native + "/drives/c/macros");
        std::filesystem::create_directories(native + "/config");
        ::setenv("XDG_CONFIG_HOME", (native + "/config").c_str(), 1);
        // Comes after XDG_CONFIG_HOME has been pointed into the temporary folder, so that this
        // setting is meant for the benchmark's own configuration and not the user's.
        writeDlgRegBool(DlgSelectMacro::kSizeKey, DlgSelectMacro::kLargeKey, true);
        for (int i = 0; i < kMacros; ++i) {
            const std::string name = "C:\\macros\\Macro" + std::to_string(i);
            cad::DrawingFile d;
            // Families repeat after 12 macros and sizes after 5, which gives 60 different pairs.
            // Macro17 gets "Family 5" and "Size 2", and so does Macro77.
            d.objects.push_back({AcDbObjectId(), "macro",
                                 {{"module", "Family " + std::to_string(i % 12)},
                                  {"properties", "Bolted;Size " + std::to_string(i % 5)}}});
            d.objects.push_back({AcDbObjectId(), "polyline", {{"points", "0,0 300,0 300,200 0,200"}, {"closed", "1"}}});
            // The circles stand at x = 40, 110, 180 and 250, so with a radius of 15 they stay
            // inside the outline, which is 300 wide.
            for (int h = 0; h < 4; ++h)
                d.objects.push_back({AcDbObjectId(), "circle",
                                     {{"x", std::to_string(40 + 70 * h)}, {"y", "100"}, {"r", "15"}}});
            if (!cad::writeDrawingFile(name + ".dwg", d)) std::abort();
            const std::string picture = name + ".bmp";
            // Adding i to the colour gives each picture a different fill, so no two files have the
            // same pixels.
            if (!ui::saveBitmapFile(ui::Bitmap(96, 96, ui::Color::fromRgb(0x102030 + i)), picture)) std::abort();
            pictures.push_back(picture);
        }
    }
    // The drive root is reset first, so no C: path leads into the folder while it is being
    // deleted.
    ~Library() {
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    std::string native;
    std::vector<std::string> pictures;
};

Library& library() {
    static Library lib;
    return lib;
}

// The baseline: the 500 pictures read, nothing else.
double readPicturesAloneMs() {
    // The clock starts before library() is called, so the library must already exist. Otherwise
    // the first run would also count writing all drawings and pictures. The benchmarks below
    // therefore call library() first.
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& p : library().pictures) {
        ui::Bitmap b;
        // A picture that fails to load ends the program, since skipping it would make the baseline
        // look faster than it is.
        if (!ui::loadBitmapFile(p, b)) std::abort();
        benchmark::DoNotOptimize(b.pixels().data());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double baselineMs() {
    double best = 1e30;
    // The fastest of five runs is taken, because disturbances by the system only ever add time.
    for (int i = 0; i < 5; ++i) best = std::min(best, readPicturesAloneMs());
    return best;
}

void BM_ReadPicturesAlone(benchmark::State& state) {
    library();
    for (auto _ : state) benchmark::DoNotOptimize(readPicturesAloneMs());
}
BENCHMARK(BM_ReadPicturesAlone)->Unit(benchmark::kMillisecond);

void BM_OpenSelectMacroDialog(benchmark::State& state) {
    library();
    ui::ResourceScope scope("tabix_macrodlg");
    const double baseline = baselineMs();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DlgSelectMacro dlg;
        // The filter must be set before the dialog is created, as the thumbnails are expected to
        // be there right after createModeless. The folder is the one the library filled.
        dlg.filter.initialize({"C:\\macros\\"}, {}, 96, 96);
        if (!dlg.createModeless(nullptr)) state.SkipWithError("the dialog did not open");
        // The pointer is tested before the count, so a dialog without a thumbnail list is reported
        // as an error too. Both checks lie inside the measured time.
        if (!dlg.thumbnails || dlg.thumbnails->count() != kMacros) state.SkipWithError("thumbnails missing");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The end time is already taken, so closing does not count into "ms" or the ratio.
        dlg.destroy();
        ui::desktop().pumpPending();
    }
    const double each = total / double(state.iterations());
    state.counters["ms"] = each;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = each / baseline;
}
BENCHMARK(BM_OpenSelectMacroDialog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
