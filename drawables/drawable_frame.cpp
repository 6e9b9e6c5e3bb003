/*
 * Draws the outline, carries the children along when the scale changes and lets Creation take part
 * in the mouse events. Each handler runs the TDynamicDrawable one first and passes its answer to
 * Creation, whose result is returned.
 */
#include "drawables/drawable_frame.h"

namespace ostrel {

TDrawableFrame::TDrawableFrame(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfFrame);
    CreateHandles(true);
}

void TDrawableFrame::SetScale(float sx, float sy) {
    // The children's places are taken first: the reference point they measure from may move with the zoom.
    const TChildPlaces places(*this);
    TDynamicDrawable::SetScale(sx, sy);
    // Comes after the frame's own scaling, so that the children are placed from its new reference
    // point.
    places.Rescale(sx, sy);
}

bool TDrawableFrame::OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.LeftDown(Manager, x, y, TDynamicDrawable::OnLeftDown(shift, x, y, info));
}

bool TDrawableFrame::OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.LeftUp(Manager, TDynamicDrawable::OnLeftUp(shift, x, y, info));
}

bool TDrawableFrame::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.MouseMove(Manager, this, x, y, TDynamicDrawable::OnMouseMove(shift, x, y, info));
}

void TDrawableFrame::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    // The first corner is repeated because a polyline does not close itself.
    const TPoint points[] = {o, {o.X, o.Y + e.Y}, {o.X + e.X, o.Y + e.Y}, {o.X + e.X, o.Y}, o};
    canvas.Polyline(points);
}

} // namespace ostrel
