/*
 * Draws a rectangle between the device origin and origin plus extent, with the pen and brush that
 * Draw has already put on the canvas.
 */
#include "drawables/drawable_rectangle.h"

namespace ostrel {

TDrawableRectangle::TDrawableRectangle(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfRectangle);
    CreateHandles(true);
}

void TDrawableRectangle::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    canvas.Rectangle(o.X, o.Y, o.X + e.X, o.Y + e.Y);
}

} // namespace ostrel
