#include "render/result_colours.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "model/model.h"

namespace ostrel {

namespace {

int BlendChannel(int a, int b, int c, double f) {
    const double value = f < 0.5 ? (a + b) * (0.5 - f) + b * f * 2 : (c + b) * (f - 0.5) + b * (1 - f) * 2;
    return TruncToInt(value) & 0xFF;
}

} // namespace

TColor BlendColours(TColor a, TColor b, TColor c, double f) {
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = BlendChannel((a >> shift) & 0xFF, (b >> shift) & 0xFF, (c >> shift) & 0xFF, f);
        result |= channel << shift;
    }
    return result;
}

TColor RelaxationColour(const TOptionsData& o, float v) {
    const TColor none = o.NoRelaxationColour;
    const TColor low = o.LowRelaxationColour;
    const TColor medium = o.MediumRelaxationColour;
    const TColor high = o.HighRelaxationColour;
    const TColor full = o.FullRelaxationColour;
    if (!o.HighResolutionColours) {
        switch (RelaxationClass(v)) {
        case 0:
            return none;
        case 1:
            return low;
        case 2:
            return medium;
        case 3:
            return high;
        default:
            return full;
        }
    }
    if (v <= 10) return BlendColours(none, none, low, v * 0.1);
    if (v <= 30) return BlendColours(none, low, medium, (v - 10) * 0.05);
    if (v <= 60) return BlendColours(low, medium, high, (v - 30) / 30.0);
    if (v <= 90) return BlendColours(medium, high, full, (v - 60) / 30.0);
    return BlendColours(high, full, full, (v - 90) * 0.1);
}

TColor StressColour(const TOptionsData& o, float v) {
    if (v < 0) v = 0;
    if (!o.HighResolutionColours) return o.StressColour(StressBand(v));
    if (v <= 5) return BlendColours(o.StressColour(0), o.StressColour(0), o.StressColour(1), v * 0.2);
    if (v > 45) return BlendColours(o.StressColour(8), o.StressColour(9), o.StressColour(9), (v - 45) * 0.2);
    int k = 1;
    while (k < 8 && v > 5.0f * (k + 1))
        ++k;
    return BlendColours(o.StressColour(k - 1), o.StressColour(k), o.StressColour(k + 1),
                        (v - 5.0f * k) * 0.2);
}

TColor RockColour(const TOptionsData& o, int sv) {
    const int v = sv < 2350 ? 2350 : sv;
    const TColor weak = o.WeakRockColour;
    const TColor medium = o.MediumRockColour;
    const TColor strong = o.StrongRockColour;
    if (!o.HighResolutionColours) {
        switch (RockStrengthClass(v)) {
        case 0:
            return weak;
        case 1:
            return medium;
        default:
            return strong;
        }
    }
    if (v <= 2700) return BlendColours(weak, weak, medium, (v - 2200) / 700.0);
    if (v <= 4000) return BlendColours(weak, medium, strong, (v - 2700) / 1300.0);
    return BlendColours(medium, strong, strong, (v - 4000) / 1200.0);
}

} // namespace ostrel
