#include "common/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel {

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
    struct Case {
        float x;
        int expected;
    };
    const Case cases[] = {{2.5f, 3},   {-2.5f, -3}, {2.49f, 2},      {-2.49f, -2},          {0.5f, 1},
                          {-0.5f, -1}, {0.0f, 0},   {7251.9f, 7252}, {1e6f + 0.5f, 1000001}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(RoundHalfAway, NonFiniteAndHugeValuesSaturate) {
    EXPECT_EQ(RoundHalfAway(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfAway(-std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfAway(std::nanf("")), 0);
    EXPECT_EQ(RoundHalfAway(1e20f), std::numeric_limits<int>::max());
}

TEST(RoundToDigits, ThreeDigitsMakeHalfMillimetreEqual) {
    EXPECT_DOUBLE_EQ(RoundToDigits(0.0004f, 3), 0.0);
    EXPECT_DOUBLE_EQ(RoundToDigits(0.0005f, 3), 0.001);
    EXPECT_EQ(RoundToDigits(300.0004f, 3), RoundToDigits(300.0f, 3));
    EXPECT_NE(RoundToDigits(300.001f, 3), RoundToDigits(300.0f, 3));
    EXPECT_DOUBLE_EQ(RoundToDigits(12.345f, 0), 12.0);
    EXPECT_DOUBLE_EQ(RoundToDigits(12.5f, -2), 13.0); // digits <= 0 means a factor of 1
}

} // namespace ostrel
