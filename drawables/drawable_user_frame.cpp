/*
 * Makes a text rect act as a container whose children follow its zoom. Each mouse event goes to
 * the base handler first, and its result is passed to Creation, which decides what the caller gets
 * back.
 */
#include "drawables/drawable_user_frame.h"

namespace ostrel {

TDrawableUserFrame::TDrawableUserFrame(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDrawableTextRect(manager, parent, name) {
    AddTypeFlags(dfUserFrame);
}

void TDrawableUserFrame::SetScale(float sx, float sy) {
    // The children's places are taken first: the reference point they measure from may move with the zoom.
    const TChildPlaces places(*this);
    TDrawableTextRect::SetScale(sx, sy);
    // Runs after the frame has its new scale, from the places recorded before it changed.
    places.Rescale(sx, sy);
}

bool TDrawableUserFrame::OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.LeftDown(Manager, x, y, TDrawableTextRect::OnLeftDown(shift, x, y, info));
}

bool TDrawableUserFrame::OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.LeftUp(Manager, TDrawableTextRect::OnLeftUp(shift, x, y, info));
}

bool TDrawableUserFrame::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return Creation.MouseMove(Manager, this, x, y, TDrawableTextRect::OnMouseMove(shift, x, y, info));
}

} // namespace ostrel
