/*
 * Works out a borehole's length, inclination, deviation and lower-end depth from a relative
 * extent, and goes back from one of these: TurnToDeviation swings the plan part (XD, YD) to a
 * given deviation. Both directions count deviation positive towards -Y, so a sign changed in one
 * must change in the other. Z0 and ZD are read but not altered.
 */
#include "dialogs/property_form/borehole_details.h"

#include "common/rounding.h"

#include <cmath>

namespace ostrel {

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
// Beyond 2^24 a float no longer holds every whole number.
constexpr double kLargestWholeFloat = 16777216.0;

} // namespace

double RoundToThousandths(double x) {
    const double r = std::round(x * 1000.0) / 1000.0; // std::round takes halves away from zero
    return r == 0 ? 0.0 : r;                          // no "-0"
}

TBoreholeDetails GetBoreholeDetails(const TWorldGeometry& g, int referenceDepth) {
    const double xd = g.XD, yd = g.YD, zd = g.ZD;
    const double plan = std::sqrt(xd * xd + yd * yd);
    TBoreholeDetails out;
    out.Length = RoundToThousandths(std::sqrt(xd * xd + yd * yd + zd * zd));
    if (xd != 0 || yd != 0) {
        out.Inclination = RoundToThousandths(std::atan(zd / plan) * kDegrees);
        // acos yields 0 to 180 degrees without a side, so the sign of YD supplies it: XD 3, YD 4
        // gives plan 5, acos(0.6) = 53.13 and a deviation of -53.13. A vertical extent skips this
        // block, as plan would be a zero divisor, and leaves both angles at 0.
        const double deviation = std::acos(xd / plan) * kDegrees;
        out.Deviation = RoundToThousandths(yd > 0 ? -deviation : deviation);
    }
    // Z grows downwards here, so the lower end is the larger of the two: Z0 100 with ZD -20 gives
    // 100.
    const float lower = g.ZD > 0 ? g.Z0 + g.ZD : g.Z0;
    out.Depth = RoundToDigits(lower, 2);
    if (referenceDepth != 0) out.FromSeam = RoundToDigits(static_cast<float>(referenceDepth) - lower, 2);
    return out;
}

void TurnToDeviation(TWorldGeometry& g, double deviation) {
    const float a = static_cast<float>(-kPi * deviation / 180.0);
    const double c = std::cos(static_cast<double>(a));
    const double s = std::sin(static_cast<double>(a));
    const double n = std::fabs(static_cast<double>(g.XD));
    // This is the size of the tangent without its sign: for 60 degrees and XD 10, k is 1.732 and
    // yd 17.32, so YD becomes -17.
    const double k = std::sqrt(1.0 / (c * c) - 1.0);
    const double yd = n * k;
    if (g.XD != 0 && std::isfinite(yd) && yd < kLargestWholeFloat) {
        float y = static_cast<float>(RoundHalfAway(static_cast<float>(yd)));
        if (s < 0) y = -y;
        // Adding 0.0f turns a negative zero, left when y rounded to 0 and was negated, into plain
        // zero.
        g.YD = y + 0.0f;
        // XD keeps its size but takes the sign of the cosine, so 120 degrees turns XD 10 into -10.
        if ((c < 0 && g.XD > 0) || (c > 0 && g.XD < 0)) g.XD = -g.XD;
        return;
    }
    const double plan = std::sqrt(static_cast<double>(g.XD) * g.XD + static_cast<double>(g.YD) * g.YD);
    if (plan == 0) return; // a vertical drawable has no plan direction to turn
    g.XD = static_cast<float>(RoundToDigits(static_cast<float>(plan * c), 2)) + 0.0f;
    g.YD = static_cast<float>(RoundToDigits(static_cast<float>(plan * s), 2)) + 0.0f;
}

} // namespace ostrel
