#pragma once

#include "drawables/drawable_user_frame.h"

#include <QImage>

class TAllData;

namespace ostrel {

// The floor result map: stress cells below the working seam with their shear and gas quarters on the
// vertical page (mirrored about the panel centre), the panel in plan on the horizontal page.
class TStaticFloorMap : public TDrawableUserFrame {
public:
    TStaticFloorMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticFloorMap() override;

    void GetChildOrigin(float& x, float& y) const override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;
    // The cells go in as a picture at their native resolution; seams and labels stay lines and text.
    void DrawDirect(TCanvas& canvas) override;

    // The readout for a pointer offset from the map's device origin, in the current view.
    QString Readout(int mx, int my) const;

    TAllData* AllData; // not owned

private:
    void DrawCells(int w, double a, double b);
    void FillCentreGap(QImage& image, int w, double a, double b, int top) const;
};

} // namespace ostrel
