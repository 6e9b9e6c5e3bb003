#include "common/rounding.h"

#include <cmath>
#include <limits>

namespace ostrel {

int TruncToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

int RoundHalfAway(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0f) return std::numeric_limits<int>::min();
    const float t = std::trunc(x);
    const float f = x - t;
    int r = static_cast<int>(t);
    if (f >= 0.5f && r < std::numeric_limits<int>::max()) return r + 1;
    if (f <= -0.5f && r > std::numeric_limits<int>::min()) return r - 1;
    return r;
}

double RoundToDigits(float x, int digits) {
    double m = 1.0;
    for (int i = 0; i < digits; ++i) m *= 10.0;
    const float scaled = static_cast<float>(static_cast<double>(x) * m);
    return static_cast<double>(RoundHalfAway(scaled)) / m;
}

} // namespace ostrel
