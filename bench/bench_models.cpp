// Model run times on a large project: a 350 m wide panel under a seam at 500 m, with 400 m of roof log
// and 400 m of floor log in 10 m bands.

#include "data/all_data.h"
#include "tests/support/large_project.h"
#include "data/sv_ucs_conversion.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

#include <benchmark/benchmark.h>

#include <thread>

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
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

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
    ->Arg(4)
    ->Arg(8)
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

BENCHMARK_MAIN();
