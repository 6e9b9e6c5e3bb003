#pragma once

// Rounding shared by the models, the conversion formula, the field rules and the drawing. The two
// roundings are inline: the maps call them for every cell edge.

#include <cmath>
#include <limits>

namespace ostrel {

// Halves round away from zero: 2.5 -> 3, -2.5 -> -3, 2.49 -> 2.
// A value that is not finite or lies outside the int range saturates (NaN gives 0) instead of
// producing an undefined integer conversion.
inline int RoundHalfAway(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0f) return std::numeric_limits<int>::min();
    const float t = std::trunc(x);
    const float f = x - t;
    const int r = static_cast<int>(t);
    if (f >= 0.5f && r < std::numeric_limits<int>::max()) return r + 1;
    if (f <= -0.5f && r > std::numeric_limits<int>::min()) return r - 1;
    return r;
}

// x * 10^digits as float, rounded with RoundHalfAway, divided by 10^digits (double).
double RoundToDigits(float x, int digits);

// Truncation towards zero with the same saturation as RoundHalfAway.
inline int TruncToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

} // namespace ostrel
