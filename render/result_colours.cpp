/*
 * Turns single result values into display colours. The two colour classes copy their option
 * colours once, so that a whole map can be drawn from one object; their inline operators blend, or
 * call Flat when high resolution is off. The free functions build such an object for one value,
 * while rock colours are read from the options on each call.
 */
#include "render/result_colours.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "model/model.h"

namespace ostrel {

TRelaxationColours::TRelaxationColours(const TOptionsData& o)
    : None(o.NoRelaxationColour), Low(o.LowRelaxationColour), Medium(o.MediumRelaxationColour),
      Highest(o.HighRelaxationColour), Full(o.FullRelaxationColour), High(o.HighResolutionColours) {}

TColor TRelaxationColours::Flat(float v) const {
    switch (RelaxationClass(v)) {
    case 0:
        return None;
    case 1:
        return Low;
    case 2:
        return Medium;
    case 3:
        return Highest;
    default:
        return Full;
    }
}

TStressColours::TStressColours(const TOptionsData& o) : High(o.HighResolutionColours) {
    for (int k = 0; k < 10; ++k)
        Bands[k] = o.StressColour(k);
}

TColor TStressColours::Flat(float v) const {
    const int band = StressBand(v);
    // The clamp keeps the index inside the ten Bands whatever band number comes back.
    return Bands[band < 0 ? 0 : band > 9 ? 9 : band];
}

TColor RelaxationColour(const TOptionsData& o, float v) {
    return TRelaxationColours(o)(v);
}

TColor StressColour(const TOptionsData& o, float v) {
    return TStressColours(o)(v);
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
    // From 4600 on the fraction is at least 0.5 and both colours it mixes are strong, so the
    // result stays strong even past 5200, where the fraction exceeds 1.
    return BlendColours(medium, strong, strong, (v - 4000) / 1200.0);
}

} // namespace ostrel
