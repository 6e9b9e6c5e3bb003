#pragma once

#include "drawables/drawable_user_frame.h"

class TAllData;

namespace ostrel {

// The roof result map: relaxation cells above the working seam on the vertical page (mirrored about
// the panel centre), the panel in plan on the horizontal page. Draws from the snapshot every time it
// is marked for redrawing.
class TStaticRoofMap : public TDrawableUserFrame {
public:
    TStaticRoofMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticRoofMap() override;

    void GetChildOrigin(float& x, float& y) const override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;
    // The cells go in as a picture at their native resolution; seams and labels stay lines and text.
    void DrawDirect(TCanvas& canvas) override;

    // The readout for a pointer offset from the map's device origin, in the current view.
    QString Readout(int mx, int my) const;

    TAllData* AllData; // not owned

private:
    void DrawCells(TCanvas& canvas, int w, int h, double a, double b);
};

} // namespace ostrel
