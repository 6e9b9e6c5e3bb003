/*
 * A dynamic drawable whose shape is the ellipse that fits its device rectangle.
 */
#pragma once

#include "drawables/dynamic_drawable.h"

namespace ostrel {

class TDrawableEllipse : public TDynamicDrawable {
public:
    TDrawableEllipse(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void DrawShape(TCanvas& canvas) override;
};

} // namespace ostrel
