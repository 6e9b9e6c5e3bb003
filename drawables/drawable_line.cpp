/*
 * Draws the straight segment from the device origin to origin plus extent, and hit-tests a point
 * by asking whether that line passes between two copies of the point shifted to either side.
 */
#include "drawables/drawable_line.h"

#include <cstdint>

namespace ostrel {

TDrawableLine::TDrawableLine(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfLine);
    CreateHandles(false);
}

bool TDrawableLine::HitTestPoint(int x, int y) const {
    if (!TDynamicDrawable::HitTestPoint(x, y)) return false;
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    // Side of the line a point lies on (the sign of a cross product); 64 bits keep it exact.
    auto f = [&](std::int64_t px, std::int64_t py) {
        return (px - o.X) * static_cast<std::int64_t>(e.Y) - (py - o.Y) * static_cast<std::int64_t>(e.X);
    };
    // The shift must cross the line, so it follows the slope. With origin (0,0) and extent
    // (100,100), sx is -5: point (60,50) gives f = 0 and 2000, a hit; (61,50) gives 100 first, a
    // miss.
    const bool sameSign = (e.X > 0 && e.Y > 0) || (e.X <= 0 && e.Y <= 0);
    const int sx = sameSign ? -5 : 5;
    const int sy = 5;
    if (e.X > 0) return f(x + sx, y + sy) <= 0 && f(x - sx, y - sy) >= 0;
    return f(x + sx, y + sy) >= 0 && f(x - sx, y - sy) <= 0;
}

void TDrawableLine::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    canvas.MoveTo(o.X, o.Y);
    canvas.LineTo(o.X + e.X, o.Y + e.Y);
}

} // namespace ostrel
