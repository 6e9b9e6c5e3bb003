#include "drawables/frame_support.h"

#include "drawables/drawable.h"
#include "drawables/drawable_manager.h"

#include <cstdlib>

namespace ostrel {

bool TFrameCreation::LeftDown(TDrawableManager* manager, int x, int y, bool inherited) {
    if (!manager || !manager->IsDrawingMode()) return inherited;
    Press = {x, y};
    Pending = true;
    return true;
}

bool TFrameCreation::MouseMove(TDrawableManager* manager, TDrawable* frame, int x, int y, bool inherited) {
    if (!manager || !manager->IsDrawingMode()) return inherited;
    if (Pending && (std::abs(x - Press.X) > 5 || std::abs(y - Press.Y) > 5)) {
        Pending = false;
        manager->CreateDrawable(frame, Press.X, Press.Y);
    }
    return true;
}

bool TFrameCreation::LeftUp(TDrawableManager* manager, bool inherited) {
    if (manager && manager->IsDrawingMode()) Pending = false;
    return inherited;
}

namespace {

// Nested frames reached by the walk below must not walk their own children a second time.
bool Propagating = false;

void Walk(TDrawable& node, float sx, float sy) {
    TDrawable* last = node.GetLastChild();
    if (!last) return;
    TDrawable* child = last->GetNextSibling();
    while (true) {
        TDrawable* next = child->GetNextSibling();
        const bool wasLast = child == last;
        Walk(*child, sx, sy);
        child->SetScale(sx, sy);
        if (wasLast) break;
        child = next;
    }
}

} // namespace

void ScaleChildren(TDrawable& frame, float sx, float sy) {
    if (Propagating) return;
    Propagating = true;
    Walk(frame, sx, sy);
    Propagating = false;
}

} // namespace ostrel
