#include "dialogs/property_form/borehole_details.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace ostrel {

namespace {

TWorldGeometry Extent(float xd, float yd, float zd, float z0 = 0) {
    TWorldGeometry g;
    g.X0 = 0, g.Y0 = 0, g.Z0 = z0;
    g.XD = xd, g.YD = yd, g.ZD = zd;
    return g;
}

TEST(BoreholeDetails, FiguresOfTheExtent) {
    struct Case {
        float xd, yd, zd;
        double length, inclination, deviation;
    } cases[] = {
        {3, -4, 12, 13, 67.38, 53.13},
        {3, 4, 12, 13, 67.38, -53.13},
        {0, 0, 12, 12, 0, 0},   // vertical: no plan direction
        {-5, 0, 0, 5, 0, 180},  // along -X
        {0, 20, 0, 20, 0, -90}, // along +Y
        {1, -1, -1, 1.732, -35.264, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xd << "," << c.yd << "," << c.zd);
        const TBoreholeDetails d = GetBoreholeDetails(Extent(c.xd, c.yd, c.zd), 0);
        EXPECT_NEAR(d.Length, c.length, 1e-9);
        EXPECT_NEAR(d.Inclination, c.inclination, 1e-9);
        EXPECT_NEAR(d.Deviation, c.deviation, 1e-9);
    }
}

TEST(BoreholeDetails, DepthOfTheLowerEndAndHeightAboveTheSeam) {
    TBoreholeDetails down = GetBoreholeDetails(Extent(0, 0, 12, 100), 150);
    EXPECT_DOUBLE_EQ(down.Depth, 112);
    ASSERT_TRUE(down.FromSeam);
    EXPECT_DOUBLE_EQ(*down.FromSeam, 38);
    TBoreholeDetails up = GetBoreholeDetails(Extent(0, 0, -12, 100), 150);
    EXPECT_DOUBLE_EQ(up.Depth, 100);
    EXPECT_DOUBLE_EQ(*up.FromSeam, 50);
    // Without a working seam depth there is no height to give.
    EXPECT_FALSE(GetBoreholeDetails(Extent(0, 0, 12, 100), 0).FromSeam);
}

TEST(BoreholeDetails, ThousandthsRoundHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(RoundToThousandths(53.1305), 53.131);
    EXPECT_DOUBLE_EQ(RoundToThousandths(-53.1305), -53.131);
    EXPECT_DOUBLE_EQ(RoundToThousandths(0.0004), 0.0);
    EXPECT_FALSE(std::signbit(RoundToThousandths(-0.0004)));
}

TEST(TurnToDeviation, KeepsXAndDerivesAWholeY) {
    struct Case {
        float xd, yd;
        double deviation;
        float wantXD, wantYD;
    } cases[] = {
        {10, 0, 45, 10, -10}, {10, 0, -45, 10, 10}, {10, 3, 0, 10, 0},       {-10, 3, 0, 10, 0},
        {10, 3, 180, -10, 0}, {3, 0, 53.13, 3, -4}, {3, -4, 126.87, -3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xd << "," << c.yd << " to " << c.deviation);
        TWorldGeometry g = Extent(c.xd, c.yd, 5);
        TurnToDeviation(g, c.deviation);
        EXPECT_FLOAT_EQ(g.XD, c.wantXD);
        EXPECT_FLOAT_EQ(g.YD, c.wantYD);
        EXPECT_FALSE(std::signbit(g.YD) && g.YD == 0);
        EXPECT_FLOAT_EQ(g.ZD, 5);
    }
}

TEST(TurnToDeviation, AlongYAndAtRightAnglesKeepsThePlanLength) {
    struct Case {
        float xd, yd;
        double deviation;
        float wantXD, wantYD;
    } cases[] = {
        {0, 20, 90, 0, -20},                           // lying along Y is not flattened
        {0, 20, -90, 0, 20},      {0, 20, 0, 20, 0},   // turned onto X with its length
        {0, -0.4f, -90, 0, 0.4f}, {10, 0, 90, 0, -10}, // exactly at a right angle
        {10, 0, -90, 0, 10},      {3, 4, 90, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xd << "," << c.yd << " to " << c.deviation);
        TWorldGeometry g = Extent(c.xd, c.yd, 0);
        TurnToDeviation(g, c.deviation);
        EXPECT_NEAR(g.XD, c.wantXD, 1e-6);
        EXPECT_NEAR(g.YD, c.wantYD, 1e-6);
    }
    // Near a right angle the values stay finite, whole and inside the integer range.
    for (double deviation : {89.9999, 90.00001, -89.99999, 270.0}) {
        TWorldGeometry g = Extent(1.0e6f, 0, 0);
        TurnToDeviation(g, deviation);
        EXPECT_TRUE(std::isfinite(g.XD) && std::isfinite(g.YD));
        EXPECT_LT(std::fabs(g.YD), static_cast<float>(INT_MAX));
        EXPECT_LE(std::hypot(g.XD, g.YD), 1.0e6 * 1.0001);
    }
}

TEST(TurnToDeviation, LoadingGivesBackTheTurnedDirection) {
    for (double deviation : {-170.0, -120.0, -60.0, -10.0, 10.0, 60.0, 120.0, 170.0}) {
        TWorldGeometry g = Extent(50, 0, 0);
        TurnToDeviation(g, deviation);
        EXPECT_NEAR(GetBoreholeDetails(g, 0).Deviation, deviation, 1.5) << deviation;
    }
}

} // namespace

} // namespace ostrel
