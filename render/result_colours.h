#pragma once

// Colours of the display classes of results: relaxation classes, stress bands and rock strength, flat
// or blended between neighbouring class colours when High Resolution Colours is on.

#include "common/colours.h"

namespace ostrel {

class TOptionsData;

// Per 8-bit channel: the midpoint of a and b at f = 0, b at f = 0.5, the midpoint of b and c at f = 1.
TColor BlendColours(TColor a, TColor b, TColor c, double f);

// Roof "Fracture" percentage.
TColor RelaxationColour(const TOptionsData& options, float percent);
// Floor stress in MPa; negative stress counts as 0.
TColor StressColour(const TOptionsData& options, float stress);
// Profile sonic velocity in m/s; below 2350 counts as 2350.
TColor RockColour(const TOptionsData& options, int sonicVelocity);

} // namespace ostrel
