/*
 * Turns a press and drag inside a container into a new child, and carries a container's zoom
 * change or world move down to its descendants. The gesture keeps its state between events: a
 * press stores the point, a move past the threshold hands that point to the manager, and a release
 * clears what is pending. Both subtree operations rely on one parent-first walk. TChildPlaces
 * keeps raw pointers, so the drawables it recorded must still exist when Rescale runs.
 */
#include "drawables/frame_support.h"

#include "drawables/drawable.h"
#include "drawables/drawable_manager.h"
#include "drawables/dynamic_drawable.h"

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
    // The comparison is strict: from a press at x = 10, a move to 15 stays pending and 16 creates
    // the child.
    if (Pending && (std::abs(x - Press.X) > 5 || std::abs(y - Press.Y) > 5)) {
        // Cleared before the call, so later moves of the same drag cannot create a second child.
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

// Nested frames reached by a rescale must not rescale their own children a second time.
bool Propagating = false;

template <typename F> void ForEachBelow(const TDrawable& node, const F& f) {
    TDrawable* last = node.GetLastChild();
    if (!last) return;
    // Siblings form a ring, so the one after the last is the first.
    TDrawable* child = last->GetNextSibling();
    while (true) {
        TDrawable* next = child->GetNextSibling();
        const bool wasLast = child == last;
        f(*child);
        ForEachBelow(*child, f);
        if (wasLast) break;
        child = next;
    }
}

} // namespace

TChildPlaces::TChildPlaces(const TDrawable& frame) {
    ForEachBelow(frame, [this](TDrawable& d) {
        TPlace place{&d, 0, 0};
        d.GetRelativeOrigin(place.X, place.Y);
        Places.push_back(place);
    });
}

void TChildPlaces::Rescale(float sx, float sy) const {
    if (Propagating) return;
    Propagating = true;
    for (const TPlace& place : Places) {
        place.Drawable->SetScale(sx, sy);
        place.Drawable->SetRelativeOrigin(place.X, place.Y);
    }
    Propagating = false;
}

void MoveFrameWorld(TDynamicDrawable& frame, const TWorldGeometry& box) {
    TWorldGeometry old;
    frame.GetWorld(old);
    frame.SetWorld(box);
    const float dx = box.X0 - old.X0, dy = box.Y0 - old.Y0, dz = box.Z0 - old.Z0;
    // A change of extent or zoom alone leaves the descendants where they are.
    if (dx == 0 && dy == 0 && dz == 0) return;
    ForEachBelow(frame, [&](TDrawable& d) {
        auto* dynamic = dynamic_cast<TDynamicDrawable*>(&d);
        // Skips only this drawable; the walk still descends into its children.
        if (!dynamic) return;
        TWorldGeometry g;
        dynamic->GetWorld(g);
        g.X0 += dx;
        g.Y0 += dy;
        g.Z0 += dz;
        dynamic->SetWorld(g);
    });
}

} // namespace ostrel
