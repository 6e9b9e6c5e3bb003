#pragma once

#include "drawables/dynamic_drawable.h"
#include "drawables/frame_support.h"

namespace ostrel {

// A container drawn as a closed outline: its children follow its zoom, and dragging inside it in a
// drawing mode creates a child.
class TDrawableFrame : public TDynamicDrawable {
public:
    TDrawableFrame(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void SetScale(float sx, float sy) override;
    bool OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawShape(TCanvas& canvas) override;
    bool IsCreationPending() const { return Creation.IsPending(); }

private:
    TFrameCreation Creation;
};

} // namespace ostrel
