// Model run times on a large project: a 350 m wide panel under a seam at 500 m, with 400 m of roof log
// and 400 m of floor log in 10 m bands. The floor section is measured against two limits in the same
// run: a plain per-cell program of the same arithmetic, and a loop of as many float-rounded double
// sums as the section adds (two per term), with nothing else to compute.

#include "data/all_data.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "model/worker_threads.h"

#include "bench/bench_project.h"
#include "bench/bench_ratios.h"
#include "tests/model/plain_floor_cells.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <immintrin.h>
#include <string>
#include <vector>

namespace ostrel {

namespace {

using bench::TBenchProject;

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

// Two float-rounded double sums per term of the section (the zero-masked conversions with every lane
// selected, as the model writes them), in blocks of columns whose sums stay in
// registers, on the same kept threads: the work the section cannot avoid. Each is written at the width
// of the kernel form it is the limit of, so that the ratio measures the machine, not the form's shape.
__attribute__((target("avx512f,avx512vl"))) void FloatSumsRowAvx512(const double* values, int positions,
                                                                    int columns, float* out) {
    for (int c0 = 0; c0 < columns; c0 += 64) {
        __m256 sx[8], sz[8];
        for (int v = 0; v < 8; ++v)
            sx[v] = sz[v] = _mm256_setzero_ps();
        for (int n = 0; n < positions; ++n) {
            // Different addends for every lane, as the terms of different columns are.
            for (int v = 0; v < 8; ++v) {
                const __m512d a = _mm512_loadu_pd(values + n + 8 * v);
                const __m512d b = _mm512_loadu_pd(values + n + 8 * v + 64);
                sx[v] = _mm512_maskz_cvtpd_ps(0xFF, _mm512_add_pd(_mm512_maskz_cvtps_pd(0xFF, sx[v]), a));
                sz[v] = _mm512_maskz_cvtpd_ps(0xFF, _mm512_add_pd(_mm512_maskz_cvtps_pd(0xFF, sz[v]), b));
            }
        }
        for (int v = 0; v < 8; ++v)
            _mm256_storeu_ps(out + c0 + 8 * v, _mm256_add_ps(sx[v], sz[v]));
    }
}

__attribute__((target("avx2"))) void FloatSumsRowAvx2(const double* values, int positions, int columns,
                                                      float* out) {
    for (int c0 = 0; c0 < columns; c0 += 16) {
        __m128 sx[4], sz[4];
        for (int v = 0; v < 4; ++v)
            sx[v] = sz[v] = _mm_setzero_ps();
        for (int n = 0; n < positions; ++n) {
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

void FloatSumsRowPlain(const double* values, int positions, int columns, float* out) {
    for (int c0 = 0; c0 < columns; c0 += 16) {
        float sx[16] = {}, sz[16] = {};
        for (int n = 0; n < positions; ++n) {
            for (int i = 0; i < 16; ++i) {
                sx[i] += values[n + i];
                sz[i] += values[n + i + 16];
            }
        }
        for (int i = 0; i < 16; ++i)
            out[c0 + i] = sx[i] + sz[i];
    }
}

const char* KernelName(TFloorModel::TKernel kernel) {
    switch (kernel) {
    case TFloorModel::TKernel::Avx512:
        return "avx512";
    case TFloorModel::TKernel::Avx2:
        return "avx2";
    case TFloorModel::TKernel::Plain:
        return "plain";
    case TFloorModel::TKernel::Best:
        break;
    }
    return "best";
}

void BM_FloatSums(benchmark::State& state) {
    TFloorSection f;
    const int threads = static_cast<int>(state.range(0));
    const int rows = f.Rows(), columns = f.Columns(), positions = f.Positions();
    const int padded = (columns + 63) / 64 * 64;
    std::vector<double> values(static_cast<std::size_t>(positions) + 128);
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = 1e-3 * static_cast<double>(n % 97);
    std::vector<float> out(static_cast<std::size_t>(rows) * padded);
    void (*row)(const double*, int, int, float*) = FloatSumsRowPlain;
    if (TFloorModel::KernelInUse() == TFloorModel::TKernel::Avx512) row = FloatSumsRowAvx512;
    if (TFloorModel::KernelInUse() == TFloorModel::TKernel::Avx2) row = FloatSumsRowAvx2;
    for (auto _ : state) {
        ostrel::ParallelRanges(static_cast<std::size_t>(rows), threads,
                               [&](std::size_t from, std::size_t to) {
                                   for (std::size_t j = from; j < to; ++j)
                                       row(values.data(), positions, columns, &out[j * padded]);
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
    // --floor-kernel=avx512|avx2|plain forces the floor model's form of the sums and its limit's.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--floor-kernel=", 15) != 0) continue;
        bool known = false;
        for (auto k : {TFloorModel::TKernel::Avx512, TFloorModel::TKernel::Avx2, TFloorModel::TKernel::Plain})
            if (std::strcmp(argv[i] + 15, KernelName(k)) == 0) {
                known = true;
                if (!TFloorModel::SetKernel(k)) {
                    std::fprintf(stderr, "this processor lacks the %s form\n", KernelName(k));
                    return 1;
                }
            }
        if (!known) {
            std::fprintf(stderr, "unknown floor kernel %s (avx512, avx2 or plain)\n", argv[i] + 15);
            return 1;
        }
        for (int k = i; k + 1 < argc; ++k)
            argv[k] = argv[k + 1];
        --argc;
        --i;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("floor kernel: %s, %d threads\n", KernelName(TFloorModel::KernelInUse()), AllCores());
    ostrel::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string all = "threads:" + std::to_string(AllCores());
    char speedUp[64];
    std::snprintf(speedUp, sizeof speedUp, "speed-up at least %.1f (0.65 x %d)", 0.65 * AllCores(),
                  AllCores());
    reporter.PrintRatios({
        {"BM_FloorSection/threads:1", "BM_FloorPlainCells", "at most 1/6 (6x faster)"},
        {"BM_FloorSection/threads:1", "BM_FloatSums/threads:1", "at most 1.3 (the arithmetic's own limit)"},
        {"BM_FloorSection/" + all, "BM_FloatSums/" + all, "at most 2"},
        {"BM_FloorSection/threads:1", "BM_FloorSection/" + all, speedUp},
        {"BM_FloatSums/threads:1", "BM_FloatSums/" + all, "speed-up of the limit itself"},
    });
    return 0;
}
