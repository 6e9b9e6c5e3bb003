#pragma once

#include "drawables/drawable_text_rect.h"
#include "drawables/frame_support.h"

namespace ostrel {

// A text rect that is also a container, as TDrawableFrame (the section maps are of this kind).
class TDrawableUserFrame : public TDrawableTextRect {
public:
    TDrawableUserFrame(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void SetScale(float sx, float sy) override;
    bool OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool IsCreationPending() const { return Creation.IsPending(); }

private:
    TFrameCreation Creation;
};

} // namespace ostrel
