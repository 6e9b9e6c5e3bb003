// CSV output against its limits in the same run. The cells of one large floor section (350 m x 400 m)
// as the program writes them, against a writer that knows the columns' shapes (whole-metre x and z,
// 9-digit stress, 0/1 flags) and formats them straight into a raw array: the same bytes with nothing
// else to do. And "ostrel compute --to" over 100 sections of the demo project with their cells, against
// the same run writing only the load rows: what writing the cells adds to the computing. The output
// goes to /dev/null, so the figures are the program's and not the disk's. On a busy machine the
// ratios hold better with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.

#include "app/cli/subcommands.h"
#include "data/all_data.h"
#include "data/results_csv.h"
#include "model/floor_model.h"
#include "tests/support/demo_database.h"

#include "bench/bench_project.h"
#include "bench/bench_ratios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

namespace ostrel {

namespace {

// The floor section at 150 m behind the face, computed once.
struct TLargeFloorSection {
    bench::TBenchProject Project;

    TLargeFloorSection() {
        TFloorModel model(&Project.Data, &Project.Conversion);
        model.Initialise(150);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        model.Calculate();
    }
    const std::vector<TCalculatedStressDataItem>& Cells() const {
        return Project.Data.CalculatedStressData->Items;
    }
};

const TLargeFloorSection& Section() {
    static const TLargeFloorSection section;
    return section;
}

std::string ProgramCsv(const TAllData& data, std::string& out) {
    out.clear();
    out += CellsCsvHeader(true);
    out += '\n';
    AppendCellsCsv(out, data, true);
    return out;
}

// The limit: every field formatted in place into an array large enough for any row.
std::size_t LimitCsv(const std::vector<TCalculatedStressDataItem>& cells, char* out) {
    static constexpr char kHeader[] = "x,z,Stress,Shear,Gas\n";
    char* p = std::copy(kHeader, kHeader + sizeof kHeader - 1, out);
    for (const TCalculatedStressDataItem& c : cells) {
        p = std::to_chars(p, p + 16, static_cast<int>(c.x)).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 16, static_cast<int>(c.z)).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 32, c.Stress, std::chars_format::general, 9).ptr;
        *p++ = ',';
        *p++ = c.Shear ? '1' : '0';
        *p++ = ',';
        *p++ = c.Gas ? '1' : '0';
        *p++ = '\n';
    }
    return static_cast<std::size_t>(p - out);
}

void BM_CellsCsv(benchmark::State& state) {
    const TLargeFloorSection& s = Section();
    std::string out;
    for (auto _ : state) {
        ProgramCsv(s.Project.Data, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
    state.counters["cells"] = static_cast<double>(s.Cells().size());
}
BENCHMARK(BM_CellsCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CellsCsvLimit(benchmark::State& state) {
    const TLargeFloorSection& s = Section();
    const auto buffer = std::make_unique<char[]>(64 + s.Cells().size() * 64);
    std::string program;
    ProgramCsv(s.Project.Data, program);
    std::size_t size = LimitCsv(s.Cells(), buffer.get());
    // Whole metres are what makes the integer shortcut valid; the bytes must be the program's.
    if (std::string_view(buffer.get(), size) != program) state.SkipWithError("not the program's bytes");
    for (auto _ : state) {
        size = LimitCsv(s.Cells(), buffer.get());
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_CellsCsvLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// ostrel compute --to over 100 floor sections of the demo project, in this process.
void Compute100(benchmark::State& state, const char* what) {
    const TDemoDatabase db;
    const QStringList args = {QStringLiteral("--db"),       db.File(),
                              QStringLiteral("--project"),  QStringLiteral("#1"),
                              QStringLiteral("--model"),    QStringLiteral("floor"),
                              QStringLiteral("--distance"), QStringLiteral("100"),
                              QStringLiteral("--to"),       QStringLiteral("199"),
                              QStringLiteral("--what"),     QString::fromLatin1(what),
                              QStringLiteral("--out"),      QStringLiteral("/dev/null")};
    for (auto _ : state)
        if (RunSubcommand(ComputeSubcommand(), args) != 0) state.SkipWithError("compute failed");
}

void BM_Compute100Cells(benchmark::State& state) {
    Compute100(state, "cells");
}
BENCHMARK(BM_Compute100Cells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compute100Load(benchmark::State& state) {
    Compute100(state, "load");
}
BENCHMARK(BM_Compute100Load)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace ostrel

int main(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ostrel::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({
        {"BM_CellsCsv", "BM_CellsCsvLimit", "at most 1.3"},
        {"BM_Compute100Cells", "BM_Compute100Load", "at most 3"},
    });
    benchmark::Shutdown();
    return 0;
}
