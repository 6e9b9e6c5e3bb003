// A 20-value sweep of the floor model over the panel width on the demo project, with the values on the
// kept worker threads, against the same 20 sections computed one after the other on one thread.

#include "data/child_data.h"
#include "model/worker_threads.h"
#include "section/project_loading.h"
#include "section/sweep.h"
#include "tests/support/demo_database.h"

#include <benchmark/benchmark.h>

namespace ostrel {

namespace {

void Sweep(benchmark::State& state, int threads) {
    const TDemoDatabase db;
    TChildData child(db.File());
    child.LocateProject(1);
    TLoadedProject project = LoadProject(child);
    // width=160:350:10, 20 values
    const TSweepRange range = ParseSweepRange(QStringLiteral("width=160:350:10"));
    ostrel::SetDefaultThreads(threads);
    for (auto _ : state) {
        auto rows = RunSweep(*project.AllData, *project.Conversion, TModelKind::Floor, 200, range);
        benchmark::DoNotOptimize(rows.data());
    }
    ostrel::SetDefaultThreads(0);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(range.Values.size()));
    state.counters["threads"] = threads > 0 ? threads : ostrel::HardwareThreads();
}

void BM_FloorSweep20Widths(benchmark::State& state) {
    Sweep(state, 0);
}
void BM_FloorSweep20WidthsOneThread(benchmark::State& state) {
    Sweep(state, 1);
}
BENCHMARK(BM_FloorSweep20Widths)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorSweep20WidthsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace ostrel

BENCHMARK_MAIN();
