// Roof relaxation models: grid, exponent table, distance behaviour, animation, undefined values.

#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

#include "tests/model/model_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel {

namespace {

// Roof log of 120 m above a seam at 300 m, in bands of different strength.
struct TRoofProject : TTestProject {
    explicit TRoofProject(float width) : TTestProject(300, 3) {
        std::vector<TInterval> log = BandedLog(180, 300, 303, 303);
        log.pop_back(); // the seam row: the roof log ends at the seam roof
        Log(log);
        Data.LongwallData->LWWidth = width;
    }
};

// Runs one model type through the full order of calls on a new object and returns a copy of the
// cells, so a later run on the same project can't change a result already taken. The distance goes
// in through Initialise, before either calculation.
template <class Model> std::vector<TCalculatedFractureDataItem> RunRoof(TTestProject& p, int distance) {
    Model model(&p.Data, &p.Conversion);
    // An EXPECT, because a fatal assertion can't be used in a function that returns a value; after
    // a failure the run still goes on.
    EXPECT_EQ(model.CheckData(), 0);
    model.Initialise(distance);
    model.CalculateSonicVelocity();
    model.Calculate();
    return p.Data.CalculatedFractureData->Items;
}

// Compares field by field with exact equality, as repeated runs must give identical numbers, not
// close ones. A NaN in a floating-point field would make the sets differ, since it never equals
// itself.
bool SameCells(const std::vector<TCalculatedFractureDataItem>& a,
               const std::vector<TCalculatedFractureDataItem>& b) {
    // Must come first: the loop indexes b by the size of a.
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].Fracture != b[k].Fracture || a[k].RawFracture != b[k].RawFracture ||
            a[k].Block != b[k].Block || a[k].Smooth != b[k].Smooth || a[k].x != b[k].x || a[k].z != b[k].z)
            return false;
    }
    return true;
}

} // namespace

TEST(RoofModels, StrengthExponentTable) {
    TTestProject p;
    TLongwallRoofModel medium(&p.Data, &p.Conversion);
    TLargeWidthRoofModel large(&p.Data, &p.Conversion);
    // The speeds come in pairs around each limit. The limit itself belongs to the lower band: 4001
    // gives 10 and 4, while 4000 already gives 7 and 3.
    const struct {
        float sv, medium, large;
    } cases[] = {{5000, 10, 4},   {4001, 10, 4},   {4000, 7, 3}, {3501, 7, 3},
                 {3500, 5, 2.5f}, {2601, 5, 2.5f}, {2600, 2, 2}, {0, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(medium.GetStrengthExponent(c.sv), c.medium) << c.sv;
        EXPECT_EQ(large.GetStrengthExponent(c.sv), c.large) << c.sv;
    }
}

TEST(RoofModels, GridHasHalfThePanelInColumnsAndOneRowPerMetre) {
    // Half the width is rounded up: 151 / 2 = 75.5 gives 76 columns, 150 gives exactly 75.
    const struct {
        float width;
        std::size_t columns;
    } cases[] = {{151, 76}, {150, 75}, {50, 25}};
    for (const auto& c : cases) {
        TRoofProject p(c.width);
        // Both models run on the same project, so the second run starts with the cells of the
        // first still in place; the size check below fails if they are not replaced.
        for (int model = 0; model < 2; ++model) {
            const auto cells =
                model == 0 ? RunRoof<TLongwallRoofModel>(p, 100) : RunRoof<TLargeWidthRoofModel>(p, 100);
            // One row for each metre of the log, 300 - 180 = 120. These two are fatal because the
            // indexing below relies on the cell count.
            ASSERT_EQ(p.Data.CalculationSetData->Resolution, 120);
            ASSERT_EQ(cells.size(), 120 * c.columns) << c.width;
            // Row by row from the top, columns in increasing x.
            EXPECT_EQ(cells[0].x, 0);
            EXPECT_EQ(cells[0].z, 180);
            EXPECT_EQ(cells[c.columns - 1].x, static_cast<float>(c.columns - 1));
            // The index equal to the column count is the first cell of the second row, so x starts
            // again at 0 and z goes up by one.
            EXPECT_EQ(cells[c.columns].x, 0);
            EXPECT_EQ(cells[c.columns].z, 181);
            // A row carries the depth of its top, so the last one is 299 and not 300.
            EXPECT_EQ(cells.back().z, 299);
            EXPECT_EQ(p.Data.CalculationSetData->ModelOption, model == 0 ? 2 : 3);
        }
    }
}

TEST(LongwallRoofModel, SmoothBoundaryStopsMovingAt160Metres) {
    TRoofProject p(200);
    const auto at160 = RunRoof<TLongwallRoofModel>(p, 160);
    const auto at400 = RunRoof<TLongwallRoofModel>(p, 400);
    // A log of uniform strength gives the same boundary: it depends on neither distance nor SV.
    TRoofProject uniform(200);
    uniform.Log({{180, 300, 4200, 70}});
    const auto strong = RunRoof<TLongwallRoofModel>(uniform, 400);
    ASSERT_EQ(at160.size(), at400.size());
    ASSERT_EQ(at160.size(), strong.size());
    bool someFracture = false;
    bool someEmpty = false;
    for (std::size_t k = 0; k < at160.size(); ++k) {
        // Height of the middle of the row above the seam roof at 300 m: 0.5 for the row at 299,
        // 119.5 for the row at 180.
        const double m = (299 - at160[k].z) + 0.5;
        // Half the width times the square of height over width. At m = 119.5 this is 100 * 0.5975
        // * 0.5975, about 35.7. It is worked out in double and narrowed once, because the
        // comparison is exact.
        const float expected = static_cast<float>(0.5 * 200 * std::pow(m / 200, 2.0));
        EXPECT_EQ(at160[k].Smooth, expected);
        EXPECT_EQ(at400[k].Smooth, at160[k].Smooth);
        EXPECT_EQ(strong[k].Smooth, at160[k].Smooth);
        EXPECT_FALSE(at160[k].Block);
        if (at400[k].Fracture > 0) someFracture = true;
        if (at400[k].Fracture == 0) {
            someEmpty = true;
            EXPECT_EQ(at400[k].RawFracture, 0);
        }
    }
    EXPECT_TRUE(someFracture);
    EXPECT_TRUE(someEmpty); // empty cells keep x, z and Smooth
}

TEST(LargeWidthRoofModel, RetreatFactorIsRaisedToOne) {
    // Retreat rate 10 m/day: at 400 m, k = 8 - 40 is raised to 1, as at 1000 m; the block band depends
    // only on q, which is then the same at both distances, while the strain still falls with distance.
    TRoofProject p(300);
    const auto at400 = RunRoof<TLargeWidthRoofModel>(p, 400);
    const auto at1000 = RunRoof<TLargeWidthRoofModel>(p, 1000);
    ASSERT_EQ(at400.size(), at1000.size());
    // Guards the comparison of Block: two runs without a single block cell would agree as well and
    // prove nothing.
    int blocks = 0;
    bool fractureDiffers = false;
    for (std::size_t k = 0; k < at400.size(); ++k) {
        EXPECT_EQ(at400[k].Block, at1000[k].Block);
        EXPECT_EQ(at400[k].Smooth, 0);
        blocks += at400[k].Block;
        if (at400[k].Fracture != at1000[k].Fracture) fractureDiffers = true;
    }
    EXPECT_GT(blocks, 0);
    EXPECT_TRUE(fractureDiffers);
}

TEST(RoofModels, AnimationOnOneObjectMatchesFreshRuns) {
    TRoofProject p(200);
    p.Seam(250, 252, true);
    // Reference results, taken before the long-lived objects below overwrite the shared cells.
    const auto fresh = RunRoof<TLargeWidthRoofModel>(p, 130);
    const auto freshMedium = RunRoof<TLongwallRoofModel>(p, 130);

    TLargeWidthRoofModel large(&p.Data, &p.Conversion);
    large.Initialise(100);
    large.CalculateSonicVelocity();
    large.Calculate();
    const auto profile = p.Data.CalculatedSVData->Items;
    // Later frames skip CalculateSonicVelocity: the profile from the first frame must survive
    // Initialise, while the cells of the previous frame must not pile up.
    for (int d : {110, 120, 130}) {
        large.Initialise(d);
        large.Calculate();
    }
    EXPECT_TRUE(SameCells(p.Data.CalculatedFractureData->Items, fresh));
    EXPECT_EQ(p.Data.CalculatedSVData->Items.size(), profile.size());
    EXPECT_EQ(p.Data.CalculationSetData->Distance, 130);

    TLongwallRoofModel medium(&p.Data, &p.Conversion);
    medium.Initialise(5);
    medium.CalculateSonicVelocity();
    medium.Calculate();
    // Jumps straight from 5 to 130, so anything kept from the first distance would show up as a
    // difference from the fresh run.
    medium.Initialise(130);
    medium.Calculate();
    EXPECT_TRUE(SameCells(p.Data.CalculatedFractureData->Items, freshMedium));
}

TEST(RoofModels, InitialiseClearsOnlyItsOwnFamily) {
    TRoofProject p(200);
    // Values that differ from the cleared state, so that a reset can be told from a field nobody
    // touched.
    p.Data.CalculationSetData->CalculationSetID = 17;
    p.Data.CalculatedStressData->Items.resize(5);
    p.Data.CalculatedFractureData->Items.resize(5);
    TLongwallRoofModel model(&p.Data, &p.Conversion);
    model.Initialise(50);
    EXPECT_EQ(p.Data.CalculationSetData->CalculationSetID, 0);
    EXPECT_TRUE(p.Data.CalculatedFractureData->Items.empty());
    EXPECT_EQ(p.Data.CalculatedStressData->Items.size(), 5u);
}

TEST(RoofModels, UndefinedStrainIsAnErrorNotAResult) {
    // At distance 0 (not offered by the Goto dialog) both formulas divide by zero.
    TRoofProject p(200);
    TLongwallRoofModel medium(&p.Data, &p.Conversion);
    // Initialise and CalculateSonicVelocity must accept distance 0 without throwing; the error is
    // raised in Calculate, and no half-filled set of cells may remain after it.
    medium.Initialise(0);
    medium.CalculateSonicVelocity();
    EXPECT_THROW(medium.Calculate(), EModelError);
    EXPECT_TRUE(p.Data.CalculatedFractureData->Items.empty());

    TLargeWidthRoofModel large(&p.Data, &p.Conversion);
    large.Initialise(0);
    large.CalculateSonicVelocity();
    EXPECT_THROW(large.Calculate(), EModelError);
    EXPECT_TRUE(p.Data.CalculatedFractureData->Items.empty());
}

} // namespace ostrel
