#include "drawables/drawable_user_frame.h"

namespace ostrel {

TDrawableUserFrame::TDrawableUserFrame(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDrawableTextRect(manager, parent, name) {
    AddTypeFlags(dfUserFrame);
}

void TDrawableUserFrame::SetScale(float sx, float sy) {
    TDrawableTextRect::SetScale(sx, sy);
    ScaleChildren(*this, sx, sy);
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
