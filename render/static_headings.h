#pragma once

#include "drawables/drawable_user_defined.h"

namespace ostrel {

class TAllData;

// The working seam across the section with the panel's headings (and those beyond the pillars).
class TStaticHeadings : public TDrawableUserDefined {
public:
    TStaticHeadings(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TStaticHeadings() override;

    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;

    QString Readout(int mx, int my) const;

    TAllData* AllData; // not owned
};

} // namespace ostrel
