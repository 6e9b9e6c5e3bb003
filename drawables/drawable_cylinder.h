#pragma once

#include "drawables/dynamic_drawable.h"

namespace ostrel {

// A vertical cylinder (gas well): a circle in plan, a rectangle in the sections.
class TDrawableCylinder : public TDynamicDrawable {
public:
    TDrawableCylinder(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void DrawShape(TCanvas& canvas) override;
};

} // namespace ostrel
