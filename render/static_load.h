#pragma once

#include "drawables/drawable_user_defined.h"

namespace ostrel {

class TAllData;

// Bar chart of the floor load across the panel (floor model only), above the working seam.
class TStaticLoad : public TDrawableUserDefined {
public:
    TStaticLoad(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticLoad() override;

    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;

    // The readout for a pointer offset from the plot's device origin; empty off the load rows.
    QString Readout(int mx, int my) const;

    TAllData* AllData; // not owned
};

} // namespace ostrel
