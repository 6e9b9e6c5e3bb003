// Floor model: load profile, goaf load, roof strength, cells, thresholds, threads.

#include "model/floor_model.h"
#include "model/worker_threads.h"

#include "tests/model/model_fixture.h"
#include "tests/model/plain_floor_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel {

namespace {

// Seam at 500 m (so sigma_v = 12.5 MPa), 3 m thick; 120 m of roof log and 150 m of floor log.
struct TFloorProject : TTestProject {
    // The 150 m of floor log give 150 one-metre rows of cells and the 200 m width gives 153
    // columns; tests that index the stored cells directly depend on both numbers.
    TFloorProject() : TTestProject(500, 3) {
        Log(BandedLog(380, 500, 503, 653));
        Data.LongwallData->LWWidth = 200;
        Data.LongwallData->LWRatio = 10;
    }
};

// One UCS-from-SV term: UCS = coefficient x SV ^ power.
void AddTerm(TSVUCSConversion& conversion, float coefficient, float power) {
    TSVUCSConversionItem term;
    term.Coefficient = coefficient;
    term.Power = power;
    conversion.UCSTerms.push_back(term);
}

// Initialise comes first because the later steps work for the face distance it is given, and the
// load has to exist before the cells. With profile false the sonic velocity rows of an earlier run
// are used again, so the first run on a project needs it true.
void RunFloor(TFloorModel& model, int distance, bool profile = true) {
    model.Initialise(distance);
    if (profile) model.CalculateSonicVelocity();
    model.CalculateLoad();
    model.Calculate();
}

// Compares in order and without a tolerance, so the smallest rounding difference counts as a
// change. A NaN also makes the result false, even for two identical lists, because NaN != NaN
// holds.
bool SameCells(const std::vector<TCalculatedStressDataItem>& a,
               const std::vector<TCalculatedStressDataItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].Stress != b[k].Stress || a[k].Shear != b[k].Shear || a[k].Gas != b[k].Gas ||
            a[k].x != b[k].x || a[k].z != b[k].z)
            return false;
    }
    return true;
}

struct TLoadCase {
    const char* name;
    float pillar;
    int distance;
    std::vector<std::pair<int, float>> loads; // x, expected load
};

} // namespace

// The expected loads follow straight lines between corners. At the face the load is sigma_v at x =
// 42, 3 sigma_v at 48 and 0 at 51, so x = 45 reads 2 sigma_v. Ahead of the face E is 4 sigma_v at
// 5 m, 2 sigma_v at 20 m and sigma_v from 50 m on: 10 m ahead gives 4 - 5 x 2 / 15 = 3.33 times
// 12.5, about 41.7 MPa.
TEST(FloorModel, LoadProfileShape) {
    const float sv = 12.5f;
    const TLoadCase cases[] = {
        {"single pillar", 0, 100, {{-50, sv}, {0, sv}, {42, sv}}},
        {"20 m pillar: u = x + 15",
         20,
         100,
         {{20, sv},
          {21, sv},
          {24, 1.5f * sv},
          {27, 2 * sv},
          {29, sv},
          {30, 0},
          {35, 0},
          {37, 2 * sv},
          {40, 1.5f * sv}}},
        {"at the face: no goaf load",
         0,
         0,
         {{45, 2 * sv}, {48, 3 * sv}, {49, 2 * sv}, {50, sv}, {51, 0}, {100, 0}, {350, 0}}},
        {"5 m ahead: E = 4 sigma_v, peaks capped",
         0,
         -5,
         {{43, sv + 7 * sv / 6}, {48, 4 * sv}, {53, 0}, {58, 4 * sv}, {70, 4 * sv}, {350, 4 * sv}}},
        {"10 m ahead: E falls from 4 to 2 sigma_v", 0, -10, {{100, 4 * sv - 5 * 2 * sv / 15}}},
        {"30 m ahead", 0, -30, {{100, 2 * sv - 10 * sv / 30}}},
        {"60 m ahead: E = sigma_v", 0, -60, {{48, 2 * sv}, {57, 1.5f * sv}, {60, 2 * sv - sv / 3}, {70, sv}}},
    };
    for (const TLoadCase& c : cases) {
        TFloorProject p;
        p.Data.LongwallData->PillarWidth = c.pillar;
        TFloorModel model(&p.Data, &p.Conversion, 1);
        // The sonic velocity step is left out on purpose: the load profile does not need its rows.
        model.Initialise(c.distance);
        model.CalculateLoad();
        // The profile's first entry belongs to x = -50, so x = 42 is read at index 92.
        for (const auto& [x, load] : c.loads)
            EXPECT_NEAR(model.LoadProfile[x + 50], load, 1e-4) << c.name << ", x = " << x;
    }
}

TEST(FloorModel, GoafLoadRisesBehindTheFace) {
    TFloorProject p;
    TFloorModel model(&p.Data, &p.Conversion, 1);
    model.Initialise(100);
    model.CalculateLoad();
    const float G = model.GetGoafLoad();
    EXPECT_NEAR(G, 6400.0 / 500 / 3.8, 1e-5);
    EXPECT_NEAR(model.LoadProfile[60 + 50], 0.5f * G, 1e-5); // (60 - 50) x G x 0.05
    // The ramp of 0.05 per metre from x = 50 is complete at x = 70. Both points from here on lie
    // on the plateau and must equal G exactly, not just nearly.
    EXPECT_EQ(model.LoadProfile[80 + 50], G);
    EXPECT_EQ(model.LoadProfile[350 + 50], G);
}

TEST(FloorModel, StoredLoadRowsCoverTheColumns) {
    TFloorProject p;
    TFloorModel model(&p.Data, &p.Conversion, 1);
    RunFloor(model, 0);
    const auto& rows = p.Data.CalculatedLoadData->Items;
    ASSERT_EQ(rows.size(), 153u); // x = 0 ... 152: (200 + 5) x 0.5 + 50 = 152.5
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].x, static_cast<float>(k));
        EXPECT_EQ(rows[k].Load, model.LoadProfile[k + 50]);
        // At distance 0 the goaf carries nothing yet, so past the rib edge at x = 50 the load is
        // exactly 0, not merely small.
        if (rows[k].x > 50) {
            EXPECT_EQ(rows[k].Load, 0);
        }
    }
    const auto& cells = p.Data.CalculatedStressData->Items;
    // Cells are stored row by row, 153 to a metre of depth, so index 153 is the first cell of z =
    // 504. Their x starts at -55, unlike the load rows, which start at 0.
    ASSERT_EQ(cells.size(), 150u * 153u);
    EXPECT_EQ(cells.front().x, -55);
    EXPECT_EQ(cells.front().z, 503);
    EXPECT_EQ(cells[152].x, 97);
    EXPECT_EQ(cells[153].z, 504);
    EXPECT_EQ(cells.back().z, 652);
}

// A strong roof counts as u = 50 MPa and a weak one as 30, which with V = 10 gives the 500 and 300
// below. In the lithology case the two roof bands average (2000 + 4000) / 2 = 3000 m/s and 0.03 x
// 3000 = 90; the log's own UCS column is 0 and cannot be the source. An average UCS of 5 would
// give 6400 / 50 / 3.8 = 33.7, hence the cap.
TEST(FloorModel, GoafLoadByRoofStrength) {
    // k = 100, W = 200, V = 10: G = (6400 / (u x 10)) / 3.8, capped at sigma_v = 12.5.
    const struct {
        const char* name;
        int roofData;
        int ucs;
        bool formula;
        int distance;
        double expected;
    } cases[] = {
        {"strong roof", 0, 0, false, 100, 6400.0 / 500 / 3.8},
        {"weak roof", 1, 0, false, 100, 6400.0 / 300 / 3.8},
        {"average UCS", 2, 20, false, 100, 6400.0 / 200 / 3.8},
        {"weak average UCS: capped", 2, 5, false, 100, 12.5},
        {"roof lithology: 3000 m/s -> 90 MPa", 3, 0, true, 100, 6400.0 / 900 / 3.8},
        {"roof lithology without a formula: 50 MPa", 3, 0, false, 100, 6400.0 / 500 / 3.8},
        {"at the face", 0, 0, false, 0, 0},
        {"far behind: approaches 0.32 W / (0.03 u V)", 0, 0, false, 1000000, 64.0 / 15},
    };
    for (const auto& c : cases) {
        TFloorProject p;
        p.Log({{380, 440, 2000, 0}, {440, 500, 4000, 0}, {500, 503, 1800, 0}, {503, 653, 3000, 0}});
        p.Data.FloorData->RoofData = static_cast<std::uint8_t>(c.roofData);
        p.Data.FloorData->UCS = c.ucs;
        if (c.formula) AddTerm(p.Conversion, 0.03f, 1);
        TFloorModel model(&p.Data, &p.Conversion, 1);
        model.Initialise(c.distance);
        // The tolerance is relative because the far-behind value is a limit that is only
        // approached; the added 1e-6 keeps a usable margin where the expected load is 0.
        EXPECT_NEAR(model.GetGoafLoad(), c.expected, 2e-4 * c.expected + 1e-6) << c.name;
        if (c.roofData == 3) {
            EXPECT_EQ(model.RoofUCS, c.formula ? 90 : 50) << c.name;
        }
    }
}

// The log begins at 502.5, below the seam roof at 500, so there is no roof metre to average. The
// data check still passes, as the floor model needs only the log below the seam base. The result
// must be the strong roof's 50 even though a conversion formula is present.
TEST(FloorModel, RoofUCSWithoutAWholeRoofMetreIsTheStrongRoof) {
    TTestProject p(500, 3);
    p.Log({{502.5f, 503, 1800, 15}, {503, 653, 3000, 40}});
    AddTerm(p.Conversion, 0.03f, 1);
    p.Data.FloorData->RoofData = 3;
    TFloorModel model(&p.Data, &p.Conversion, 1);
    ASSERT_EQ(model.CheckData(), 0);
    model.Initialise(100);
    EXPECT_EQ(model.RoofUCS, 50);
}

TEST(FloorModel, UnknownRoofStrengthChoiceIsAnError) {
    TFloorProject p;
    p.Data.FloorData->RoofData = 4;
    TFloorModel model(&p.Data, &p.Conversion, 1);
    model.Initialise(100);
    model.CalculateSonicVelocity();
    // The bad choice surfaces here and not in the two steps before, and it must do so before any
    // load row is stored.
    EXPECT_THROW(model.CalculateLoad(), EModelError);
    EXPECT_TRUE(p.Data.CalculatedLoadData->Items.empty());
    // Ahead of the face the goaf load is not needed.
    model.Initialise(-10);
    EXPECT_NO_THROW(model.CalculateLoad());
}

// The optional last fields fall back to a 200 m panel and a floor log down to 653. The fourth case
// ends the log at 573, only 70 m below the seam base; CheckData would answer -1 to that, but the
// calculation itself has to cope with it.
TEST(FloorModel, CellsAreThoseOfThePlainArithmetic) {
    const struct {
        float ratio;
        int direction;
        int distance;
        float pillar;
        float width = 200;
        float bottom = 653; // of the floor log
    } cases[] = {
        {0, 0, 150, 0}, {1.5f, 60, 150, 25}, {2, 10, -20, 0}, {0, 0, 150, 0, 350, 573}, {0, 0, 150, 0, 20}};
    for (const auto& c : cases) {
        TFloorProject p;
        p.Log(BandedLog(380, 500, 503, c.bottom));
        // 350 m: the widest panel, whose last block is partial; 20 m: a single block of columns
        p.Data.LongwallData->LWWidth = c.width;
        p.Seam(560, 562, true);
        p.Data.FloorData->StressRatio = c.ratio;
        p.Data.FloorData->Direction = c.direction;
        p.Data.LongwallData->PillarWidth = c.pillar;
        TFloorModel model(&p.Data, &p.Conversion, 4);
        RunFloor(model, c.distance);
        EXPECT_TRUE(SameCells(p.Data.CalculatedStressData->Items, PlainCells(model, p.Data)))
            << "ratio " << c.ratio << ", direction " << c.direction << ", width " << c.width;
    }
}

// Each form of the column sums, forced, against the plain arithmetic.
class FloorKernel : public testing::TestWithParam<TFloorModel::TKernel> {
protected:
    // The kernel and the default thread count belong to the whole program, not to one model.
    // Resetting them here also covers a test that stopped at an ASSERT or was skipped; otherwise
    // later tests would run with the forced form.
    void TearDown() override {
        EXPECT_TRUE(TFloorModel::SetKernel(TFloorModel::TKernel::Best));
        ostrel::SetDefaultThreads(0);
    }
};

TEST_P(FloorKernel, ResultsDoNotDependOnTheThreadCountNorOnTheSumsForm) {
    if (!TFloorModel::SetKernel(GetParam()))
        GTEST_SKIP() << "this processor lacks the instructions of the form forced here";
    // Without this check all three instances could pass while running the same form of the sums.
    ASSERT_EQ(TFloorModel::KernelInUse(), GetParam());
    TFloorProject p;
    p.Data.FloorData->StressRatio = 1.2f;
    p.Data.FloorData->Direction = 45;
    p.Data.LongwallData->PillarWidth = 25;
    TFloorModel model(&p.Data, &p.Conversion, 1);
    RunFloor(model, 120);
    const auto plain = PlainCells(model, p.Data);
    ASSERT_TRUE(SameCells(p.Data.CalculatedStressData->Items, plain));
    // Counts such as 7, 16 and 64 divide neither the 150 rows nor the 153 columns evenly, so
    // unequal shares of work are covered too. The expected cells are made once, and each run must
    // match them bit for bit in value.
    for (int threads : {1, 2, 7, 16, 64}) {
        model.SetThreadCount(threads);
        RunFloor(model, 120, false);
        EXPECT_TRUE(SameCells(p.Data.CalculatedStressData->Items, plain)) << threads << " threads";
    }
    // The program-wide default drives a model that does not choose.
    for (int threads : {1, 7}) {
        ostrel::SetDefaultThreads(threads);
        // A count of 0 means that the model follows the program-wide default, which ThreadCount
        // then reports.
        model.SetThreadCount(0);
        EXPECT_EQ(model.ThreadCount(), threads);
        RunFloor(model, 120, false);
        EXPECT_TRUE(SameCells(p.Data.CalculatedStressData->Items, plain)) << "default of " << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Forced, FloorKernel,
                         testing::Values(TFloorModel::TKernel::Avx512, TFloorModel::TKernel::Avx2,
                                         TFloorModel::TKernel::Plain),
                         [](const testing::TestParamInfo<TFloorModel::TKernel>& kernel) {
                             // The returned text becomes the last part of the test's name, in
                             // place of an index. Names must be unique within the suite, so
                             // another form in the list needs its own case, or it would also be
                             // called Plain.
                             switch (kernel.param) {
                             case TFloorModel::TKernel::Avx512:
                                 return "Avx512";
                             case TFloorModel::TKernel::Avx2:
                                 return "Avx2";
                             default:
                                 return "Plain";
                             }
                         });

TEST(FloorModel, DirectionBelow30ActsAs30AndNeedsAStressRatio) {
    auto cells = [](float ratio, int direction) {
        TFloorProject p;
        p.Data.FloorData->StressRatio = ratio;
        p.Data.FloorData->Direction = direction;
        TFloorModel model(&p.Data, &p.Conversion, 0);
        RunFloor(model, 150);
        // Returned by value: the project and its cells are gone when the lambda ends.
        return p.Data.CalculatedStressData->Items;
    };
    EXPECT_TRUE(SameCells(cells(1.5f, 0), cells(1.5f, 30)));
    EXPECT_FALSE(SameCells(cells(1.5f, 90), cells(1.5f, 30)));
    EXPECT_TRUE(SameCells(cells(0, 0), cells(0, 90)));
    EXPECT_FALSE(SameCells(cells(0, 90), cells(1.5f, 90)));
}

TEST(FloorModel, GoafIsRelievedAndGasFlagIsStrict) {
    TFloorProject p;
    TFloorModel model(&p.Data, &p.Conversion, 0);
    RunFloor(model, 300);
    // Valid for x from -55 to 97; a larger x would silently read the next row. The cell is
    // returned as a copy, so a value taken from it outlives the reruns below.
    auto cell = [&](int x, int row) { return p.Data.CalculatedStressData->Items[row * 153 + (x + 55)]; };
    // Under the solid rib the floor carries the abutment; under the goaf it is relieved.
    EXPECT_GT(cell(-10, 0).Stress, 2 * cell(90, 0).Stress);

    // A cell whose stress equals the reservoir pressure is not a gas cell; just above it, it is.
    const float S = cell(90, 5).Stress;
    p.Data.FloorData->GasReleaseZone = S;
    RunFloor(model, 300, false);
    EXPECT_FALSE(cell(90, 5).Gas);
    // One float step above S is the smallest pressure that must turn the flag on. This works only
    // because the rerun gives exactly the same stress again.
    p.Data.FloorData->GasReleaseZone = std::nextafter(S, 1e9f);
    RunFloor(model, 300, false);
    EXPECT_TRUE(cell(90, 5).Gas);
}

TEST(FloorModel, AnimationKeepsTheProfileAndTheOtherFamily) {
    TFloorProject p;
    // Four placeholder rows stand for results of another model; the floor runs must neither clear
    // nor resize them.
    p.Data.CalculatedFractureData->Items.resize(4);
    TFloorModel fresh(&p.Data, &p.Conversion, 2);
    RunFloor(fresh, 40);
    // A copy is needed, since the second model writes its results into the same project.
    const auto expected = p.Data.CalculatedStressData->Items;
    const auto expectedLoad = p.Data.CalculatedLoadData->Items.size();

    TFloorModel model(&p.Data, &p.Conversion, 2);
    // Only this run builds the sonic velocity rows. The later distances reuse them, and the last
    // one, 40, must match a model that went there directly, so nothing of the earlier distances
    // may linger.
    RunFloor(model, -50);
    for (int d : {-10, 10, 40})
        RunFloor(model, d, false);
    EXPECT_TRUE(SameCells(p.Data.CalculatedStressData->Items, expected));
    EXPECT_EQ(p.Data.CalculatedLoadData->Items.size(), expectedLoad);
    EXPECT_EQ(p.Data.CalculatedFractureData->Items.size(), 4u);
    EXPECT_EQ(p.Data.CalculationSetData->ModelOption, 1);
}

TEST(FloorModel, UndefinedInputsAreErrorsNotResults) {
    {
        // A floor log without any sonic velocity: the mean is 0 and every stress would be 0/0.
        TTestProject p(500, 3);
        p.Log({{380, 500, 3000, 40}, {500, 503, 1800, 15}, {503, 653, 0, 0}});
        TFloorModel model(&p.Data, &p.Conversion, 1);
        // The data check looks at depths only and accepts this log, so the calculation has to
        // catch the missing velocities itself.
        ASSERT_EQ(model.CheckData(), 0);
        model.Initialise(100);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        EXPECT_THROW(model.Calculate(), EModelError);
        EXPECT_TRUE(p.Data.CalculatedStressData->Items.empty());
    }
    {
        // Wider than the load profile.
        TFloorProject p;
        // One metre more than the 350 m panel that the plain-arithmetic test still calculates.
        p.Data.LongwallData->LWWidth = 351;
        TFloorModel model(&p.Data, &p.Conversion, 1);
        model.Initialise(100);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        EXPECT_THROW(model.Calculate(), EModelError);
    }
    {
        // At the face with no retreat rate the goaf load is 0/0.
        TFloorProject p;
        p.Data.LongwallData->LWRatio = 0;
        TFloorModel model(&p.Data, &p.Conversion, 1);
        model.Initialise(0);
        EXPECT_THROW(model.CalculateLoad(), EModelError);
    }
}

} // namespace ostrel
