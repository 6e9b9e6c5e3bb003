/*
 * Places, hit-tests and paints the handles of a shape, and rewrites the owner's origin and extent
 * around a drag. A handle stores no position but derives it from the owner on each call, so it
 * follows the shape. The flips are their own inverse, which is why BeginDrag and EndDrag run the
 * same one and must be called in pairs.
 */
#include "drawables/select_handle.h"

#include "drawables/dynamic_drawable.h"

namespace ostrel {

TSelectHandle::TSelectHandle(TDynamicDrawable* owner, std::int32_t kind) : Owner(owner), Kind(kind) {}

std::int32_t TSelectHandle::GetSize() const {
    return Size;
}
std::int32_t TSelectHandle::GetKind() const {
    return Kind;
}

// With origin (10, 20) and extent (30, 40), the extent handle is at (40, 60), corner 1 at (10, 60)
// and corner 2 at (40, 20).
gfx::TPoint TSelectHandle::GetPosition() const {
    const gfx::TPoint o = Owner->GetDeviceOrigin();
    const gfx::TPoint e = Owner->GetDeviceExtent();
    switch (Kind) {
    case hkOrigin:
        return o;
    case hkExtent:
        return {o.X + e.X, o.Y + e.Y};
    case hkCorner1:
        return {o.X, o.Y + e.Y};
    case hkCorner2:
        return {o.X + e.X, o.Y};
    default:
        return o;
    }
}

bool TSelectHandle::HitTest(int x, int y) const {
    const gfx::TPoint p = GetPosition();
    // Half-open on both axes: with Size 3 and p.X = 10, x from 7 to 12 hits.
    return p.X - Size <= x && x < p.X + Size && p.Y - Size <= y && y < p.Y + Size;
}

void TSelectHandle::Draw(gfx::TCanvas& canvas) {
    const gfx::TPoint p = GetPosition();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    if (Shape == 1)
        canvas.Ellipse(p.X - Size, p.Y - Size, p.X + Size, p.Y + Size);
    else
        canvas.Rectangle(p.X - Size, p.Y - Size, p.X + Size, p.Y + Size);
}

void TSelectHandle::BeginDrag() {}
void TSelectHandle::EndDrag() {}

namespace {

// Origin (10, 20) with extent (30, 40) becomes (40, 60) with (-30, -40): the same rectangle, now
// ending at the old origin.
void FlipOrigin(TDynamicDrawable* owner) {
    const gfx::TPoint o = owner->GetDeviceOrigin();
    const gfx::TPoint e = owner->GetDeviceExtent();
    owner->SetDeviceOrigin(o.X + e.X, o.Y + e.Y);
    owner->SetDeviceExtent(-e.X, -e.Y);
}

// Mirrors X only: the same shape becomes origin (40, 20), extent (-30, 40), ending at corner 1.
void FlipCorner1(TDynamicDrawable* owner) {
    const gfx::TPoint o = owner->GetDeviceOrigin();
    const gfx::TPoint e = owner->GetDeviceExtent();
    owner->SetDeviceOrigin(o.X + e.X, o.Y);
    owner->SetDeviceExtent(-e.X, e.Y);
}

void FlipCorner2(TDynamicDrawable* owner) {
    const gfx::TPoint o = owner->GetDeviceOrigin();
    const gfx::TPoint e = owner->GetDeviceExtent();
    owner->SetDeviceOrigin(o.X, o.Y + e.Y);
    owner->SetDeviceExtent(e.X, -e.Y);
}

} // namespace

void TOriginHandle::BeginDrag() {
    FlipOrigin(Owner);
}
void TOriginHandle::EndDrag() {
    // Works on the resized extent: (40, 60) with (-35, -40) turns into origin (5, 20), extent (35,
    // 40).
    FlipOrigin(Owner);
}
void TCornerHandle1::BeginDrag() {
    FlipCorner1(Owner);
}
void TCornerHandle1::EndDrag() {
    FlipCorner1(Owner);
}
void TCornerHandle2::BeginDrag() {
    FlipCorner2(Owner);
}
void TCornerHandle2::EndDrag() {
    FlipCorner2(Owner);
}

} // namespace ostrel
