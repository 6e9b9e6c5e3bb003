#include "dialogs/data_form/row_shading.h"

#include "common/rounding.h"

namespace ostrel {

namespace {
bool IsNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}
double Round2(double v) {
    return RoundToDigits(static_cast<float>(v), 2);
}
} // namespace

TRowLook LookOfRow(double top, double thickness, const QVariant& from, const QVariant& to) {
    TRowLook look;
    const double t = Round2(top);
    const double b = Round2(top + thickness);
    const bool hasFrom = !IsNull(from);
    const bool hasTo = !IsNull(to);
    const double f = hasFrom ? Round2(from.toDouble()) : 0;
    const double e = hasTo ? Round2(to.toDouble()) : 0;
    look.Bold = (hasFrom && t <= f && f < b) || (hasTo && t < e && e <= b);
    look.Shaded = (hasFrom && f >= b) || (hasTo && e > b);
    return look;
}

} // namespace ostrel
