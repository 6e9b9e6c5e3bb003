// Repaint times of the section pictures on a large project: a 350 m wide panel under a seam at 500 m
// with 400 m of roof log and 400 m of floor log: one map (content redrawn and copied to the page) and a
// whole vertical page (every drawable redrawn, the page erased). Each is measured against a fill of as
// many pixels in the same run, the least any repaint of them costs.

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_user_frame.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "render/section_scene.h"
#include "tests/support/large_project.h"

#include "bench/bench_common.h"
#include "bench/bench_ratios.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace ostrel {

namespace {

struct TBenchSection {
    TAllData Data{nullptr};
    TSVUCSConversion Conversion{nullptr, nullptr};
    TFixedViewports Viewports;
    TSectionScene Scene{Data, &Viewports, nullptr};
    TStaticDrawables& Statics = Scene.Statics();
    TDrawableManager& Manager = Scene.Manager();
    QImage Page;
    gfx::TCanvas Canvas;

    explicit TBenchSection(int modelOption) {
        FillLargeProject(Data, Conversion);
        for (const float from : {300.0f, 420.0f, 540.0f, 580.0f}) {
            TSeamDataItem seam;
            seam.DepthFrom = from;
            seam.DepthTo = from + 2;
            seam.SeamName = QStringLiteral("Seam %1").arg(from);
            seam.Mined = from == 420.0f;
            Data.SeamData->Items.push_back(seam);
        }
        TOptionsData& o = *Data.OptionsData;
        o.HighResolutionColours = true;
        o.NoRelaxationColour = 0xFFFFFF, o.LowRelaxationColour = 0x808080,
        o.MediumRelaxationColour = 0x00FFFF;
        o.HighRelaxationColour = 0xFF0000, o.FullRelaxationColour = 0x0000FF, o.CurveFitColour = 0xC0C0C0;
        o.Stress5Colour = 0x808080, o.Stress10Colour = 0xFF0000, o.Stress15Colour = 0x800080;
        o.Stress20Colour = 0x0000FF, o.Stress45Colour = 0x00FF00, o.MinedCoalSeamPattern = 3;

        std::unique_ptr<TModel> model;
        if (modelOption == 1)
            model = std::make_unique<TFloorModel>(&Data, &Conversion);
        else if (modelOption == 2)
            model = std::make_unique<TLongwallRoofModel>(&Data, &Conversion);
        else
            model = std::make_unique<TLargeWidthRoofModel>(&Data, &Conversion);
        model->Initialise(100);
        model->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
        model->Calculate();

        Manager.SetView(vwVertical);
        Scene.Arrange(false, false, false);
        const gfx::TSize size = Statics.PaintAreas().Vertical;
        Page = QImage(size.cx, size.cy, QImage::Format_RGB32);
        Canvas.SetTarget(&Page);
        Manager.SetCanvas(&Canvas);
        Manager.PaintAll(true);
    }
};

void RepaintMap(benchmark::State& state, int modelOption) {
    TBenchSection s(modelOption);
    for (auto _ : state) {
        s.Statics.Map->Invalidate();
        s.Manager.PaintOne(s.Statics.Map);
        s.Canvas.Flush();
        benchmark::DoNotOptimize(s.Page.constBits());
    }
    const TPoint e = s.Statics.Map->GetDeviceExtent();
    state.counters["pixels"] = static_cast<double>(e.X) * e.Y;
}

void RepaintPage(benchmark::State& state, int modelOption) {
    TBenchSection s(modelOption);
    for (auto _ : state) {
        s.Statics.RefreshAfterOptions(); // every result drawable redrawn, the page erased and painted
        s.Canvas.Flush();
        benchmark::DoNotOptimize(s.Page.constBits());
    }
    state.counters["pixels"] = static_cast<double>(s.Page.width()) * s.Page.height();
}

// A fill of an image of the map's (or the page's) size.
void Fill(benchmark::State& state, int modelOption, bool page) {
    TBenchSection s(modelOption);
    const TPoint e = s.Statics.Map->GetDeviceExtent();
    QImage image =
        page ? QImage(s.Page.size(), QImage::Format_RGB32) : QImage(e.X, e.Y, QImage::Format_RGB32);
    QRgb colour = 0xff102030;
    for (auto _ : state) {
        image.fill(colour);
        colour ^= 0x00010101;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
}

BENCHMARK_CAPTURE(Fill, map_floor, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, map_roof, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, page_floor, 1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, page_roof, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintMap, floor, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintMap, roof_medium, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintMap, roof_large, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintPage, floor, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintPage, roof_medium, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintPage, roof_large, 3)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace ostrel

// Fonts and the palette need a GUI application; without a display it runs off screen.
int main(int argc, char** argv) {
    ostrel::bench::ChooseOffscreenPlatform(ostrel::bench::TOffscreenUnless::PlatformOrDisplay);
    ostrel::bench::TakeThreadsOption(argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ostrel::bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatios({
        {"RepaintMap/floor", "Fill/map_floor", "at most 10"},
        {"RepaintMap/roof_medium", "Fill/map_roof", "at most 10"},
        {"RepaintMap/roof_large", "Fill/map_roof", "at most 10"},
        {"RepaintPage/floor", "Fill/page_floor", "at most 15"},
        {"RepaintPage/roof_medium", "Fill/page_roof", "at most 15"},
        {"RepaintPage/roof_large", "Fill/page_roof", "at most 15"},
    });
    return 0;
}
