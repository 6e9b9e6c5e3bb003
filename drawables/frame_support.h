#pragma once

#include "drawables/custom_event_info.h"
#include "platform/gfx/rect.h"
#include "platform/ui/input.h"

#include <vector>

namespace ostrel {

// What the two container classes (TDrawableFrame, TDrawableUserFrame) share: creating a child by
// dragging inside them in a drawing mode, and passing a zoom change on to their children.

class TDrawable;
class TDrawableManager;
class TDynamicDrawable;
struct TWorldGeometry;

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

// Where every drawable below a frame lies relative to its parent. A frame's reference point may depend
// on its own zoom, so the places are taken before the frame's zoom changes and put back afterwards.
class TChildPlaces {
public:
    explicit TChildPlaces(const TDrawable& frame);
    // SetScale on every drawable below the frame, each then put back at its relative place; parents
    // come before their children, so that a child measures from its parent's new reference point.
    void Rescale(float sx, float sy) const;

private:
    struct TPlace {
        TDrawable* Drawable;
        float X, Y;
    };
    std::vector<TPlace> Places; // pre-order
};

// Moves a frame to a new world box (its extent and zoom as given) and every drawable below it by the
// same world distance, in every view, so that their places relative to the frame stay exact.
void MoveFrameWorld(TDynamicDrawable& frame, const TWorldGeometry& box);

} // namespace ostrel
