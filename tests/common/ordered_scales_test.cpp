#include "common/ordered_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace ostrel {
namespace {

// CIE L* of an sRGB colour (D65): what a grey print keeps of it.
double Lightness(TColor c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

void ExpectOrdered(std::span<const TColor> scale) {
    for (std::size_t i = 1; i < scale.size(); ++i)
        EXPECT_GE(Lightness(scale[i - 1]) - Lightness(scale[i]), 10.0) << "classes " << i - 1 << " and " << i;
}

TEST(OrderedScales, NeighbouringClassesDifferByTenInLightnessFromLightToDark) {
    ExpectOrdered(kOrderedRelaxationColours);
    ExpectOrdered(kOrderedStressColours);
}

TEST(OrderedScales, CurveFitStandsApartFromEveryRelaxationClass) {
    for (const TColor c : kOrderedRelaxationColours) {
        EXPECT_GE(std::abs(Lightness(c) - Lightness(kOrderedCurveFitColour)), 10.0) << std::hex << c;
        // An orange among blues and white: red well above blue, which no class has.
        EXPECT_LT(RedOf(c) - BlueOf(c), 64) << std::hex << c;
    }
    EXPECT_GT(RedOf(kOrderedCurveFitColour) - BlueOf(kOrderedCurveFitColour), 128);
}

TEST(OrderedScales, LightnessOfKnownColours) {
    EXPECT_NEAR(Lightness(clWhite), 100.0, 0.01);
    EXPECT_NEAR(Lightness(clBlack), 0.0, 0.01);
    EXPECT_NEAR(Lightness(clGray), 53.59, 0.01);
}

} // namespace
} // namespace ostrel
