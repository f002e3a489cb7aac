// Reading and drawing a 100-control template, and listing 1 000 templates,
// each against the raw read of the same files in the same run. The ratio
// counter says how many raw reads one designer operation costs.
//
// Reading templates of 800, 8 000, 20 000 and 80 000 controls (no picture)
// against the raw read of the same file: a linear read keeps the ratio flat
// across the sizes, and "per_control_us" shows the time of one control.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/designer_data.h"
#include "ui/bitmap.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace {

struct Library {
    Library() {
        std::string templ = (std::filesystem::temp_directory_path() / "designer_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        native = templ;
        files::setDriveRoot(native + "/drives");
        std::filesystem::create_directories(native + "/drives/c/lib/Dialog Templates/Dialog Design/many/odd");
        std::ofstream(native + "/kryv6.cfg") << "krylib=C:\\lib\\\n";
        gSettings.setConfigPath(files::toSystem(native + "/kryv6.cfg"));
        root = getDesignerRootFolder().str();
        Kry_PropertiesList props;
        props.setProperty("nrOfControls", 100);
        for (int i = 0; i < 100; ++i) {
            props.setProperty(append("type", i), i % 31);
            props.setProperty(append("topLeftX", i), (i % 10) * 0.1);
            props.setProperty(append("topLeftY", i), (i / 10) * 0.1);
            props.setProperty(append("bottomRightX", i), (i % 10) * 0.1 + 0.08);
            props.setProperty(append("bottomRightY", i), (i / 10) * 0.1 + 0.05);
            props.setProperty(append("contents", i), append("Value", i));
            props.setProperty(append("comboList", i), "G;a;b;c");
        }
        props.writeToFile(root + "hundred.txt");
        for (int n : {800, 8000, 20000, 80000}) {
            Kry_PropertiesList big;
            big.setProperty("nrOfControls", n);
            for (int i = 0; i < n; ++i) {
                big.setProperty(append("type", i), i % 31);
                big.setProperty(append("topLeftX", i), (i % 100) * 0.01);
                big.setProperty(append("topLeftY", i), (i / 100 % 100) * 0.01);
                big.setProperty(append("bottomRightX", i), (i % 100) * 0.01 + 0.008);
                big.setProperty(append("bottomRightY", i), (i / 100 % 100) * 0.01 + 0.005);
                big.setProperty(append("contents", i), append("Value", i));
                big.setProperty(append("comboList", i), "G;a;b;c");
            }
            big.writeToFile(root + "size" + std::to_string(n) + ".txt");
        }
        ui::saveBitmapFile(ui::Bitmap(800, 600, ui::Color::fromRgb(0xFFFFFF)), root + "hundred.bmp");
        for (int i = 0; i < 1000; ++i)
            files::writeFile(root + "many\\" + (i % 2 ? "odd\\" : "") + "t" + std::to_string(i) + ".txt", "KRYPROPS 1\r\n");
    }
    ~Library() {
        gSettings.setConfigPath("");
        files::setDriveRoot("");
        std::error_code ec;
        std::filesystem::remove_all(native, ec);
    }
    std::string native, root;
};

Library& library() {
    static Library lib;
    return lib;
}

// The raw read: the template's and the picture's bytes.
void BM_RawReadTemplate(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        std::string a, b;
        files::readFile(lib.root + "hundred.txt", a);
        files::readFile(lib.root + "hundred.bmp", b);
        benchmark::DoNotOptimize(a.size() + b.size());
    }
}
BENCHMARK(BM_RawReadTemplate)->Unit(benchmark::kMicrosecond);

// The raw read of one sized template, and the designer's read of it. The
// ratio is taken against the raw read measured just before in this run.
double gRawSeconds[4] = {0, 0, 0, 0};

// Processor time of this process (user and system): on a shared machine it
// does not count the time other programs take.
double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int sizeIndex(int64_t n) { return n == 800 ? 0 : n == 8000 ? 1 : n == 20000 ? 2 : 3; }

void BM_RawReadSized(benchmark::State& state) {
    Library& lib = library();
    const std::string path = lib.root + "size" + std::to_string(state.range(0)) + ".txt";
    const double start = cpuSeconds();
    int64_t runs = 0;
    for (auto _ : state) {
        std::string bytes;
        files::readFile(path, bytes);
        benchmark::DoNotOptimize(bytes.size());
        ++runs;
    }
    gRawSeconds[sizeIndex(state.range(0))] = (cpuSeconds() - start) / double(runs);
}
BENCHMARK(BM_RawReadSized)
    ->Arg(800)
    ->Arg(8000)
    ->Arg(20000)
    ->Arg(80000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadSizedTemplate(benchmark::State& state) {
    Library& lib = library();
    const std::string path = lib.root + "size" + std::to_string(state.range(0)) + ".txt";
    const double start = cpuSeconds();
    int64_t runs = 0;
    for (auto _ : state) {
        Kry_DlgDesignerData data;
        data.firstResourceId = 33000;
        data.lastResourceId = 33099;
        if (!data.readFromFile(path, false) || data.getNrControls() != state.range(0))
            state.SkipWithError("template not read whole");
        benchmark::DoNotOptimize(data.getNrControls());
        ++runs;
    }
    const double seconds = (cpuSeconds() - start) / double(runs);
    const double raw = gRawSeconds[sizeIndex(state.range(0))];
    if (raw > 0) state.counters["ratio"] = seconds / raw;
    state.counters["per_control_us"] = seconds * 1e6 / double(state.range(0));
}
BENCHMARK(BM_ReadSizedTemplate)
    ->Arg(800)
    ->Arg(8000)
    ->Arg(20000)
    ->Arg(80000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

class Page : public ui::Dialog {};

void BM_ReadAndDrawTemplate(benchmark::State& state) {
    Library& lib = library();
    Page page;
    ui::DialogTemplate t;
    t.rect = {0, 0, 600, 450};
    t.style = ui::style::caption;
    page.createModeless(t);
    for (auto _ : state) {
        // A fresh page each time: a run-time page draws its template once.
        for (ui::Window* c : std::vector<ui::Window*>(page.children())) c->destroy();
        Kry_DlgDesignerData data;
        data.initialize(&page, 33000, 33099, 0, 0, 0, 0, 0, false);
        data.readFromFile(lib.root + "hundred.txt", true);
        data.redrawAllControls();
        benchmark::DoNotOptimize(data.drawnControls.size());
        ui::desktop().pumpPending();
    }
    page.destroy();
}
BENCHMARK(BM_ReadAndDrawTemplate)->Unit(benchmark::kMicrosecond);

void BM_RawListTemplates(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        Kry_StringArray paths;
        ObjectExportFindFilesRecursive(lib.root, "*.txt", paths);
        benchmark::DoNotOptimize(paths.length());
    }
}
BENCHMARK(BM_RawListTemplates)->Unit(benchmark::kMicrosecond);

void BM_ModuleImages(benchmark::State& state) {
    library();
    for (auto _ : state) {
        Kry_StringArray names;
        getModuleImages(names);
        if (names.length() < 1000) state.SkipWithError("templates missing");
        benchmark::DoNotOptimize(names.length());
    }
}
BENCHMARK(BM_ModuleImages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
