/*
 * Draws the ellipse between the corners given by device origin and extent, read anew at each paint
 * so that moves and resizes show.
 */
#include "drawables/drawable_ellipse.h"

namespace ostrel {

TDrawableEllipse::TDrawableEllipse(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfEllipse);
    CreateHandles(true);
}

void TDrawableEllipse::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    canvas.Ellipse(o.X, o.Y, o.X + e.X, o.Y + e.Y);
}

} // namespace ostrel
