#pragma once

#include "drawables/drawable_text_rect.h"

#include <vector>

namespace ostrel {

class TAllData;

// Colour scale of the roof map: the five relaxation classes with their ranges, the curve-fit colour
// with what it marks, and the coal seam samples with the mined one named. Scales with its zoom.
class TStaticRoofLegend : public TDrawableTextRect {
public:
    TStaticRoofLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticRoofLegend() override;
    void DrawContent(TCanvas& canvas) override;
    // Widens the legend where its texts in its font need more than its usual width.
    void FitToTexts();

    TAllData* AllData; // not owned

private:
    int CurveFitNote() const; // the text that says what the curve-fit colour marks in this model
    int MinedNoteX() const;
    int UnitNoteX() const;
};

// Geometry both legends are created with.
void SetLegendWorldSize(TDynamicDrawable& legend);

// Widens a legend to `right` pixels plus a margin when its texts end further right than its usual width
// (at the given zoom); never narrower than that width.
void FitLegendWidth(TDrawableTextRect& legend, int right, float zoomX);
// The right end of the rightmost of texts printed at the given x positions in a font.
struct TPlacedText {
    int X;
    QString Text;
};
int TextsRight(const gfx::TFont& font, const std::vector<TPlacedText>& texts);

// A coal seam sample: button face under the pattern in Coal Seam Colour; brush left solid.
void DrawSeamSample(TCanvas& canvas, const TRect& r, TColor colour, int pattern);

} // namespace ostrel
