// The main road in the real project window on the offscreen platform: a Goto (dialog answered, model
// run, result drawables arranged, page painted and shown) on the demo project, and each step of an
// animation (compute, arrange, repaint, the events of the step) on the demo project and on a large
// one: a 350 m wide panel under a seam at 500 m with 400 m of roof and 400 m of floor log. The goal is
// at most 16 ms a step, so that an animation runs at screen rate, and at most 35 ms a Goto. A step's
// time is measured from one computed section to the next, the window's timer and the events between
// steps included; each benchmark also reports the median and the 95th percentile of all its steps.
// --dpr=2 measures at a device pixel ratio of 2 (as QT_SCALE_FACTOR=2 does).

#include "app/main_data.h"
#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "platform/ui/dialog_runner.h"
#include "tests/support/demo_database.h"
#include "tests/support/isolated_settings.h"
#include "tests/support/large_project.h"
#include "window/child_form.h"
#include "window/child_form_host.h"
#include "window/goto_form.h"
#include "window/zoom_form.h"

#include "bench/bench_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ostrel {

namespace {

using TClock = std::chrono::steady_clock;

class TBenchHost : public TChildFormHost {
public:
    void SetStatusText(int, const QString&) override {}
    bool ActionChecked(const QString& name) const override { return Checked.count(name) != 0; }
    void SetActionChecked(const QString& name, bool checked) override {
        if (checked)
            Checked.insert(name);
        else
            Checked.erase(name);
    }
    void CommandStatesChanged(const TChildForm&) override {}
    TGotoForm& GotoForm() override { return Goto; }
    TZoomForm& ZoomForm() override { return Zoom; }

    std::set<QString> Checked;
    TGotoForm Goto;
    TZoomForm Zoom;
};

const char* AnalysisAction(int modelOption) {
    return modelOption == 1 ? "DataFloor" : modelOption == 2 ? "DataRoofMedium" : "DataRoofLarge";
}

// One shown project window over a fresh demo database; large replaces the demo project's snapshot by
// the large project before anything is computed.
struct TBenchWindow {
    TDemoDatabase Db;
    TMainData MainData{Db.File()};
    TBenchHost Host;
    std::unique_ptr<TChildForm> Form;

    TBenchWindow(int modelOption, bool large) {
        MainData.SelectStartupLanguage();
        Host.Checked.insert(QString::fromLatin1(AnalysisAction(modelOption)));
        Form = std::make_unique<TChildForm>(Host, Db.File());
        Form->resize(1000, 800);
        Form->show();
        if (!Form->LoadProject(1)) return;
        if (large) {
            TAllData& data = *Form->Snapshot();
            data.LithologyData->Items.clear();
            data.SeamData->Items.clear();
            TSVUCSConversion unused(nullptr, nullptr); // the window keeps the demo's formula
            FillLargeProject(data, unused);
        }
        QApplication::processEvents();
    }
    void Goto(int distance) {
        ui::TScopedAnswerer answer({}, [distance](QDialog& d) {
            static_cast<TGotoForm&>(d).SetDistance(distance);
            return int(ui::mrOk);
        });
        Form->GotoSection();
        QApplication::processEvents(); // the page shown
    }
    // Animates from `from` by 1 m for `steps` steps; returns the time of each step.
    std::vector<double> Animate(int from, int steps) {
        std::vector<TClock::time_point> at;
        Form->OnSectionComputed = [&](int) { at.push_back(TClock::now()); };
        ui::TScopedAnswerer answer({}, [&](QDialog& d) {
            auto& f = static_cast<TGotoForm&>(d);
            f.SetDistance(from);
            f.DistanceTrack->setValue(from + steps);
            f.StepEdit->setText(QStringLiteral("1"));
            f.DelayEdit->setText(QStringLiteral("0"));
            f.PauseCheck->setChecked(false);
            return int(ui::mrOk);
        });
        Form->AnimateSections();
        while (Form->IsAnimating())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        Form->OnSectionComputed = {};
        std::vector<double> seconds;
        for (std::size_t i = 1; i < at.size(); ++i)
            seconds.push_back(std::chrono::duration<double>(at[i] - at[i - 1]).count());
        return seconds;
    }
};

// The value below which the given share of v lies (nearest rank).
double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(rank, v.size() - 1)];
}

void ReportSpread(benchmark::State& state, const std::vector<double>& seconds, const char* what) {
    state.counters[std::string("median_") + what + "_ms"] = Percentile(seconds, 0.5) * 1000;
    state.counters[std::string("p95_") + what + "_ms"] = Percentile(seconds, 0.95) * 1000;
    state.counters[std::string("worst_") + what + "_ms"] =
        seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end()) * 1000;
}

void GotoSection(benchmark::State& state, int modelOption, bool large) {
    TBenchWindow w(modelOption, large);
    w.Goto(100);
    int distance = 100;
    std::vector<double> all;
    for (auto _ : state) {
        distance = distance == 100 ? 101 : 100;
        const auto start = TClock::now();
        w.Goto(distance);
        const double s = std::chrono::duration<double>(TClock::now() - start).count();
        state.SetIterationTime(s);
        all.push_back(s);
    }
    ReportSpread(state, all, "goto");
}

void AnimationStep(benchmark::State& state, int modelOption, bool large) {
    TBenchWindow w(modelOption, large);
    constexpr int kSteps = 20;
    w.Goto(100);
    std::vector<double> all;
    for (auto _ : state) {
        const std::vector<double> steps = w.Animate(100, kSteps);
        double total = 0;
        for (double s : steps)
            total += s;
        state.SetIterationTime(steps.empty() ? 0 : total / static_cast<double>(steps.size()));
        all.insert(all.end(), steps.begin(), steps.end());
    }
    ReportSpread(state, all, "step");
}

} // namespace

BENCHMARK_CAPTURE(GotoSection, demo_floor, 1, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GotoSection, demo_roof_medium, 2, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GotoSection, demo_roof_large, 3, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GotoSection, large_floor, 1, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GotoSection, large_roof_large, 3, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, demo_floor, 1, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, demo_roof_medium, 2, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, demo_roof_large, 3, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, large_floor, 1, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, large_roof_medium, 2, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimationStep, large_roof_large, 3, true)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace ostrel

int main(int argc, char** argv) {
    // The real window on the offscreen platform unless a display is chosen.
    ostrel::bench::ChooseOffscreenPlatform(ostrel::bench::TOffscreenUnless::PlatformChosen);
    // --dpr=N: the screen's device pixel ratio, before the application reads it.
    if (const char* dpr = ostrel::bench::TakeOption(argc, argv, "--dpr="))
        qputenv("QT_SCALE_FACTOR", QByteArray(dpr));
    ostrel::bench::TakeThreadsOption(argc, argv);
    QApplication app(argc, argv);
    // Settings of its own: the windows read and write them, and a settings file that other programs
    // share grows and is rewritten meanwhile, which would be measured with the window.
    const ostrel::TIsolatedSettings settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
