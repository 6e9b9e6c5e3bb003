#include "render/view_geometry.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "render/section_frame.h"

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
    s.TitleWidth = FrameWidth(W);
    s.SonicVelocityHeight = R;
    s.LoadWidth = FrameWidth(W);
    s.HeadingsWidth = FrameWidth(W);
    s.HeadingsHeight = data.WorkingSeamData->SeamThickness;
    s.MapWidth = FrameWidth(W);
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

TPaintAreaSizes PaintAreaSizes(const gfx::TRect& verticalBounds, const gfx::TRect& horizontalBounds,
                               gfx::TSize verticalViewport, gfx::TSize horizontalViewport) {
    // The bounds start near the page's top-left corner; the area reaches their far edges.
    auto area = [](const gfx::TRect& bounds, gfx::TSize viewport) {
        return gfx::TSize{std::max(bounds.Width(), viewport.cx), std::max(bounds.Height(), viewport.cy)};
    };
    return {area(verticalBounds, verticalViewport), area(horizontalBounds, horizontalViewport)};
}

QString SectionDistanceText(const TAllData& data) {
    const bool imperial = IsImperialUnits(data.OptionsData->Units);
    const int distance = data.CalculationSetData->Distance;
    // "ahead of the face" already carries the sign: a section 20 m ahead reads "20(m) ahead of the face".
    const int magnitude = distance < 0 ? -distance : distance;
    const int shown = imperial ? TruncToInt(magnitude * kFeetPerMetreDisplay) : magnitude;
    return QString::number(shown) + GetStringTableText(imperial ? 951 : 950) + QLatin1Char(' ') +
           GetStringTableText(distance >= 0 ? 306 : 307);
}

} // namespace ostrel
