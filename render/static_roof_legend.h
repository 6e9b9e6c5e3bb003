#pragma once

#include "drawables/drawable_text_rect.h"

class TAllData;

namespace ostrel {

// Colour scale of the roof map: the five relaxation classes with their ranges, the curve-fit colour
// and the coal seam samples. Scales with its zoom.
class TStaticRoofLegend : public TDrawableTextRect {
public:
    TStaticRoofLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticRoofLegend() override;
    void DrawContent(TCanvas& canvas) override;

    TAllData* AllData; // not owned
};

// Geometry both legends are created with.
void SetLegendWorldSize(TDynamicDrawable& legend);

// A coal seam sample: button face under the pattern in Coal Seam Colour; brush left solid.
void DrawSeamSample(TCanvas& canvas, const TRect& r, TColor colour, int pattern);

} // namespace ostrel
