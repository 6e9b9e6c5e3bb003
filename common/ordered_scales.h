#pragma once

// The ordered colour scales of a new project. Each runs from light to dark in steps of about 10 in
// CIE L*, so that neighbouring classes stay apart in grey print and for readers who cannot tell red
// from green; the curve fit is orange, a hue no relaxation class has, at a lightness between two.

#include "common/colours.h"

#include <array>

namespace ostrel {

// No, Low, Medium, High, Full Relaxation: white to dark blue.
inline constexpr std::array<TColor, 5> kOrderedRelaxationColours = {
    RGBColour(0xFF, 0xFF, 0xFF), RGBColour(0x92, 0xC8, 0xEC), RGBColour(0x10, 0x8F, 0xC9),
    RGBColour(0x00, 0x57, 0x8E), RGBColour(0x00, 0x23, 0x49)};

inline constexpr TColor kOrderedCurveFitColour = RGBColour(0xF2, 0x87, 0x32);

// Stress 0 … 45: cream through orange and red to near black.
inline constexpr std::array<TColor, 10> kOrderedStressColours = {
    RGBColour(0xFF, 0xFA, 0xE2), RGBColour(0xFB, 0xD7, 0x8F), RGBColour(0xFB, 0xAE, 0x58),
    RGBColour(0xF4, 0x84, 0x40), RGBColour(0xE5, 0x57, 0x3A), RGBColour(0xCB, 0x2C, 0x40),
    RGBColour(0xA1, 0x10, 0x4D), RGBColour(0x6A, 0x16, 0x52), RGBColour(0x22, 0x1E, 0x48),
    RGBColour(0x06, 0x0C, 0x1B)};

} // namespace ostrel
