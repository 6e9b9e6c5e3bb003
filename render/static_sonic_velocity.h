#pragma once

#include "drawables/drawable_user_defined.h"

class TAllData;
class TSVUCSConversion;

namespace ostrel {

// Column chart of the per-metre sonic-velocity profile down the left edge of the vertical page, one
// two-pixel bar per metre coloured by rock strength.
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

    TAllData* AllData; // not owned
};

} // namespace ostrel
