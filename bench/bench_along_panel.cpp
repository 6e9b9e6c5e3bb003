// The page "Along the panel" for the demo's large longwall roof from 5 to 405 m every metre (401
// sections on the kept worker threads, the plot's figures and its drawing) against one section
// computed alone on one thread (t1). The page should take at most 1.2 x 401 x t1 / cores plus the
// drawing, printed after the runs.

#include "data/child_data.h"
#include "model/worker_threads.h"
#include "render/along_panel_plot.h"
#include "section/along_panel.h"
#include "section/project_loading.h"
#include "tests/support/demo_database.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace ostrel {

namespace {

struct TDemo {
    TDemo() : Child(Db.File()) {
        Child.LocateProject(1);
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
    const TSweepRange one = AlongPanelSweepRange({200, 200, 1});
    SetDefaultThreads(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sweep(one).data());
    SetDefaultThreads(0);
}
BENCHMARK(BM_OneSection)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the page does for its plot: the sections on all cores, the figures and the drawing.
void BM_PagePlot5To405(benchmark::State& state) {
    const TSweepRange range = AlongPanelSweepRange(kRange);
    for (auto _ : state)
        Draw(AlongPanelData(Sweep(range), false));
    state.counters["sections"] = static_cast<double>(range.Values.size());
    state.counters["cores"] = DefaultThreads();
}
BENCHMARK(BM_PagePlot5To405)->Unit(benchmark::kMillisecond)->UseRealTime();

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
                Ms[run.run_name.function_name] = run.GetAdjustedRealTime(); // milliseconds
    }
    std::map<std::string, double> Ms;
};

} // namespace

} // namespace ostrel

// Fonts need a GUI application; without a display it runs off screen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ostrel::TBoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto get = [&](const char* name) {
        const auto i = reporter.Ms.find(name);
        return i == reporter.Ms.end() ? -1.0 : i->second;
    };
    const double t1 = get("BM_OneSection/real_time"), page = get("BM_PagePlot5To405/real_time"),
                 drawing = get("BM_PlotDrawing/real_time");
    if (t1 > 0 && page > 0 && drawing > 0) {
        const int cores = ostrel::DefaultThreads();
        const double bound = 1.2 * 401 * t1 / cores + drawing;
        std::printf(
            "\nt1 %.3f ms, cores %d, drawing %.3f ms: bound 1.2 x 401 x t1 / cores + drawing = %.1f ms; "
            "page's plot %.1f ms, ratio %.2f (at most 1)\n",
            t1, cores, drawing, bound, page, page / bound);
    }
    return 0;
}
