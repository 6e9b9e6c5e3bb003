// Export of computed cells into the database file.

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/seed.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_ExportCells(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.mdb"));
    TCreateOptions o;
    o.Demo = true;
    CreateDatabase(file, o);
    TChildData child(file);
    child.LocateProject(1);
    TAllData all(&child);
    all.Load();
    const auto cells = static_cast<size_t>(state.range(0));
    all.CalculatedFractureData->Items.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        auto& it = all.CalculatedFractureData->Items[i];
        it.x = static_cast<float>(i % 350);
        it.z = static_cast<float>(i / 350);
        it.Fracture = static_cast<float>(i % 100);
    }
    for (auto _ : state) all.SaveResults();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportCells)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
