// The shared model framework: data check, per-metre profile, mined-seam adjustment, scales.

#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

#include "tests/model/model_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ostrel {

namespace {

enum class EKind { Medium, Large, Floor };

// The floor model is made after the switch, so that every path returns a model. The model is given
// pointers into p, which therefore has to outlive it.
std::unique_ptr<TModel> MakeModel(EKind kind, TTestProject& p) {
    switch (kind) {
    case EKind::Medium:
        return std::make_unique<TLongwallRoofModel>(&p.Data, &p.Conversion);
    case EKind::Large:
        return std::make_unique<TLargeWidthRoofModel>(&p.Data, &p.Conversion);
    case EKind::Floor:
        break;
    }
    return std::make_unique<TFloorModel>(&p.Data, &p.Conversion, 1);
}

// The expected value is a float because CheckData answers with either a code or a depth: 0 for a
// usable log, -1 for less than 100 m, -2 for no boundary at the seam, -3 for nothing on the
// model's side of it, -4 for a break at a depth of 0 or less, and otherwise the depth where
// continuity breaks.
struct TCheckCase {
    const char* name;
    EKind kind;
    std::vector<TInterval> log;
    float expected;
};

} // namespace

// Working seam: roof D = 300, base B = 303.
TEST(CheckData, CodesOfLithologyLogs) {
    // Roof models measure the log from its top down to 300, the floor model from 303 to its end.
    // The depths 250.0004 and 250.001 lie on either side of the continuity tolerance, and float
    // steps near 250 are about 0.000015, fine enough to tell them apart.
    const TCheckCase cases[] = {
        {"roof: 100 m ending at the seam roof", EKind::Medium, {{200, 300, 3000, 40}}, 0},
        {"roof large: 100 m ending at the seam roof", EKind::Large, {{200, 300, 3000, 40}}, 0},
        {"roof: 99.9 m", EKind::Medium, {{200.1f, 300, 3000, 40}}, -1},
        {"roof: boundaries 0.0004 m apart are continuous",
         EKind::Medium,
         {{200, 250, 3000, 40}, {250.0004f, 300, 3000, 40}},
         0},
        {"roof: boundaries 0.001 m apart are a gap at the earlier DepthTo",
         EKind::Medium,
         {{200, 250, 3000, 40}, {250.001f, 300, 3000, 40}},
         250},
        {"roof: overlap", EKind::Large, {{200, 250, 3000, 40}, {249, 300, 3000, 40}}, 250},
        {"roof: log running through the seam stops at the seam roof",
         EKind::Medium,
         {{200, 300, 3000, 40}, {300, 303, 1800, 15}, {303, 500, 3000, 40}},
         0},
        {"roof: boundary inside the seam but none at the roof",
         EKind::Medium,
         {{190, 250, 3000, 40}, {250, 301, 3000, 40}, {301, 320, 3000, 40}},
         -2},
        {"roof: log starting at the seam roof", EKind::Medium, {{300, 400, 3000, 40}}, -3},
        {"floor: 100 m from the seam base", EKind::Floor, {{303, 403, 3000, 40}}, 0},
        {"floor: whole log, boundary at the base",
         EKind::Floor,
         {{200, 300, 3000, 40}, {300, 303, 1800, 15}, {303, 410, 3000, 40}},
         0},
        {"floor: 99.9 m", EKind::Floor, {{303, 402.9f, 3000, 40}}, -1},
        {"floor: start 0.0004 m below the base, length rounds to 100 m",
         EKind::Floor,
         {{303.0004f, 403, 3000, 40}},
         0},
        {"floor: log ending above the seam base", EKind::Floor, {{200, 300, 3000, 40}}, -3},
        {"floor: seam base inside the last interval",
         EKind::Floor,
         {{200, 300, 3000, 40}, {300, 450, 3000, 40}},
         -2},
        {"floor: seam base inside an earlier interval",
         EKind::Floor,
         {{200, 310, 3000, 40}, {310, 450, 3000, 40}},
         -2},
        {"floor: log starting below the seam base", EKind::Floor, {{305, 420, 3000, 40}}, -2},
        {"floor: gap", EKind::Floor, {{303, 350, 3000, 40}, {351, 420, 3000, 40}}, 350},
        // A depth of 0 (as a missing depth reads) or less must not pass as a depth code of 0 or -1..-3.
        {"roof: gap ending at depth 0", EKind::Medium, {{200, 0, 3000, 40}, {250, 300, 3000, 40}}, -4},
        {"roof: gap ending at depth -1", EKind::Medium, {{200, -1, 3000, 40}, {250, 300, 3000, 40}}, -4},
        {"floor: gap ending at depth 0", EKind::Floor, {{303, 0, 3000, 40}, {310, 420, 3000, 40}}, -4},
    };
    for (const TCheckCase& c : cases) {
        TTestProject p(300, 3);
        p.Log(c.log);
        EXPECT_EQ(MakeModel(c.kind, p)->CheckData(), c.expected) << c.name;
    }
}

TEST(CheckData, EmptyLogIsAnEmptyRangeForEveryModel) {
    for (EKind kind : {EKind::Medium, EKind::Large, EKind::Floor}) {
        TTestProject p;
        EXPECT_EQ(MakeModel(kind, p)->CheckData(), -3);
    }
}

TEST(Profile, ResolutionDropsTheLastPartialMetre) {
    TTestProject p(300, 3);
    p.Log({{179.1f, 300, 3000, 40}});
    TLongwallRoofModel model(&p.Data, &p.Conversion);
    ASSERT_EQ(model.CheckData(), 0);
    model.Initialise(50);
    // From 179.1 to 300 there are 120.9 m, hence 120 whole metres. Rows count from the top of the
    // log, so the piece left without a row is the 0.9 m next to the seam.
    EXPECT_EQ(p.Data.CalculationSetData->Resolution, 120);
    model.CalculateSonicVelocity();
    const auto& rows = p.Data.CalculatedSVData->Items;
    ASSERT_EQ(rows.size(), 120u);
    EXPECT_EQ(rows.front().z, 179.1f);
    EXPECT_EQ(rows.back().z, 179.1f + 119);
}

TEST(Profile, MetresAreLengthWeightedAndTruncated) {
    TTestProject p(300, 3);
    p.Log({{200, 200.25f, 2000, 21}, {200.25f, 200.3f, 2001, 30}, {200.3f, 300, 3000, 40}});
    TLongwallRoofModel model(&p.Data, &p.Conversion);
    model.Initialise(50);
    model.CalculateSonicVelocity();
    const auto& rows = p.Data.CalculatedSVData->Items;
    ASSERT_EQ(rows.size(), 100u);
    // 2000 x 0.25 + 2001 x 0.05 + 3000 x 0.7 = 2700.05, truncated; UCS 5.25 + 1.5 + 28 = 34.75.
    EXPECT_EQ(rows[0].SonicVelocity, 2700);
    // 34.75 is cut to 34; rounding to the nearest would give 35.
    EXPECT_EQ(rows[0].UCS, 34);
    EXPECT_EQ(rows[1].SonicVelocity, 3000);
    EXPECT_EQ(rows[1].UCS, 40);
    EXPECT_EQ(rows[0].CalculationSetID, 0);
    // SVSum is the total of the untruncated metre sums.
    EXPECT_NEAR(model.SVSum, 2700.05f + 99 * 3000.0f, 0.05f);
}

TEST(Profile, FloorStartsAtTheSeamBase) {
    TTestProject p(300, 3);
    p.Log({{200, 300, 2000, 20}, {300, 303, 1800, 15}, {303, 353, 2000, 20}, {353, 410, 4000, 60}});
    TFloorModel model(&p.Data, &p.Conversion, 1);
    ASSERT_EQ(model.CheckData(), 0);
    model.Initialise(100);
    EXPECT_EQ(p.Data.CalculationSetData->Resolution, 107);
    model.CalculateSonicVelocity();
    const auto& rows = p.Data.CalculatedSVData->Items;
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_EQ(rows.front().z, 303.0f);
    EXPECT_EQ(rows.front().SonicVelocity, 2000);
    EXPECT_EQ(rows.back().SonicVelocity, 4000);
    // The 107 m hold 50 at 2000 m/s and 57 at 4000 m/s, a mean of about 3065.4, and MeanSV15 is
    // 1.5 times that, about 4598.1.
    EXPECT_FLOAT_EQ(model.MeanSV15, 1.5f * (50 * 2000.0f + 57 * 4000.0f) / 107);
}

// Log [150, 201] at 1000 m/s, [201, 300] at 3000 m/s; the deepest mined seam is [240, 242].
TEST(AdjustForMinedSeams, OnlyTheDeepestMinedSeamLowersTheProfile) {
    TTestProject p(300, 3);
    p.Log({{150, 201, 1000, 10}, {201, 300, 3000, 30}});
    p.Seam(170, 171, true);  // shallower mined seam: ignored
    p.Seam(240, 242, true);  // the deepest mined seam
    // Were this thicker seam chosen instead, z = 242 would lie inside it and keep 3000, so the
    // rows below the seam show which of the two was used.
    p.Seam(240, 250, true);  // same depth, later in order: ignored
    p.Seam(280, 282, false); // deeper, not mined: ignored
    TLongwallRoofModel model(&p.Data, &p.Conversion);
    ASSERT_EQ(model.CheckData(), 0);
    model.Initialise(50);
    model.CalculateSonicVelocity();
    const auto& rows = p.Data.CalculatedSVData->Items;
    ASSERT_EQ(rows.size(), 150u);
    struct Row {
        int z, sv, ucs;
    };
    // Above the seam d = 240 - z - 1 and both values are scaled by d / 100: at z = 201, 3000 x
    // 0.38 = 1140 and 30 x 0.38 = 11.4, cut to 11. Below it d = z - 242 and the factor is d / 40:
    // at z = 271, 3000 x 29 / 40 = 2175. Only low velocities above the seam are raised: 390 and
    // 420 are, 740 is not, and below the seam 0 stays 0. UCS is never raised in these rows, so it
    // can reach 0 beside a velocity of 500.
    const Row expected[] = {
        {164, 1000, 10}, // 76 m above: unchanged
        {165, 740, 7},   // 75 m above: d = 74
        {200, 1000, 3},  // d = 39: 390 raised to 1000 because 4 x 2 < 39
        {201, 1140, 11}, // d = 38
        {225, 1000, 4},  // d = 14: 420 raised to 1000
        {235, 500, 1},   // d = 4: 120 raised only to 500 because 4 x 2 >= 4
        {239, 500, 0},   // directly above: d = 0
        {241, 3000, 30}, // inside the mined seam: unchanged
        {242, 0, 0},     // directly below: d = 0
        {252, 750, 7},   // d = 10
        {271, 2175, 21}, // 30 m below (z + 1 - T = 30)
        {272, 3000, 30}, // 31 m below: unchanged
    };
    for (const Row& r : expected) {
        // The log starts at 150 with one row per metre, so z = 201 is row 51; the assertion on z
        // guards this mapping.
        const auto& row = rows[static_cast<std::size_t>(r.z - 150)];
        ASSERT_EQ(row.z, static_cast<float>(r.z));
        EXPECT_EQ(row.SonicVelocity, r.sv) << "z = " << r.z;
        EXPECT_EQ(row.UCS, r.ucs) << "z = " << r.z;
    }
    // The roof model's SV sum is taken before the adjustment.
    EXPECT_FLOAT_EQ(model.SVSum, 51 * 1000.0f + 99 * 3000.0f);
}

TEST(Profile, NeedsInitialise) {
    TTestProject p(300, 3);
    p.Log({{200, 300, 3000, 40}});
    // Stale rows are put in first, so the test shows that the call clears them and does not merely
    // add nothing.
    p.Data.CalculatedSVData->Items.resize(3);
    TLargeWidthRoofModel model(&p.Data, &p.Conversion);
    model.CalculateSonicVelocity();
    EXPECT_TRUE(p.Data.CalculatedSVData->Items.empty());
}

// The corners are 0 % at 5e-7, 10 at 1e-6, 30 at 5e-6, 60 at 1e-5, 90 at 5e-5 and 100 at 1e-4,
// linear in the strain itself, not in its logarithm. The end segments go on unclamped: 2e-4 is 100
// + 2 x 10 = 120, and 0 is -10.
TEST(RelaxationScale, PiecewiseLinearAndContinuedBeyondTheEnds) {
    const struct {
        float strain, percent;
    } cases[] = {{5e-7f, 0},  {7.5e-7f, 5}, {1e-6f, 10},  {3e-6f, 20},  {5e-6f, 30},   {1e-5f, 60},
                 {3e-5f, 75}, {5e-5f, 90},  {1e-4f, 100}, {2e-4f, 120}, {2.5e-7f, -5}, {0, -10}};
    for (const auto& c : cases)
        EXPECT_NEAR(RelaxationPercent(c.strain), c.percent, 1e-4) << c.strain;
    // The scale can exceed 100 %, so the class function has to put such values in its top class.
    EXPECT_EQ(RelaxationClass(RelaxationPercent(2e-4f)), 4);
}

TEST(DisplayClasses, Boundaries) {
    const struct {
        float p;
        int cls;
    } relaxation[] = {{-5, 0}, {9.99f, 0},  {10, 1}, {29.99f, 1}, {30, 2},
                      {60, 3}, {89.99f, 3}, {90, 4}, {120, 4}};
    // Each limit, 10, 30, 60 and 90, belongs to the class above it, and negative percentages fall
    // into class 0.
    for (const auto& c : relaxation)
        EXPECT_EQ(RelaxationClass(c.p), c.cls) << c.p;

    const struct {
        float s;
        int band;
    } stress[] = {{-3, 0}, {0, 0}, {4.99f, 0}, {5, 1}, {44.99f, 8}, {45, 9}, {80, 9}};
    // Bands are 5 wide with the lower limit included, so 44.99 is band 8; values below 0 are held
    // at band 0 and those from 45 up at band 9.
    for (const auto& c : stress)
        EXPECT_EQ(StressBand(c.s), c.band) << c.s;

    const struct { int sv, cls; } rock[] = {{0, 0}, {2699, 0}, {2700, 1}, {4000, 1}, {4001, 2}};
    // Here the upper limit is included as well: 4000 is still class 1 and class 2 starts at 4001,
    // unlike the two scales above.
    for (const auto& c : rock)
        EXPECT_EQ(RockStrengthClass(c.sv), c.cls) << c.sv;
}

} // namespace ostrel
