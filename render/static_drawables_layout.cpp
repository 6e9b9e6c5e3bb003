// Layout of the static drawables on the two pages: the title row, the legend's row below it, the
// map column and the sonic-velocity plot beside the map.

#include "render/static_drawables.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_text_rect.h"
#include "drawables/drawable_user_frame.h"
#include "drawables/frame_support.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_sonic_velocity.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ostrel {

namespace {

// Pixels above and below the legend in its row.
constexpr int kLegendMargin = 4;
// Pixels between the sonic-velocity plot and its caption.
constexpr int kCaptionGap = 2;

TPoint O(const TDrawable* d) {
    return d->GetDeviceOrigin();
}
TPoint E(const TDrawable* d) {
    return d->GetDeviceExtent();
}

} // namespace

// Positions the drawables due (those just created, or all of them) and keeps them in that order.
struct TStaticDrawables::TPlacement {
    const TCreated& Created;
    bool Full;
    std::vector<TDynamicDrawable*> Positioned;

    bool Due(bool created) const { return created || Full; }
    void At(TDynamicDrawable* d, int x, int y) {
        d->SetDeviceOrigin(x, y);
        Positioned.push_back(d);
    }
};

std::vector<TDynamicDrawable*> TStaticDrawables::LayOut(const TCreated& created, bool fullLayout) {
    TPlacement p{created, fullLayout, {}};
    // Titles beside the sonic-velocity plot, at the top.
    if (p.Due(created.Titles)) {
        p.At(VerticalTitle, E(SonicVelocityPlot).X, 0);
        p.At(HorizontalTitle, E(SonicVelocityPlot).X, 0);
    }
    const TLegendRow row = LegendRow();
    LayOutMapColumn(p, row);
    LayOutTitleRow(p);
    // The legend in its row, centred over the map (at the map's left edge when it is the wider).
    if (p.Due(created.Legend)) p.At(Legend, O(Map).X + std::max(0, (E(Map).X - E(Legend).X) / 2), row.Top);
    LayOutSonicVelocity(p);
    return std::move(p.Positioned);
}

TStaticDrawables::TLegendRow TStaticDrawables::LegendRow() const {
    // The legend has a row of its own between the title and the rest, so that it covers no result at
    // any zoom; the row is there whether or not the user has moved the legend away.
    // Taken from the world boxes, so that an arrangement on the horizontal page gives the same.
    float rx = 1, ry = 1;
    Map->GetResolution(rx, ry);
    TWorldGeometry verticalTitle, legend;
    VerticalTitle->GetWorld(verticalTitle);
    Legend->GetWorld(legend);
    const int top = RoundHalfAway((verticalTitle.Z0 + verticalTitle.ZD) * ry) + kLegendMargin;
    return {top, top + std::abs(RoundHalfAway(legend.ZD * ry)) + kLegendMargin};
}

void TStaticDrawables::LayOutMapColumn(TPlacement& p, const TLegendRow& row) {
    // Floor: the load plot under the legend row, the seam with its headings under the load plot.
    if (LoadPlot && p.Due(p.Created.Load)) p.At(LoadPlot, O(VerticalTitle).X, row.Below);
    if (LoadPlot && p.Due(p.Created.Headings)) p.At(Headings, O(LoadPlot).X, O(LoadPlot).Y + E(LoadPlot).Y);
    if (p.Due(p.Created.Map)) PlaceMap(row);
    // Roofs: the seam with its headings directly below the map.
    if (!LoadPlot && p.Due(p.Created.Headings)) p.At(Headings, O(Map).X, O(Map).Y + E(Map).Y);
}

void TStaticDrawables::PlaceMap(const TLegendRow& row) {
    // Below what lies above it on the vertical page and below the title in plan, on whole pixels, so
    // that places measured from it are exact; what the user put on it moves with it.
    float rx = 1, ry = 1;
    Map->GetResolution(rx, ry);
    TWorldGeometry verticalTitle, title, headings, map;
    VerticalTitle->GetWorld(verticalTitle);
    HorizontalTitle->GetWorld(title);
    Headings->GetWorld(headings);
    Map->GetWorld(map);
    auto onPixel = [](float v, float r) { return RoundHalfAway(v * r) / r; };
    map.X0 = onPixel(verticalTitle.X0, rx);
    map.Y0 = onPixel(title.Y0 + title.YD, ry);
    map.Z0 = LoadPlot ? onPixel(headings.Z0 + headings.ZD, ry) : static_cast<float>(row.Below) / ry;
    MoveFrameWorld(*Map, map);
}

void TStaticDrawables::LayOutTitleRow(TPlacement& p) {
    // Project identification right-aligned, section description left-aligned in the title row.
    if (p.Due(p.Created.ProjectLabel))
        p.At(ProjectLabel, O(VerticalTitle).X + E(VerticalTitle).X - E(ProjectLabel).X,
             O(VerticalTitle).Y + (E(VerticalTitle).Y - E(ProjectLabel).Y) / 2);
    if (p.Due(p.Created.SectionLabel))
        p.At(SectionLabel, O(VerticalTitle).X,
             O(VerticalTitle).Y + (E(VerticalTitle).Y - E(SectionLabel).Y) / 2);
}

void TStaticDrawables::LayOutSonicVelocity(TPlacement& p) {
    // Down the left edge beside the map, its caption below it; its scale stands above the map's top
    // edge, in the legend row's margin beside the map.
    if (!p.Due(p.Created.Plot)) return;
    float zx = 100, zy = 100;
    SonicVelocityPlot->GetScale(zx, zy);
    const int profile =
        RoundHalfAway(static_cast<float>(SectionSizes(AllData).MapHeight * kMetricResolution * zy / 100));
    SonicVelocityPlot->SetDeviceExtent(E(SonicVelocityPlot).X, profile + TStaticSonicVelocity::kScaleHeight);
    p.At(SonicVelocityPlot, 0, O(Map).Y - TStaticSonicVelocity::kScaleHeight);
    p.At(SonicVelocityCaption, 0, O(SonicVelocityPlot).Y + E(SonicVelocityPlot).Y + kCaptionGap);
}

} // namespace ostrel
