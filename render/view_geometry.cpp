#include "render/view_geometry.h"

#include "common/rounding.h"
#include "data/all_data.h"

#include <algorithm>

namespace ostrel {

float UnitResolution(int units) {
    return IsImperialUnits(units) ? kImperialResolution : kMetricResolution;
}

TSectionSizes SectionSizes(const TAllData& data) {
    TSectionSizes s;
    const float W = data.LongwallData->LWWidth;
    const float L = data.LongwallData->LWLength;
    const bool floor = data.CalculationSetData->ModelOption == 1;
    const float R = static_cast<float>(data.CalculationSetData->Resolution);
    // Both pages draw one panel: 55 m beside it on either side (the 5 m heading and 50 m beyond), so
    // that the ribs and the centre line lie at the same places on the roof and the floor pages.
    s.TitleWidth = W + 110;
    s.SonicVelocityHeight = R;
    s.LoadWidth = W + 110;
    s.HeadingsWidth = W + 110;
    s.HeadingsHeight = data.WorkingSeamData->SeamThickness;
    s.MapWidth = W + 110;
    s.MapHeight = floor ? 100.0f : R;
    s.MapLength = static_cast<float>((L + 205) * 0.2);
    return s;
}

int FitZoomPercent(gfx::TSize viewport, int captionWidth, gfx::TSize mapExtent) {
    // A map without pixels cannot be fitted; it keeps the smallest zoom.
    if (mapExtent.cx == 0 || mapExtent.cy == 0) return 50;
    const double fx = (viewport.cx - captionWidth - 20) * 100.0 / mapExtent.cx;
    const double fy = (viewport.cy - 20) * 100.0 / mapExtent.cy;
    return std::clamp(TruncToInt(std::min(fx, fy)), 50, 150);
}

TPaintAreaSizes PaintAreaSizes(const gfx::TRect& totalBounds, gfx::TSize verticalViewport,
                               gfx::TSize horizontalViewport) {
    const int w = totalBounds.Width();
    const int h = totalBounds.Height();
    TPaintAreaSizes sizes;
    sizes.Vertical = {std::max(w, verticalViewport.cx), std::max(h, verticalViewport.cy)};
    sizes.Horizontal = {std::max(sizes.Vertical.cx, horizontalViewport.cx),
                        5 * std::max(sizes.Vertical.cy, horizontalViewport.cy / 5)};
    return sizes;
}

} // namespace ostrel
