/*
 * Chooses the shape at each paint from CurrentView(): an ellipse for vwHorizontal, a rectangle
 * otherwise, both over the same stored origin and extent.
 */
#include "drawables/drawable_cylinder.h"

namespace ostrel {

TDrawableCylinder::TDrawableCylinder(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfCylinder);
    CreateHandles(true);
}

void TDrawableCylinder::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    if (CurrentView() == vwHorizontal)
        canvas.Ellipse(o.X, o.Y, o.X + e.X, o.Y + e.Y);
    else
        canvas.Rectangle(o.X, o.Y, o.X + e.X, o.Y + e.Y);
}

} // namespace ostrel
