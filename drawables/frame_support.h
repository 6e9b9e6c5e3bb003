#pragma once

#include "drawables/custom_event_info.h"
#include "platform/gfx/rect.h"
#include "platform/ui/input.h"

// What the two container classes (TDrawableFrame, TDrawableUserFrame) share: creating a child by
// dragging inside them in a drawing mode, and passing a zoom change on to their children.
namespace ostrel {

class TDrawable;
class TDrawableManager;

class TFrameCreation {
public:
    // After the inherited answer to a press: in a drawing mode, remember the press.
    bool LeftDown(TDrawableManager* manager, int x, int y, bool inherited);
    // After the inherited answer to a move: past 5 pixels on either axis, create the child.
    bool MouseMove(TDrawableManager* manager, TDrawable* frame, int x, int y, bool inherited);
    bool LeftUp(TDrawableManager* manager, bool inherited);
    bool IsPending() const { return Pending; }

private:
    gfx::TPoint Press;
    bool Pending = false;
};

// SetScale on every drawable of the frame's child ring, each child's own children before the child.
void ScaleChildren(TDrawable& frame, float sx, float sy);

} // namespace ostrel
