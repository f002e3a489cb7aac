// The readers of the suite's files at 160 KB, 1.6 MB and 16 MB, each against
// the raw read of the same file in the same run: time per byte that stays
// level over the sizes is linear time. Each also reports the heap it takes at
// its peak per byte of the file ("heap/byte").
#include "keldra/kry_files.h"
#include "keldra/kry_properties.h"
#include "platform/files/files.h"
#include "spread/sheet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "reader_memory.h"

namespace {

// Times four kinds of generated text, each read raw and through its own reader. The kind and the
// size select an input from a shared store, which writes the file on first request and keeps it
// until the program ends, so the raw and the parsing benchmark of a pair read the same file. For
// each of them run() checks that the file reads and parses, measures the heap peak once, and only
// then enters the timed loop.
enum Kind : int { kTemplate, kShortLines, kRows, kGrid };

struct Inputs {
    Inputs() {
        std::string templ = (std::filesystem::temp_directory_path() / "readers_bench_XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        root = templ;
    }
    ~Inputs() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The system path of the input of `kind` at about `bytes` bytes, made
    // on first use.
    const std::string& path(int kind, std::size_t bytes) {
        auto key = std::make_pair(kind, bytes);
        auto found = paths.find(key);
        if (found != paths.end()) return found->second;
        // Kinds not named here fall through to the grid text, matching the default case in
        // readAs().
        std::string text = kind == kTemplate     ? reader_memory::propertiesText(bytes)
                           : kind == kShortLines ? reader_memory::shortPropertiesText(bytes)
                           : kind == kRows       ? reader_memory::rowsText(bytes)
                                                 : reader_memory::gridText(bytes);
        std::string native = root + "/" + std::to_string(kind) + "-" + std::to_string(bytes) + ".txt";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out. Binary mode keeps the generated bytes unchanged.
        std::ofstream(native, std::ios::binary) << text;
        // Returns a reference to the map's own string. It stays valid when later inputs are added,
        // since std::map does not move its elements.
        return paths[key] = files::toSystem(native);
    }
    std::string root;
    std::map<std::pair<int, std::size_t>, std::string> paths;
};

Inputs& inputs() {
    static Inputs in;
    return in;
}

bool readAs(int kind, const std::string& path) {
    switch (kind) {
        case kTemplate:
        // Both property texts go through the same reader; they differ just in the content
        // generated for them.
        case kShortLines: {
            Kry_PropertiesList list;
            return list.readFromFile(Kry_String(path)) == Acad::eOk;
        }
        case kRows: {
            Kry_String name;
            Kry_Array<Kry_StringArray> rows;
            return readFile(Kry_String(path), name, rows);
        }
        default: {
            spread::Sheet sheet;
            return sheet.loadFromFile(path);
        }
    }
}

void run(benchmark::State& state, int kind, bool raw) {
    const std::string& path = inputs().path(kind, static_cast<std::size_t>(state.range(0)));
    std::string bytes;
    // The real length is taken from this read, as the generated text is only about as long as the
    // size asked for; both counters below use it.
    if (!files::readFile(path, bytes)) std::abort();
    if (!readAs(kind, path)) std::abort();
    // Measured on one separate read outside the loop, so that tracking the heap does not add to
    // the times.
    long long peak = reader_memory::peakOf([&] { raw ? files::readFile(path, bytes) : readAs(kind, path); });
    for (auto _ : state) {
        if (raw) {
            std::string again;
            benchmark::DoNotOptimize(files::readFile(path, again));
            benchmark::DoNotOptimize(again.data());
        } else {
            benchmark::DoNotOptimize(readAs(kind, path));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    // A peak of 480 KB for a file of 160 KB gives 3.
    state.counters["heap/byte"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}

void sizes(benchmark::internal::Benchmark* b) {
    // Each size is ten times the one before: 163 840, 1 638 400 and 16 384 000 bytes.
    b->Arg(160 << 10)->Arg(1600 << 10)->Arg(16000 << 10)->Unit(benchmark::kMillisecond);
}

void BM_RawTemplate(benchmark::State& s) { run(s, kTemplate, true); }
void BM_ReadTemplate(benchmark::State& s) { run(s, kTemplate, false); }
void BM_RawShortLines(benchmark::State& s) { run(s, kShortLines, true); }
void BM_ReadShortLines(benchmark::State& s) { run(s, kShortLines, false); }
void BM_RawRowFile(benchmark::State& s) { run(s, kRows, true); }
void BM_ReadRowFile(benchmark::State& s) { run(s, kRows, false); }
void BM_RawGridFile(benchmark::State& s) { run(s, kGrid, true); }
void BM_ReadGridFile(benchmark::State& s) { run(s, kGrid, false); }

BENCHMARK(BM_RawTemplate)->Apply(sizes);
BENCHMARK(BM_ReadTemplate)->Apply(sizes);
BENCHMARK(BM_RawShortLines)->Apply(sizes);
BENCHMARK(BM_ReadShortLines)->Apply(sizes);
BENCHMARK(BM_RawRowFile)->Apply(sizes);
BENCHMARK(BM_ReadRowFile)->Apply(sizes);
BENCHMARK(BM_RawGridFile)->Apply(sizes);
BENCHMARK(BM_ReadGridFile)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
