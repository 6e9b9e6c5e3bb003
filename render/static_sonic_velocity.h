#pragma once

#include "drawables/drawable_user_defined.h"

#include <vector>

namespace ostrel {

class TAllData;
class TSVUCSConversion;

// Column chart of the per-metre sonic-velocity profile down the left edge of the vertical page, one
// two-pixel bar per metre coloured by rock strength, under a scale that labels the reference lines.
class TStaticSonicVelocity : public TDrawableUserDefined {
public:
    TStaticSonicVelocity(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                         const QString& name);
    ~TStaticSonicVelocity() override;

    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;

    // The readout for a pointer offset from the plot's device origin; empty when neither SV nor UCS
    // is to be shown or no profile row lies there.
    QString Readout(int mx, int my) const;
    // Length in pixels of the bar of a sonic velocity for a plot w pixels wide.
    static int BarEnd(int sonicVelocity, int w, float zx);
    // Where the scale marks a sonic velocity (m/s) in a plot w pixels wide.
    static int ScaleX(double sonicVelocity, int w, float zx);
    // Pixels above the profile that hold the velocity scale; the profile's first metre lies below
    // them, level with the map's top edge.
    static constexpr int kScaleHeight = 14;
    // The scale's marks in the shown unit: velocities in m/s, or transit times in µs/ft.
    static const std::vector<int>& ScaleMarks(bool imperial);

    TAllData* AllData; // not owned

private:
    void DrawScale(TCanvas& canvas, int w);
};

} // namespace ostrel
