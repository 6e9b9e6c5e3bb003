#pragma once

#include "render/static_result_map.h"

#include <QImage>

namespace ostrel {

class TAllData;

// The floor result map: stress cells below the working seam with their shear and gas quarters on the
// vertical page (mirrored about the panel centre), the panel in plan on the horizontal page.
class TStaticFloorMap : public TStaticResultMap {
public:
    TStaticFloorMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);

protected:
    QString SectionReadout(int mx, int my, double a, double b) const override;
    EMapKind Kind() const override { return EMapKind::Floor; }
    TColor Background() const override;
    double TopDepth() const override;
    void DrawCells(TCanvas& picture, int w, int h, double a, double b) override;

private:
    void FillCentreGap(QImage& image, int w, double a, double b, int top) const;
};

} // namespace ostrel
