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
    s.LoadWidth = FrameWidth(W);
    s.HeadingsWidth = FrameWidth(W);
    s.HeadingsHeight = data.WorkingSeamData->SeamThickness;
    s.MapWidth = FrameWidth(W);
    s.MapHeight = floor ? 100.0f : R;
    // The profile is shown where the map shows its strata, no further.
    s.SonicVelocityHeight = s.MapHeight;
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
    // The area reaches the bounds' far edges, wherever they start: the plan's title starts beside the
    // sonic-velocity plot of the other page, and an area only as wide as the bounds would cut its right
    // border off.
    auto area = [](const gfx::TRect& bounds, gfx::TSize viewport) {
        return gfx::TSize{std::max({bounds.Right, bounds.Width(), viewport.cx}),
                          std::max({bounds.Bottom, bounds.Height(), viewport.cy})};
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
