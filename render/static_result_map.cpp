#include "render/static_result_map.h"

#include "data/all_data.h"
#include "model/worker_threads.h"
#include "platform/gfx/colour_conversion.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

TStaticResultMap::TStaticResultMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                   const QString& name, float depthExtent)
    : TDrawableUserFrame(manager, parent, name), AllData(allData) {
    // The cells (or the plan) write every pixel of the picture, background included.
    ContentCoversPicture = true;
    const TSectionSizes sizes = SectionSizes(*allData);
    TWorldGeometry g;
    GetWorld(g);
    g.XD = sizes.MapWidth;
    g.YD = sizes.MapLength;
    g.YS = kPlanScalePercent;
    g.ZD = depthExtent;
    SetWorld(g);
}

TStaticResultMap::~TStaticResultMap() = default;

void TStaticResultMap::GetChildOrigin(float& x, float& y) const {
    // In the map's own units, not those shown: the reference point must follow a change of
    // resolution, which is how the annotations are read and written in metres in imperial units.
    const bool imperial = Resolution.x == kImperialResolution;
    // The side margin, in feet (180.444) or metres.
    x = static_cast<float>(Origin.x + (imperial ? 180.444 : double(kFrameSideMargin)) * Scale.x * 0.01);
    y = Origin.y;
    if (CurrentView() != vwVertical) return;
    double depth = TopDepth();
    if (imperial) depth *= kFeetPerMetreDisplay;
    y = static_cast<float>(Origin.y - depth * Scale.y * 0.01);
}

QString TStaticResultMap::Readout(int mx, int my) const {
    const double a = ResultScale(Scale.x);
    const double b = ResultScale(Scale.y);
    if (CurrentView() != vwVertical) return PlanReadout(*AllData, mx, my, a, b);
    return SectionReadout(mx, my, a, b);
}

void TStaticResultMap::Invalidate() {
    TDrawableUserDefined::Invalidate();
    Cells.Valid = false;
}

void TStaticResultMap::DrawContent(TCanvas& canvas) {
    // The picture gets the seams and labels over its cells.
    Cells.Valid = false;
    DrawPage(canvas, false);
}

void TStaticResultMap::DrawDirect(TCanvas& canvas) {
    DrawPage(canvas, true);
}

void TStaticResultMap::DrawPage(TCanvas& canvas, bool direct) {
    const int w = Picture.Width();
    const int h = Picture.Height();
    const double a = ResultScale(Scale.x);
    const double b = ResultScale(Scale.y);
    TextAreas.clear();
    LineAreas.clear();
    canvas.Brush.Color = Background();
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    if (CurrentView() != vwVertical) {
        Cells.Valid = false;
        if (direct)
            canvas.FillRect({0, 0, w, h});
        else
            Picture.Image().fill(gfx::ToQRgb(Background()));
        DrawPlan(canvas, *AllData, w, h, a, b, &LineAreas);
        return;
    }
    // The cells write the background of the vertical page with their rows, into the picture, which a
    // direct drawing then copies whole.
    if (direct) {
        const TCellsPicture drawn{true, w, h, a, b};
        if (!(Cells == drawn)) {
            TCanvas& picture = Picture.Canvas();
            PreparePicture(picture);
            picture.Brush.Color = Background();
            picture.Brush.Style = gfx::TBrushStyle::Solid;
            DrawCells(picture, w, h, a, b);
            picture.Flush();
            Cells = drawn;
        }
        canvas.CopyMode = gfx::cmSrcCopy;
        // On a screen of a whole pixel ratio each cell pixel is repeated straight into the screen's
        // pixels, where the painter's scaling took longer than the cells.
        if (!canvas.DrawRepeated(0, 0, Picture.Image())) canvas.Draw(0, 0, Picture);
    } else {
        DrawCells(canvas, w, h, a, b);
    }
    DrawCoalSeams(canvas, *AllData, Kind(), w, h, a, b, TextAreas, &LineAreas);
    // The floor's working seam is labelled by the load plot: the seam lies above that map.
    if (Kind() == EMapKind::Roof) DrawWorkingSeamLabel(canvas, *AllData, Kind(), w, h, a, b, TextAreas);
}

void TStaticResultMap::CopyPicture(TCanvas& canvas, int x, int y) {
    const auto copyRows = [](int count, const std::function<void(int, int)>& copy) {
        // Rows enough for a part to outweigh handing it to a thread.
        constexpr int kRowsPerPart = 32;
        const std::size_t parts = static_cast<std::size_t>(std::max(1, count / kRowsPerPart));
        ParallelRanges(parts, 0, [&](std::size_t from, std::size_t to) {
            copy(static_cast<int>(count * from / parts), static_cast<int>(count * to / parts));
        });
    };
    if (!canvas.DrawRows(x, y, Picture.Image(), copyRows)) canvas.Draw(x, y, Picture);
}

bool TStaticResultMap::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    const bool taken = TDrawableUserFrame::OnMouseMove(shift, x, y, info);
    ShowReadout(*this, x, y, info);
    return taken;
}

} // namespace ostrel
