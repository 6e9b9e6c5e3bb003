#include "common/rounding.h"

namespace ostrel {

double RoundToDigits(float x, int digits) {
    double m = 1.0;
    for (int i = 0; i < digits; ++i)
        m *= 10.0;
    const float scaled = static_cast<float>(static_cast<double>(x) * m);
    return static_cast<double>(RoundHalfAway(scaled)) / m;
}

} // namespace ostrel
