/*
 * Holds a drawable's origin and extent in absolute units and works out device pixels, relative
 * places and clip rectangles from them on demand. Painting runs from Paint or PaintInRect through
 * the visibility test to the clip, which is selected on the canvas before Draw receives it.
 * Children hang on their parent in a circular list, which the constructor joins and the destructor
 * leaves after saving the parent, to whom it hands its own children. The setters here change this
 * drawable alone: they neither move children nor repaint.
 */
#include "drawables/drawable.h"

#include "common/rounding.h"

#include <algorithm>
#include <stdexcept>

namespace ostrel {

namespace {

// The running-rectangle rule of clipping: an all-zero rectangle takes the other one, overlapping
// rectangles intersect, disjoint ones leave nothing (all zero).
TRect Combine(const TRect& running, const TRect& other) {
    if (running.IsZero()) return other;
    if (gfx::Overlaps(running, other)) return gfx::Intersection(running, other);
    return {};
}

} // namespace

void SelectClipRegion(TCanvas& canvas, const TRect& clip, int scrollX, int scrollY) {
    if (clip.IsZero()) {
        canvas.SelectClipRect({});
        return;
    }
    // Scrolling is subtracted and the inclusive right and bottom become exclusive: 10 to 20 with a
    // scroll of 5 selects 5 to 16.
    canvas.SelectClipRect(
        {clip.Left - scrollX, clip.Top - scrollY, clip.Right - scrollX + 1, clip.Bottom - scrollY + 1});
}

TDrawable::TDrawable(TDrawable* parent, const QString& name) : Name(name) {
    LinkTo(parent);
    // The scale goes straight into the field, since origin and extent are still zero and have
    // nothing to rescale. Resolution is not inherited.
    if (parent) parent->GetScale(Scale.x, Scale.y);
}

// Children are not deleted but move up to the former parent, or become roots when there is none.
// Unlink clears Parent, so it is saved first. Taking the first child each time and appending it
// keeps their order. The catch is needed because an exception leaving a destructor ends the
// program.
TDrawable::~TDrawable() {
    TDrawable* former = Parent;
    try {
        Unlink();
        while (LastChild) {
            TDrawable* first = LastChild->NextSibling;
            first->Unlink();
            first->LinkTo(former);
        }
    } catch (const std::logic_error&) {
        // A broken ring cannot be repaired here; leave the remaining links alone.
    }
}

// Appends at the end of the parent's ring. With A and B linked, B points back to A; adding C makes
// B point to C, C to A, and LastChild C. It does not leave an earlier ring, so a linked drawable
// must go through Unlink first.
void TDrawable::LinkTo(TDrawable* parent) {
    Parent = parent;
    if (!parent) {
        NextSibling = nullptr;
        return;
    }
    if (!parent->LastChild) {
        NextSibling = this;
    } else {
        NextSibling = parent->LastChild->NextSibling;
        parent->LastChild->NextSibling = this;
    }
    parent->LastChild = this;
}

void TDrawable::Unlink() {
    TDrawable* p = Parent;
    if (!p) return;
    if (!p->LastChild) throw std::logic_error("drawable unlinked from a parent without children");
    // The ring is singly linked, so the predecessor has to be searched for. An only child is its
    // own predecessor.
    TDrawable* pred = p->LastChild;
    while (pred->NextSibling != this) {
        pred = pred->NextSibling;
        // Coming round to the start, or to a null link, means the ring does not hold this
        // drawable. Nothing has been changed yet when this throws.
        if (pred == p->LastChild || !pred) throw std::logic_error("drawable missing from its parent's ring");
    }
    if (pred == this) {
        p->LastChild = nullptr;
    } else {
        pred->NextSibling = NextSibling;
        if (p->LastChild == this) p->LastChild = pred;
    }
    Parent = nullptr;
    NextSibling = nullptr;
}

void TDrawable::Paint(TCanvas& canvas, int scrollX, int scrollY) {
    if (!IsVisible()) return;
    const TRect clip = SelectClip(canvas, scrollX, scrollY);
    // Draw gets the clip rectangle before scrolling is subtracted, while the canvas clip has it
    // subtracted.
    Draw(canvas, clip);
}

void TDrawable::PaintInRect(TCanvas& canvas, const TRect& rect, int scrollX, int scrollY) {
    if (!IsVisible()) return;
    const TRect clip = SelectClipInRect(canvas, rect, scrollX, scrollY);
    if (gfx::Overlaps(rect, GetClipRect())) Draw(canvas, clip);
}

QString TDrawable::GetName() const {
    return Name;
}
float TDrawable::GetOriginX() const {
    return Origin.x;
}
float TDrawable::GetOriginY() const {
    return Origin.y;
}
float TDrawable::GetExtentX() const {
    return Extent.x;
}
float TDrawable::GetExtentY() const {
    return Extent.y;
}
bool TDrawable::GetVisible() const {
    return Visible;
}
bool TDrawable::GetSelected() const {
    return Selected;
}
bool TDrawable::GetHasProperties() const {
    return HasProperties;
}
std::int32_t TDrawable::GetPropertyPages() const {
    return PropertyPages;
}
bool TDrawable::GetDeletable() const {
    return Deletable;
}
bool TDrawable::GetCurrent() const {
    return Current;
}
TColor TDrawable::GetColour() const {
    return Colour;
}
gfx::TPenStyle TDrawable::GetStyle() const {
    return Style;
}
std::int32_t TDrawable::GetWidth() const {
    return Width;
}
TColor TDrawable::GetBackColour() const {
    return BackColour;
}
gfx::TBrushStyle TDrawable::GetBackStyle() const {
    return BackStyle;
}
bool TDrawable::GetClipToParent() const {
    return ClipToParent;
}
std::int32_t TDrawable::GetZOrder() const {
    return ZOrder;
}
TDrawable* TDrawable::GetParent() const {
    return Parent;
}
std::int32_t TDrawable::GetTypeFlags() const {
    return TypeFlags;
}

TRect TDrawable::GetDeviceRect() const {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    return TRect{o.X, o.Y, o.X + e.X, o.Y + e.Y}.Normalized();
}

// Narrows the bounds by the interior of every ancestor, whatever the ancestors' own ClipToParent
// says.
TRect TDrawable::GetClipRect() const {
    TRect r = GetBounds();
    if (!ClipToParent) return r;
    for (const TDrawable* a = Parent; a; a = a->Parent) {
        TRect interior = a->GetDeviceRect();
        // One pixel less on each side keeps children off the ancestor's border: a parent from 0 to
        // 100 leaves 1 to 99.
        interior = {interior.Left + 1, interior.Top + 1, interior.Right - 1, interior.Bottom - 1};
        // Combine reads an all-zero rectangle as no limit yet, so going on after a miss would let
        // the next ancestor's interior bring the drawable back.
        if (!r.IsZero() && !gfx::Overlaps(r, interior)) return {}; // clipped away for good
        r = Combine(r, interior);
    }
    return r;
}

TRect TDrawable::GetBounds() const {
    return GetDeviceRect();
}

void TDrawable::GetOrigin(float& x, float& y) const {
    x = Origin.x;
    y = Origin.y;
}
void TDrawable::GetExtent(float& x, float& y) const {
    x = Extent.x;
    y = Extent.y;
}
void TDrawable::GetScale(float& x, float& y) const {
    x = Scale.x;
    y = Scale.y;
}
void TDrawable::GetResolution(float& x, float& y) const {
    x = Resolution.x;
    y = Resolution.y;
}
void TDrawable::ReadVisible(bool& value) const {
    value = Visible;
}
void TDrawable::ReadSelected(bool& value) const {
    value = Selected;
}
void TDrawable::ReadCurrent(bool& value) const {
    value = Current;
}
void TDrawable::ReadZOrder(std::int32_t& value) const {
    value = ZOrder;
}

TPoint TDrawable::ToDevice(float x, float y) const {
    // Far beyond any page, and small enough that an origin plus an extent, a margin or a scroll
    // offset never overflows an int.
    static constexpr int kDeviceBound = 1 << 28;
    const auto axis = [](float v) { return std::clamp(RoundHalfAway(v), -kDeviceBound, kDeviceBound); };
    return {axis(x * Resolution.x), axis(y * Resolution.y)};
}

TPoint TDrawable::GetDeviceOrigin() const {
    return ToDevice(Origin.x, Origin.y);
}
TPoint TDrawable::GetDeviceExtent() const {
    return ToDevice(Extent.x, Extent.y);
}

void TDrawable::GetChildOrigin(float& x, float& y) const {
    x = Origin.x;
    y = Origin.y;
}

// Undoes SetRelativeOrigin: with the parent's child origin at 10, an origin of 30 and a scale of
// 200 percent, the result is 20 * 100 / 200 = 10. A root reports its plain origin, unscaled.
void TDrawable::GetRelativeOrigin(float& x, float& y) const {
    if (!Parent) {
        x = Origin.x;
        y = Origin.y;
        return;
    }
    float px = 0, py = 0;
    Parent->GetChildOrigin(px, py);
    x = (Origin.x - px) * 100 / Scale.x;
    y = (Origin.y - py) * 100 / Scale.y;
}

void TDrawable::GetRelativeExtent(float& x, float& y) const {
    x = Extent.x * 100 / Scale.x;
    y = Extent.y * 100 / Scale.y;
}

void TDrawable::SetName(const QString& name) {
    Name = name;
}

void TDrawable::SetOrigin(float x, float y) {
    Origin = {x, y};
}
void TDrawable::SetExtent(float x, float y) {
    Extent = {x, y};
}

// The relative origin must be read under the old scale and written back under the new one, so that
// the distance from the parent's child origin grows with the zoom. An extent of 50 going from 100
// to 200 percent becomes 100. The old scale is a divisor and must not be zero.
void TDrawable::SetScale(float sx, float sy) {
    float rx = 0, ry = 0;
    if (Parent) GetRelativeOrigin(rx, ry);
    const TPair old = Scale;
    Scale = {sx, sy};
    if (Parent) SetRelativeOrigin(rx, ry);
    Extent.x = static_cast<float>((Extent.x * 100 / old.x) * sx * 0.01);
    Extent.y = static_cast<float>((Extent.y * 100 / old.y) * sy * 0.01);
}

// Units are converted so that the device pixels stay put: an origin of 10 at resolution 4 is pixel
// 40, and at resolution 8 it becomes 5, still pixel 40. The new resolution must not be zero.
void TDrawable::SetResolution(float rx, float ry) {
    const float fx = Resolution.x / rx;
    const float fy = Resolution.y / ry;
    Origin.x *= fx;
    Extent.x *= fx;
    Origin.y *= fy;
    Extent.y *= fy;
    Resolution = {rx, ry};
}

void TDrawable::SetVisible(bool value) {
    Visible = value;
}
void TDrawable::SetSelected(bool value) {
    Selected = value;
}
void TDrawable::SetHasProperties(bool value) {
    HasProperties = value;
}
void TDrawable::SetPropertyPages(std::int32_t value) {
    PropertyPages = value;
}
void TDrawable::SetDeletable(bool value) {
    Deletable = value;
}
void TDrawable::SetCurrent(bool value) {
    Current = value;
}
void TDrawable::SetColour(TColor value) {
    Colour = value;
}
void TDrawable::SetStyle(gfx::TPenStyle value) {
    Style = value;
}
void TDrawable::SetWidth(std::int32_t value) {
    Width = value;
}
void TDrawable::SetBackColour(TColor value) {
    BackColour = value;
}
void TDrawable::SetBackStyle(gfx::TBrushStyle value) {
    BackStyle = value;
}
void TDrawable::SetZOrder(std::int32_t value) {
    ZOrder = value;
}
void TDrawable::AddTypeFlags(std::int32_t bits) {
    TypeFlags |= bits;
}

void TDrawable::SetDeviceOrigin(int ix, int iy) {
    Origin = {ix / Resolution.x, iy / Resolution.y};
}
void TDrawable::SetDeviceExtent(int ix, int iy) {
    Extent = {ix / Resolution.x, iy / Resolution.y};
}

// Adding to the unrounded origin keeps its fraction of a pixel, which a round trip through
// SetDeviceOrigin would drop.
void TDrawable::MoveBy(int dx, int dy) {
    Origin.x += dx / Resolution.x;
    Origin.y += dy / Resolution.y;
}

void TDrawable::ResizeBy(int dx, int dy) {
    Extent.x += dx / Resolution.x;
    Extent.y += dy / Resolution.y;
}

void TDrawable::SetRelativeOrigin(float rx, float ry) {
    if (!Parent) {
        Origin = {rx, ry};
        return;
    }
    float px = 0, py = 0;
    Parent->GetChildOrigin(px, py);
    Origin.x = static_cast<float>(px + rx * Scale.x * 0.01);
    Origin.y = static_cast<float>(py + ry * Scale.y * 0.01);
}

// Unlike the relative origin, the extent is scaled even without a parent.
void TDrawable::SetRelativeExtent(float rx, float ry) {
    Extent.x = static_cast<float>(rx * Scale.x * 0.01);
    Extent.y = static_cast<float>(ry * Scale.y * 0.01);
}

TRect TDrawable::SelectClip(TCanvas& canvas, int scrollX, int scrollY) {
    TRect r = GetClipRect();
    if (ClipToParent && Parent) {
        r = Combine(r, GetClipRect());
        SelectClipRegion(canvas, r, scrollX, scrollY);
    } else {
        canvas.RemoveClip();
    }
    return r;
}

// The returned rectangle is narrowed to the drawable's own clip in either case, even where the
// canvas is clipped to the given rectangle alone. An all-zero given rectangle puts no limit on it.
TRect TDrawable::SelectClipInRect(TCanvas& canvas, const TRect& rect, int scrollX, int scrollY) {
    const TRect given = rect.Normalized();
    const TRect r = Combine(given, GetClipRect());
    if (ClipToParent && Parent)
        SelectClipRegion(canvas, r, scrollX, scrollY);
    else
        // A drawable without a parent stays inside the rectangle being repainted, so that it never
        // paints over the drawables above it outside that rectangle.
        SelectClipRegion(canvas, given, scrollX, scrollY);
    return r;
}

// Stretches the rectangle to reach the point and keeps the sign of each extent, so the origin
// stays on the same side. Origin 50 with extent -20 spans 30 to 50; point 10 makes it origin 50,
// extent -40. The result is stored in whole pixels, even when the point was already inside.
void TDrawable::IncludePoint(int x, int y) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    auto grow = [](int origin, int extent, int p, int& newOrigin, int& newExtent) {
        int lo = std::min(origin, origin + extent);
        int hi = std::max(origin, origin + extent);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
        if (extent >= 0) {
            newOrigin = lo;
            newExtent = hi - lo;
        } else {
            newOrigin = hi;
            newExtent = lo - hi;
        }
    };
    int ox = 0, ex = 0, oy = 0, ey = 0;
    grow(o.X, e.X, x, ox, ex);
    grow(o.Y, e.Y, y, oy, ey);
    SetDeviceOrigin(ox, oy);
    SetDeviceExtent(ex, ey);
}

bool TDrawable::IsVisible() const {
    return Visible;
}

// Drawables of equal z-order are not below one another.
bool TDrawable::IsBelow(const TDrawable& other) const {
    return ZOrder < other.GetZOrder();
}

// Origin and extent keep their absolute values, so the relative ones read differently afterwards;
// SetScale is the call that zooms.
void TDrawable::SetScaleValue(float sx, float sy) {
    Scale = {sx, sy};
}

} // namespace ostrel
