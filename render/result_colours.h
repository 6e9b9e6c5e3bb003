#pragma once

// Colours of the display classes of results: relaxation classes, stress bands and rock strength, flat
// or blended between neighbouring class colours when High Resolution Colours is on.

#include "common/colours.h"
#include "common/rounding.h"

namespace ostrel {

class TOptionsData;

// Per 8-bit channel: the midpoint of a and b at f = 0, b at f = 0.5, the midpoint of b and c at f = 1.
// Inline: a map blends a colour for nearly every cell.
inline TColor BlendColours(TColor a, TColor b, TColor c, double f) {
    auto channel = [f](int x, int y, int z) {
        const double value =
            f < 0.5 ? (x + y) * (0.5 - f) + y * f * 2 : (z + y) * (f - 0.5) + y * (1 - f) * 2;
        return TruncToInt(value) & 0xFF;
    };
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= channel((a >> shift) & 0xFF, (b >> shift) & 0xFF, (c >> shift) & 0xFF) << shift;
    return result;
}

// The class colours of one set of options, read once for a whole picture.
class TRelaxationColours {
public:
    explicit TRelaxationColours(const TOptionsData& options);
    // Roof "Fracture" percentage.
    TColor operator()(float v) const {
        if (!High) return Flat(v);
        if (v <= 10) return BlendColours(None, None, Low, v * 0.1);
        if (v <= 30) return BlendColours(None, Low, Medium, (v - 10) * 0.05);
        if (v <= 60) return BlendColours(Low, Medium, Highest, (v - 30) / 30.0);
        if (v <= 90) return BlendColours(Medium, Highest, Full, (v - 60) / 30.0);
        return BlendColours(Highest, Full, Full, (v - 90) * 0.1);
    }

private:
    TColor Flat(float v) const;
    TColor None, Low, Medium, Highest, Full;
    bool High;
};

class TStressColours {
public:
    explicit TStressColours(const TOptionsData& options);
    // Floor stress in MPa; negative stress counts as 0.
    TColor operator()(float v) const {
        if (v < 0) v = 0;
        if (!High) return Flat(v);
        if (v <= 5) return BlendColours(Bands[0], Bands[0], Bands[1], v * 0.2);
        if (v > 45) return BlendColours(Bands[8], Bands[9], Bands[9], (v - 45) * 0.2);
        int k = 1;
        while (k < 8 && v > 5.0f * (k + 1))
            ++k;
        return BlendColours(Bands[k - 1], Bands[k], Bands[k + 1], (v - 5.0f * k) * 0.2);
    }

private:
    TColor Flat(float v) const;
    TColor Bands[10];
    bool High;
};

// Roof "Fracture" percentage.
TColor RelaxationColour(const TOptionsData& options, float percent);
// Floor stress in MPa; negative stress counts as 0.
TColor StressColour(const TOptionsData& options, float stress);
// Profile sonic velocity in m/s; below 2350 counts as 2350.
TColor RockColour(const TOptionsData& options, int sonicVelocity);

} // namespace ostrel
