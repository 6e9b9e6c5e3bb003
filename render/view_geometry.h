#pragma once

// How the world of a project maps onto the two pages of a project window: resolutions by unit
// system, the pixel scale of the result drawables, the sizes of the static drawables, the fit zoom and
// the sizes of the paint areas.

#include "platform/gfx/rect.h"

#include <QString>

namespace ostrel {

class TAllData;

// Pixels per display unit: metres, or feet (4 / 3.2808 as a float, bit pattern 0x3F9C0F3B).
constexpr float kMetricResolution = 4.0f;
constexpr float kImperialResolution = 1.2192148f;
constexpr double kFeetPerMetreDisplay = 3.2808;

float UnitResolution(int units);
inline bool IsImperialUnits(int units) {
    return units == 2;
}

// The plan is drawn at a fifth of the section's scale along the panel: its zoom along Y is this
// percentage at a zoom of 100 %, so that distances read from it (grid, readout, the user's drawables
// relative to the map) are real metres along the panel.
constexpr float kPlanScalePercent = 20;
// Where the plan puts the longwall face: this far below the map's top edge; the section lies its
// distance behind the face further down (ahead of the face: above).
constexpr float kPlanFaceY = 100;

// The result drawables draw from metric values at 0.04 x zoom pixels per metre on each axis.
inline double ResultScale(float zoomPercent) {
    return 0.04 * zoomPercent;
}

// World sizes (metres at 100 %) of the static drawables of a section.
struct TSectionSizes {
    float TitleWidth = 0;
    float TitleHeight = 13.68f;
    float ProjectLabelWidth = 60;
    float ProjectLabelHeight = 12;
    float SectionLabelWidth = 72; // the longest model's name on one line
    float SectionLabelHeight = 12;
    float CaptionWidth = 30;
    float CaptionHeight = 7.2f;
    float SonicVelocityWidth = 30; // room for its scale's labels side by side
    float SonicVelocityHeight = 0; // as high as the map
    float LoadWidth = 0;
    float LoadHeight = 6.25f;
    float HeadingsWidth = 0;
    float HeadingsHeight = 0; // seam thickness
    float MapWidth = 0;
    float MapHeight = 0; // R for the roof, 100 for the floor
    float MapLength = 0; // Y extent in plan, at kPlanScalePercent
    float LegendWidth = 134.4f;
    float LegendHeight = 22.8f;
};

// From the snapshot: W, L and the seam thickness, and the calculation set's model option and resolution.
TSectionSizes SectionSizes(const TAllData& data);

// The distance of the computed section from the face in display units, with its unit and side of the
// face ("150(m) behind the face").
QString SectionDistanceText(const TAllData& data);

// The zoom that fits the map into a viewport (percent, truncated, clamped to 50 ... 150), from pixel
// sizes of the current view.
int FitZoomPercent(gfx::TSize viewport, int captionWidth, gfx::TSize mapExtent);

// Sizes of the two paint areas: each page as large as the pixel bounds of its own drawing (an all-zero
// rectangle when nothing is visible there), at least as large as its viewport.
struct TPaintAreaSizes {
    gfx::TSize Vertical;
    gfx::TSize Horizontal;
};
TPaintAreaSizes PaintAreaSizes(const gfx::TRect& verticalBounds, const gfx::TRect& horizontalBounds,
                               gfx::TSize verticalViewport, gfx::TSize horizontalViewport);

} // namespace ostrel
