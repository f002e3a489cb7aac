// Reading the core library's files against the raw read of the same bytes,
// measured in the same run: a template of 100 controls as a property list,
// and a profile table of 2000 rows as a row file.
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Writes a property list and a row file once through the library's own writers, then times reading
// them back. Each benchmark first calls fixture(), whose first call builds both files in a
// temporary folder set as the drive root, so that the C: paths lead into it. The raw benchmarks
// fetch just the bytes through files::readFile, while the other two also parse them into new
// containers. The difference between the times is the cost of parsing.
struct Fixture {
    Fixture() {
        std::string templ = (std::filesystem::temp_directory_path() / "keldra_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        root = templ;
        files::setDriveRoot(root);
        std::filesystem::create_directories(root + "/c");
        Kry_PropertiesList list;
        list.setProperty("nrOfControls", 100);
        for (int i = 0; i < 100; ++i) {
            Kry_String n(i);
            list.setProperty(Kry_String("type") + n, i % 31);
            // Divisors such as 137 give mostly fractions without a short decimal form: control 1
            // gets 1/137 = 0.00729...
            list.setProperty(Kry_String("topLeftX") + n, i / 137.0);
            list.setProperty(Kry_String("topLeftY") + n, i / 91.0);
            list.setProperty(Kry_String("bottomRightX") + n, i / 101.0 + 0.1);
            list.setProperty(Kry_String("bottomRightY") + n, i / 77.0 + 0.05);
            list.setProperty(Kry_String("contents") + n, Kry_String("Value name ") + n);
            list.setProperty(Kry_String("comboList") + n, "A;B;;C;D");
        }
        // A failed write stops the run here, because the timing loops do not check their read
        // results and would time a failing read.
        if (list.writeToFile(kTemplate) != Acad::eOk) std::abort();
        Kry_Array<Kry_StringArray> rows;
        for (int r = 0; r < 2000; ++r) {
            Kry_String n(r);
            rows.append(Kry_StringArray{Kry_String("IPE") + n, "1", Kry_String("IPE ") + n, Kry_String("IPE ") + n,
                                        "80", "46", "3.8", "5.2", "5", "6.0"});
        }
        if (!writeFile(kTable, rows)) std::abort();
    }
    ~Fixture() {
        // With an error_code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static constexpr const char* kTemplate = "C:\\template.txt";
    static constexpr const char* kTable = "C:\\IPE.pr";
    std::string root;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void rawRead(benchmark::State& state, const char* path) {
    // Called for its side effect: the files exist before the loop starts, so writing them is not
    // timed.
    fixture();
    for (auto _ : state) {
        std::string bytes;
        benchmark::DoNotOptimize(files::readFile(path, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_RawReadTemplate(benchmark::State& state) { rawRead(state, Fixture::kTemplate); }
void BM_RawReadTable(benchmark::State& state) { rawRead(state, Fixture::kTable); }

void BM_PropertiesListRead(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        Kry_PropertiesList list;
        benchmark::DoNotOptimize(list.readFromFile(Fixture::kTemplate));
    }
}

void BM_RowFileRead(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        Kry_String name;
        Kry_Array<Kry_StringArray> rows;
        benchmark::DoNotOptimize(readFile(Fixture::kTable, name, rows));
    }
}

BENCHMARK(BM_RawReadTemplate);
BENCHMARK(BM_PropertiesListRead);
BENCHMARK(BM_RawReadTable);
BENCHMARK(BM_RowFileRead);

}  // namespace

BENCHMARK_MAIN();
