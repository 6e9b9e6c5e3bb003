#pragma once

#include "render/static_result_map.h"

namespace ostrel {

class TAllData;

// The roof result map: relaxation cells above the working seam on the vertical page (mirrored about
// the panel centre), the panel in plan on the horizontal page. Draws from the snapshot every time it
// is marked for redrawing.
class TStaticRoofMap : public TStaticResultMap {
public:
    TStaticRoofMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);

protected:
    QString SectionReadout(int mx, int my, double a, double b) const override;
    EMapKind Kind() const override { return EMapKind::Roof; }
    TColor Background() const override;
    double TopDepth() const override;
    void DrawCells(TCanvas& picture, int w, int h, double a, double b) override;
};

} // namespace ostrel
