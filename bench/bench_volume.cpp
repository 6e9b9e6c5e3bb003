// The roof volume of the demo project from 5 to 405 m in 1 m steps (401 sections, computed on the kept
// worker threads and written in order) against its limit, 1.2 x 401 x t1 / cores, with t1 one
// section's compute time measured in the same run on one thread. Cores are those the process may run
// on (taskset narrows them). Run it as "bench_volume" and as "taskset -c 0,1 bench_volume".

#include "data/all_data.h"
#include "data/child_data.h"
#include "model/floor_model.h"
#include "model/model.h"
#include "model/worker_threads.h"
#include "section/project_loading.h"
#include "section/sweep.h"
#include "section/volume_file.h"
#include "tests/support/demo_database.h"

#include "bench/bench_ratios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

namespace ostrel {

namespace {

constexpr TVolumeRange kRange{5, 405, 1};

struct TDemo {
    TDemoDatabase Db;
    TChildData Child{Db.File()};
    TLoadedProject Project;
    TDemo() {
        Child.LocateProject(1);
        Project = LoadProject(Child);
    }
};

TDemo& Demo() {
    static TDemo demo;
    return demo;
}

int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : HardwareThreads();
}

void Volume(benchmark::State& state, TModelKind kind) {
    TDemo& demo = Demo();
    // In memory where the system has it, so that the disk's speed stays out of the figure.
    const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                ? QStringLiteral("/dev/shm/ostrel-bench-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/ostrel-bench-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("volume.vti"));
    for (auto _ : state) {
        WriteVolumeFiles(*demo.Project.AllData, *demo.Project.Conversion, kind, kRange, file, {}, Cores());
        // A new file each time: freeing the last one's pages is no part of writing a volume.
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["cores"] = Cores();
    state.counters["sections"] = static_cast<double>(kRange.Count());
}

// One section as the volume computes it: a copy of the data, the model run, on this thread alone.
void OneSection(benchmark::State& state, TModelKind kind) {
    TDemo& demo = Demo();
    SetDefaultThreads(1);
    int distance = kRange.From;
    for (auto _ : state) {
        const std::unique_ptr<TAllData> copy = DetachedCopy(*demo.Project.AllData);
        const std::unique_ptr<TModel> model = CreateModel(kind, copy.get(), demo.Project.Conversion.get());
        model->Initialise(distance);
        model->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
        model->Calculate();
        benchmark::DoNotOptimize(copy->CalculatedFractureData->Items.data());
        // Over the range, as the volume does.
        distance = distance >= kRange.To ? kRange.From : distance + 10;
    }
    SetDefaultThreads(0);
}

// The same sections on the worker threads without the file: what the machine gives at the moment.
void SectionsAlone(benchmark::State& state, TModelKind kind) {
    TDemo& demo = Demo();
    SetDefaultThreads(1);
    for (auto _ : state)
        ParallelRanges(kRange.Count(), Cores(), [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                const std::unique_ptr<TAllData> copy = DetachedCopy(*demo.Project.AllData);
                const std::unique_ptr<TModel> model =
                    CreateModel(kind, copy.get(), demo.Project.Conversion.get());
                model->Initialise(kRange.At(k));
                model->CalculateSonicVelocity();
                model->Calculate();
                benchmark::DoNotOptimize(copy->CalculatedFractureData->Items.data());
            }
        });
    SetDefaultThreads(0);
}

void BM_RoofLargeSectionsAlone401(benchmark::State& state) {
    SectionsAlone(state, TModelKind::RoofLarge);
}
void BM_RoofLargeVolume401(benchmark::State& state) {
    Volume(state, TModelKind::RoofLarge);
}
void BM_RoofLargeOneSection(benchmark::State& state) {
    OneSection(state, TModelKind::RoofLarge);
}
void BM_RoofMediumVolume401(benchmark::State& state) {
    Volume(state, TModelKind::RoofMedium);
}
void BM_RoofMediumOneSection(benchmark::State& state) {
    OneSection(state, TModelKind::RoofMedium);
}
BENCHMARK(BM_RoofLargeOneSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoofLargeSectionsAlone401)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoofLargeVolume401)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoofMediumOneSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoofMediumVolume401)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace ostrel

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ostrel::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int cores = ostrel::Cores();
    const double sections = static_cast<double>(ostrel::kRange.Count());
    std::printf("\n%-28s %10s %10s %12s %8s  %s\n", "volume", "median ms", "t1 ms", "limit ms", "ratio",
                "target");
    for (const char* kind : {"RoofLarge", "RoofMedium"}) {
        const double volume = reporter.Median(std::string("BM_") + kind + "Volume401");
        const double t1 = reporter.Median(std::string("BM_") + kind + "OneSection");
        if (volume < 0 || t1 < 0) continue;
        // The limit: 1.2 x sections x t1 / cores.
        const double limit = 1.2 * sections * t1 / cores;
        std::printf("%-28s %10.2f %10.3f %12.2f %8.2f  <= 1 on %d cores\n", kind, volume, t1, limit,
                    volume / limit, cores);
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
