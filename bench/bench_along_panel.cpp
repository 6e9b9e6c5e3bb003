// The page "Along the panel" for the demo's large longwall roof from 5 to 405 m every metre (401
// sections on the kept worker threads, the plot's figures and its drawing) against t1, one section's
// time on one thread. The page should take at most 1.2 x 401 x t1 / cores plus the drawing, printed
// after the runs.

#include "data/child_data.h"
#include "data/seed_texts.h"
#include "data/string_table.h"
#include "model/worker_threads.h"
#include "render/along_panel_plot.h"
#include "section/along_panel.h"
#include "section/project_loading.h"
#include "tests/support/demo_database.h"

#include "bench/bench_common.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace ostrel {

namespace {

struct TDemo {
    TDemo() : Child(Db.File()) {
        Child.LocateProject(1);
        // The plot's words, as the program shows them.
        SetStringTableLookup([](int id, bool) {
            for (int i = 0; i < kEnglishTextCount; ++i)
                if (kEnglishTexts[i].Identifier == id) return QString::fromUtf8(kEnglishTexts[i].Text);
            return QString();
        });
        Project = LoadProject(Child);
    }
    TDemoDatabase Db;
    TChildData Child;
    TLoadedProject Project;
};

TDemo& Demo() {
    static TDemo demo;
    return demo;
}

const TAlongPanelRange kRange{5, 405, 1};

std::vector<TSweepRow> Sweep(const TSweepRange& range) {
    return RunSweep(*Demo().Project.AllData, *Demo().Project.Conversion, TModelKind::RoofLarge, 0, range);
}

void Draw(const TAlongPanelData& data) {
    QImage picture(kAlongPanelPlotSize.cx, kAlongPanelPlotSize.cy, QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintAlongPanelPlot(painter, kAlongPanelPlotSize, data,
                        AlongPanelPlotWords(QStringLiteral("Demo"), 3, false, data), false);
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
}

// t1: one section as the sweep computes it (copy, check, model, seam gas), on one thread.
void BM_OneSection(benchmark::State& state) {
    const int d = static_cast<int>(state.range(0));
    const TSweepRange one = AlongPanelSweepRange({d, d, 1});
    SetDefaultThreads(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sweep(one).data());
    SetDefaultThreads(0);
}
BENCHMARK(BM_OneSection)
    ->Arg(5)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the page does for its plot: the sections on all cores, the figures and the drawing.
// The argument is the number of cores (0: all of them).
void BM_PagePlot5To405(benchmark::State& state) {
    const TSweepRange range = AlongPanelSweepRange(kRange);
    SetDefaultThreads(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Draw(AlongPanelData(Sweep(range), false));
    state.counters["sections"] = static_cast<double>(range.Values.size());
    state.counters["cores"] = DefaultThreads();
    SetDefaultThreads(0);
}
BENCHMARK(BM_PagePlot5To405)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one thread: how much of the work the cores share.
void BM_PagePlot5To405OneThread(benchmark::State& state) {
    const TSweepRange range = AlongPanelSweepRange(kRange);
    SetDefaultThreads(1);
    for (auto _ : state)
        Draw(AlongPanelData(Sweep(range), false));
    SetDefaultThreads(0);
}
BENCHMARK(BM_PagePlot5To405OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawing alone, of the same figures.
void BM_PlotDrawing(benchmark::State& state) {
    const TAlongPanelData data = AlongPanelData(Sweep(AlongPanelSweepRange(kRange)), false);
    for (auto _ : state)
        Draw(data);
}
BENCHMARK(BM_PlotDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

class TBoundReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                Ms[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    .push_back(run.GetAdjustedRealTime()); // milliseconds
    }
    double Median(const std::string& name) const {
        const auto i = Ms.find(name);
        if (i == Ms.end() || i->second.empty()) return -1;
        std::vector<double> v = i->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> Ms;
};

} // namespace

} // namespace ostrel

// Fonts need a GUI application; without a display it runs off screen.
int main(int argc, char** argv) {
    ostrel::bench::ChooseOffscreenPlatform(ostrel::bench::TOffscreenUnless::PlatformOrDisplay);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ostrel::TBoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // t1: a section of the range on average, computed one after another on one thread in this run;
    // the single sections at 5 to 400 m show how it varies with the distance.
    const double oneThread = reporter.Median("BM_PagePlot5To405OneThread"),
                 drawing = reporter.Median("BM_PlotDrawing");
    if (oneThread > 0 && drawing > 0) {
        const double t1 = (oneThread - drawing) / 401;
        for (const int cores : {ostrel::HardwareThreads(), 2}) {
            const double page = reporter.Median(cores == 2 ? "BM_PagePlot5To405/2" : "BM_PagePlot5To405/0");
            if (page < 0) continue;
            const double bound = 1.2 * 401 * t1 / cores + drawing;
            std::printf(
                "\nt1 %.3f ms, cores %d, drawing %.3f ms: bound 1.2 x 401 x t1 / cores + drawing = %.1f "
                "ms; page's plot %.1f ms, ratio %.2f (at most 1)\n",
                t1, cores, drawing, bound, page, page / bound);
        }
    }
    return 0;
}
