#pragma once

#include "drawables/drawable_text_rect.h"

namespace ostrel {

class TAllData;

// Colour scale of the floor map: the ten stress bands, the coal seam, shear, gas and goaf-load samples.
class TStaticFloorLegend : public TDrawableTextRect {
public:
    TStaticFloorLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticFloorLegend() override;
    void DrawContent(TCanvas& canvas) override;
    // Widens the legend where its texts in its font need more than its usual width.
    void FitToTexts();

    TAllData* AllData; // not owned

private:
    // How far a long name of the mined seam moves the samples after it (0 in English).
    int SamplesShift() const;
};

} // namespace ostrel
