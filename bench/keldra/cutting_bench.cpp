// The cutting-stock optimiser on seeded instances of 10, 50 and 200 member
// lengths drawn like the members of a steel structure (bracing and cleats,
// beams and columns, long girders), cut from 12 m bars with a 3 mm kerf.
//
// First a quality report: per size, how often the bars used equal the
// rounded-up bound of the same run, the largest excess over it, the time
// (min/median/max over the instances), and what the plan saves against
// first-fit decreasing run on the same instances. Then Google Benchmark
// timings of both methods on one instance per size, repeated, with min,
// median and max.
#include "keldra/cutting/cutting_stock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace cutting;

Job steelInstance(int types, unsigned seed) {
    std::mt19937 random(seed * 7919u + unsigned(types));
    auto uniform = [&](int low, int high, int step) {
        return double(low + step * int(random() % unsigned((high - low) / step + 1)));
    };
    Job job;
    job.settings.kerf = 3;
    job.settings.minOffcut = 500;
    job.stock.push_back({12000, kUnlimited, 1});
    std::vector<double> seen;
    while (int(job.members.size()) < types) {
        const unsigned kind = random() % 100;
        double length;
        if (kind < 35) length = uniform(250, 1500, 5);          // bracing, cleats, stiffeners
        else if (kind < 80) length = uniform(1500, 6000, 10);   // beams and columns
        else length = uniform(6000, 11000, 10);                 // girders and rafters
        if (std::find(seen.begin(), seen.end(), length) != seen.end()) continue;
        seen.push_back(length);
        long long count = 1;
        while (count < 20 && random() % 100 < 65) ++count;
        job.members.push_back({"", "HEA 200", length, count});
    }
    return job;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void qualityReport() {
    const int kInstances = 20;
    std::printf("Cutting stock on %d seeded instances per size, 12000 mm bars, kerf 3 mm\n", kInstances);
    std::printf("%6s %8s %9s %9s %10s %10s %10s %9s %9s %11s %11s\n", "types", "pieces", "at bound", "max over",
                "min ms", "median ms", "max ms", "ffd bars", "opt bars", "ffd waste m", "opt waste m");
    for (int types : {10, 50, 200}) {
        int atBound = 0;
        long long maxOver = 0, ffdBars = 0, optBars = 0, pieces = 0;
        double ffdWaste = 0, optWaste = 0;
        std::vector<double> ms;
        for (int seed = 1; seed <= kInstances; ++seed) {
            const Job job = steelInstance(types, unsigned(seed));
            for (const Member& m : job.members) pieces += m.count;
            Plan plan, ffd;
            std::string error;
            const auto start = std::chrono::steady_clock::now();
            if (!optimise(job, plan, error) || !firstFitDecreasing(job, ffd, error)) {
                std::printf("failed: %s\n", error.c_str());
                std::exit(1);
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
                         ffd.seconds * 1000);
            const long long bound = (long long)std::ceil(plan.lowerBound - 1e-6);
            if (plan.bars == bound) ++atBound;
            maxOver = std::max(maxOver, plan.bars - bound);
            ffdBars += ffd.bars;
            optBars += plan.bars;
            // Waste here is all that is not a member: kerf, short rests and
            // offcuts alike, so that both methods are measured the same way.
            ffdWaste += ffd.stockLength - ffd.piecesLength;
            optWaste += plan.stockLength - plan.piecesLength;
        }
        std::printf("%6d %8lld %5d/%-3d %9lld %10.1f %10.1f %10.1f %9lld %9lld %11.1f %11.1f\n", types,
                    pieces / kInstances, atBound, kInstances, maxOver, *std::min_element(ms.begin(), ms.end()),
                    median(ms), *std::max_element(ms.begin(), ms.end()), ffdBars, optBars, ffdWaste / 1000,
                    optWaste / 1000);
    }
    std::printf("\n");
}

void BM_Optimise(benchmark::State& state) {
    const Job job = steelInstance(int(state.range(0)), 1);
    Plan plan;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(optimise(job, plan, error));
    state.counters["bars"] = double(plan.bars);
    state.counters["bound"] = plan.lowerBound;
}

void BM_FirstFitDecreasing(benchmark::State& state) {
    const Job job = steelInstance(int(state.range(0)), 1);
    Plan plan;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(firstFitDecreasing(job, plan, error));
    state.counters["bars"] = double(plan.bars);
}

void withStatistics(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

BENCHMARK(BM_Optimise)->Apply(withStatistics);
BENCHMARK(BM_FirstFitDecreasing)->Apply(withStatistics);

}  // namespace

int main(int argc, char** argv) {
    qualityReport();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
