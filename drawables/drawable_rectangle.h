/*
 * A four-handled drawable that supplies only its shape; dragging and selection come from the base.
 */
#pragma once

#include "drawables/dynamic_drawable.h"

namespace ostrel {

class TDrawableRectangle : public TDynamicDrawable {
public:
    TDrawableRectangle(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void DrawShape(TCanvas& canvas) override;
};

} // namespace ostrel
