// Model run times on a large project: a 350 m wide panel under a seam at 500 m, with 400 m of roof log
// and 400 m of floor log in 10 m bands. The floor section is measured against two limits in the same
// run: a plain per-cell program of the same arithmetic, and a loop of as many float-rounded double
// sums as the section adds (two per term), with nothing else to compute.

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "model/worker_threads.h"
#include "tests/support/large_project.h"

#include "bench/bench_ratios.h"
#include "tests/model/plain_floor_cells.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <immintrin.h>
#include <string>
#include <vector>

namespace ostrel {

namespace {

struct TBenchProject {
    TAllData Data{nullptr};
    TSVUCSConversion Conversion{nullptr, nullptr};

    TBenchProject() {
        FillLargeProject(Data, Conversion);
        TSeamDataItem mined;
        mined.DepthFrom = 420;
        mined.DepthTo = 422;
        mined.Mined = true;
        Data.SeamData->Items.push_back(mined);
    }
};

int AllCores() {
    return ostrel::HardwareThreads();
}

// The floor section of the benchmarks, computed once: its profile and load profile feed the limits.
struct TFloorSection {
    TBenchProject Project;
    TFloorModel Model{&Project.Data, &Project.Conversion, 1};
    TFloorSection() {
        Model.Initialise(150);
        Model.CalculateSonicVelocity();
        Model.CalculateLoad();
        Model.Calculate();
    }
    int Rows() const { return Project.Data.CalculationSetData->Resolution; }
    int Columns() const {
        int columns = 0;
        while (columns <= (Project.Data.LongwallData->LWWidth + 5) * 0.5 + 50)
            ++columns;
        return columns;
    }
    // Load positions whose terms the model adds (those of a zero load are exact zeros).
    int Positions() const {
        int n = 0;
        for (int x = -50; x <= Project.Data.LongwallData->LWWidth; ++x)
            n += Model.LoadProfile[x + 50] != 0;
        return n;
    }
};

// One floor section (profile, load and cells) at 150 m behind the face.
void BM_FloorSection(benchmark::State& state) {
    TBenchProject p;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TFloorModel model(&p.Data, &p.Conversion, threads);
        if (model.CheckData() != 0) state.SkipWithError("check failed");
        model.Initialise(150);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        model.Calculate();
        benchmark::DoNotOptimize(p.Data.CalculatedStressData->Items.data());
    }
    state.counters["cells"] = static_cast<double>(p.Data.CalculatedStressData->Items.size());
}
BENCHMARK(BM_FloorSection)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(AllCores())
    ->Arg(16)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same section as a straightforward program computes it: one cell at a time, the load positions
// innermost, the outer square as a power.
void BM_FloorPlainCells(benchmark::State& state) {
    TFloorSection f;
    std::size_t cells = 0;
    for (auto _ : state) {
        const std::vector<TCalculatedStressDataItem> plain = PlainCells(f.Model, f.Project.Data);
        cells = plain.size();
        benchmark::DoNotOptimize(plain.data());
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_FloorPlainCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two float-rounded double sums per term of the section, in blocks of columns whose sums stay in
// registers, on the same kept threads: the work the section cannot avoid.
__attribute__((target("avx2"))) void FloatSumsRow(const double* values, int positions, int columns,
                                                  float* out) {
    for (int c0 = 0; c0 < columns; c0 += 16) {
        __m128 sx[4], sz[4];
        for (int v = 0; v < 4; ++v)
            sx[v] = sz[v] = _mm_setzero_ps();
        for (int n = 0; n < positions; ++n) {
            // Different addends for every lane, as the terms of different columns are.
            for (int v = 0; v < 4; ++v) {
                const __m256d a = _mm256_loadu_pd(values + n + 4 * v);
                const __m256d b = _mm256_loadu_pd(values + n + 4 * v + 16);
                sx[v] = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sx[v]), a));
                sz[v] = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sz[v]), b));
            }
        }
        for (int v = 0; v < 4; ++v)
            _mm_storeu_ps(out + c0 + 4 * v, _mm_add_ps(sx[v], sz[v]));
    }
}

void BM_FloatSums(benchmark::State& state) {
    TFloorSection f;
    const int threads = static_cast<int>(state.range(0));
    const int rows = f.Rows(), columns = f.Columns(), positions = f.Positions();
    const int padded = (columns + 15) / 16 * 16;
    std::vector<double> values(static_cast<std::size_t>(positions) + 32);
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = 1e-3 * static_cast<double>(n % 97);
    std::vector<float> out(static_cast<std::size_t>(rows) * padded);
    if (!__builtin_cpu_supports("avx2")) state.SkipWithError("the limit is written for AVX2");
    for (auto _ : state) {
        ostrel::ParallelRanges(static_cast<std::size_t>(rows), threads,
                               [&](std::size_t from, std::size_t to) {
                                   for (std::size_t j = from; j < to; ++j)
                                       FloatSumsRow(values.data(), positions, columns, &out[j * padded]);
                               });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sums"] = 2.0 * rows * columns * positions;
}
BENCHMARK(BM_FloatSums)
    ->Arg(1)
    ->Arg(AllCores())
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

template <class Model> void BM_RoofSection(benchmark::State& state) {
    TBenchProject p;
    p.Data.WorkingSeamData->SeamDepth = 500; // roof log 100 ... 500
    for (auto _ : state) {
        Model model(&p.Data, &p.Conversion);
        if (model.CheckData() != 0) state.SkipWithError("check failed");
        model.Initialise(150);
        model.CalculateSonicVelocity();
        model.Calculate();
        benchmark::DoNotOptimize(p.Data.CalculatedFractureData->Items.data());
    }
    state.counters["cells"] = static_cast<double>(p.Data.CalculatedFractureData->Items.size());
}
BENCHMARK(BM_RoofSection<TLongwallRoofModel>)->Name("BM_MediumRoofSection")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofSection<TLargeWidthRoofModel>)->Name("BM_LargeRoofSection")->Unit(benchmark::kMillisecond);

// An animation of 100 steps of 5 m on one model object, as the project window runs it.
void BM_FloorAnimation100(benchmark::State& state) {
    TBenchProject p;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TFloorModel model(&p.Data, &p.Conversion, threads);
        model.Initialise(-50);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        model.Calculate();
        for (int step = 1; step < 100; ++step) {
            model.Initialise(-50 + 5 * step);
            model.CalculateLoad();
            model.Calculate();
        }
        benchmark::DoNotOptimize(p.Data.CalculatedStressData->Items.data());
    }
}
BENCHMARK(BM_FloorAnimation100)
    ->Arg(AllCores())
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

template <class Model> void BM_RoofAnimation100(benchmark::State& state) {
    TBenchProject p;
    for (auto _ : state) {
        Model model(&p.Data, &p.Conversion);
        model.Initialise(5);
        model.CalculateSonicVelocity();
        model.Calculate();
        for (int step = 1; step < 100; ++step) {
            model.Initialise(5 + 5 * step);
            model.Calculate();
        }
        benchmark::DoNotOptimize(p.Data.CalculatedFractureData->Items.data());
    }
}
BENCHMARK(BM_RoofAnimation100<TLongwallRoofModel>)
    ->Name("BM_MediumRoofAnimation100")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofAnimation100<TLargeWidthRoofModel>)
    ->Name("BM_LargeRoofAnimation100")
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ostrel::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string all = "threads:" + std::to_string(AllCores());
    reporter.PrintRatios({
        {"BM_FloorSection/threads:1", "BM_FloorPlainCells", "at most 1/6 (6x faster)"},
        {"BM_FloorSection/threads:1", "BM_FloatSums/threads:1", "the arithmetic's own limit"},
        {"BM_FloorSection/" + all, "BM_FloatSums/" + all, "at most 2"},
        {"BM_FloorSection/" + all, "BM_FloorSection/threads:1", "at most 1/10 on 16 cores (speed-up 10x)"},
        {"BM_FloatSums/" + all, "BM_FloatSums/threads:1", "speed-up of the limit itself"},
    });
    return 0;
}
