#pragma once

#include "drawables/dynamic_drawable.h"

namespace ostrel {

// A straight line (also a hole, when shown in every view). Hit within a band of 5 pixels around it.
class TDrawableLine : public TDynamicDrawable {
public:
    TDrawableLine(TDrawableManager* manager, TDrawable* parent, const QString& name);
    bool HitTestPoint(int x, int y) const override;
    void DrawShape(TCanvas& canvas) override;
};

} // namespace ostrel
