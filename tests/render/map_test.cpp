// Pixels of the result maps of computed demo sections: cell colours around the class boundaries, the
// mirror half, block cells, curve lines, shear and gas quarters, coal seams, the plan and readouts.

#include "section_fixture.h"

#include "drawables/drawable_grid.h"
#include "drawables/drawable_user_frame.h"
#include "model/worker_threads.h"
#include "render/map_painting.h"
#include "render/result_colours.h"
#include "render/section_frame.h"
#include "render/static_headings.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ostrel {

using namespace test;

namespace {

// Demo: seam at 350 m, 3 m thick, panel 250 m wide with 30 m pillars, log from 180 m to 540 m. At 100 %
// a cell is 4 x 4 pixels and the map starts 55 m (220 pixels) left of the panel edge. The cells chosen
// lie clear of the grid's marks, the legend and the coal seams.
constexpr int kCellX = 20;    // metres from the panel edge
constexpr int kRoofRow = 150; // metres below the roof map's top edge (330 m deep)
constexpr int kFloorRow = 61; // metres below the seam floor (414 m deep)

// The legend covers the map's rows from 15 to 106 (its own curve-fit swatch included).
constexpr int kBelowLegend = 110;

constexpr TColor kNone = 0xFFFFFF, kLow = 0x808080, kMedium = 0x00FFFF, kHigh = 0xFF0000, kFull = 0x0000FF;
constexpr TColor kCurveFit = 0x123456, kSeam = 0x224466, kShear = 0x00FFFF, kGas = 0x000000;

void SetColours(TOptionsData& o) {
    o.NoRelaxationColour = kNone;
    o.LowRelaxationColour = kLow;
    o.MediumRelaxationColour = kMedium;
    o.HighRelaxationColour = kHigh;
    o.FullRelaxationColour = kFull;
    o.CurveFitColour = kCurveFit;
    o.CoalSeamColour = kSeam;
    o.CoalSeamPattern = 0;
    o.MinedCoalSeamPattern = 3;
    o.CoalSeamAlignment = 0;
    o.ShearColour = kShear;
    o.GasColour = kGas;
    const TColor stress[10] = {0xFFFFFF, 0x808080, 0xFF0000, 0x800080, 0x0000FF,
                               0x008000, 0x000080, 0xFF00FF, 0x800000, 0x00FF00};
    o.Stress0Colour = stress[0], o.Stress5Colour = stress[1], o.Stress10Colour = stress[2];
    o.Stress15Colour = stress[3], o.Stress20Colour = stress[4], o.Stress25Colour = stress[5];
    o.Stress30Colour = stress[6], o.Stress35Colour = stress[7], o.Stress40Colour = stress[8];
    o.Stress45Colour = stress[9];
}

struct TColourCase {
    float Value;
    bool HighResolution;
    TColor Expected;
};

class RoofMap : public testing::Test {
protected:
    explicit RoofMap(EModel model = EModel::RoofLarge) : S(model) {
        SetColours(S.Options());
        const int half = RoundHalfAway(S.Data().LongwallData->LWWidth * 0.5f);
        W = S.Statics->Map->GetDeviceExtent().X;
        H = S.Statics->Map->GetDeviceExtent().Y;
        Cell = &S.Data().CalculatedFractureData->Items.at(static_cast<std::size_t>(kRoofRow * half + kCellX));
        MirrorX = W - (kCellX + 56) * 4 + 2;
    }
    TSection S;
    int W = 0, H = 0;
    TCalculatedFractureDataItem* Cell = nullptr;
    // The cell's centre and its mirror's, in map pixels.
    const int X = (kCellX + 55) * 4 + 2, Y = kRoofRow * 4 + 2;
    int MirrorX = 0;
};

TEST_F(RoofMap, CellColoursOnAndAroundTheClassBoundaries) {
    ASSERT_EQ(Cell->x, kCellX);
    ASSERT_EQ(Cell->z, 180 + kRoofRow);
    Cell->Block = false;
    const TColourCase cases[] = {
        {-5, false, kNone},
        {9.99f, false, kNone},
        {10, false, kLow},
        {29.99f, false, kLow},
        {30, false, kMedium},
        {59.99f, false, kMedium},
        {60, false, kHigh},
        {89.99f, false, kHigh},
        {90, false, kFull},
        {120, false, kFull},
        // Blended: the midpoint of the neighbours at a range's ends, the class colour in its middle.
        {0, true, kNone},
        {5, true, kNone},
        {10, true, 0xBFBFBF},
        {15, true, 0x9F9F9F},
        {20, true, kLow},
        {30, true, 0x40BFBF},
        {45, true, kMedium},
        {75, true, kHigh},
        {95, true, kFull},
        {100, true, kFull},
    };
    for (const TColourCase& c : cases) {
        Cell->Fracture = c.Value;
        S.Options().HighResolutionColours = c.HighResolution;
        S.Repaint();
        EXPECT_EQ(S.At(S.Statics->Map, X, Y), c.Expected) << c.Value << (c.HighResolution ? " blended" : "");
        EXPECT_EQ(S.At(S.Statics->Map, MirrorX, Y), c.Expected) << c.Value << " mirror";
        // The whole 4 x 4 cell, and not its neighbour.
        EXPECT_EQ(S.At(S.Statics->Map, X - 1, Y - 1), c.Expected);
        EXPECT_EQ(S.At(S.Statics->Map, X + 1, Y + 1), c.Expected);
    }
}

TEST_F(RoofMap, BlockCellsTakeTheCurveFitColour) {
    Cell->Fracture = 95;
    Cell->Block = true;
    S.Repaint();
    EXPECT_EQ(S.At(S.Statics->Map, X, Y), kCurveFit);
    EXPECT_EQ(S.At(S.Statics->Map, MirrorX, Y), kCurveFit);
    Cell->Block = false;
    S.Repaint();
    EXPECT_EQ(S.At(S.Statics->Map, X, Y), kFull);
}

class MediumRoofMap : public RoofMap {
protected:
    MediumRoofMap() : RoofMap(EModel::RoofMedium) {}
};

TEST_F(MediumRoofMap, SmoothedBoundaryIsDrawnAsTwoMirroredCurves) {
    S.Repaint();
    const int half = RoundHalfAway(S.Data().LongwallData->LWWidth * 0.5f);
    int rowsWithCurve = 0;
    // Each row's line ends at the row's top edge, at the smoothed boundary of that row.
    for (int row = 1; row < S.Data().CalculationSetData->Resolution; ++row) {
        const TCalculatedFractureDataItem& cell =
            S.Data().CalculatedFractureData->Items.at(static_cast<std::size_t>(row * half));
        const int x = RoundHalfAway((cell.Smooth + 55) * 4.0f);
        const int y = row * 4 - 1;
        // Rows where the legend, a grid mark or a coal seam lies over the line do not show it.
        const bool nearGridRow = (y + 3) % 40 <= 6;
        const bool inSeam =
            (y >= H - 80 * 4 - 2 && y < H - 78 * 4) || (y >= H - 60 * 4 - 2 && y < H - 57 * 4);
        if (x >= W / 2 - 4 || y < kBelowLegend || nearGridRow || inSeam) continue;
        EXPECT_GT(S.CountInRow(S.Statics->Map, y, x - 5, x + 6, kCurveFit), 0) << row;
        EXPECT_GT(S.CountInRow(S.Statics->Map, y, W - x - 5, W - x + 6, kCurveFit), 0) << row;
        ++rowsWithCurve;
    }
    EXPECT_GT(rowsWithCurve, 10);
}

TEST_F(RoofMap, LargeModelDrawsNoCurveLines) {
    for (TCalculatedFractureDataItem& cell : S.Data().CalculatedFractureData->Items)
        cell.Block = false;
    S.Repaint();
    int curve = 0;
    for (int y = kBelowLegend; y < H; ++y)
        curve += S.CountInRow(S.Statics->Map, y, 0, W, kCurveFit);
    EXPECT_EQ(curve, 0);
}

TEST_F(RoofMap, MinedAndUnminedSeamPatterns) {
    S.Repaint();
    const int x = W - 10; // beyond the cells and the labels
    // Top Seam, 270-271.5 m, unmined: solid.
    EXPECT_EQ(S.At(S.Statics->Map, x, H - 80 * 4 + 3), kSeam);
    EXPECT_EQ(S.CountInRow(S.Statics->Map, H - 80 * 4 + 3, x - 16, x, kSeam), 16);
    // Upper Main, 290-292 m, mined: vertical hatch.
    const int hatched = S.CountInRow(S.Statics->Map, H - 60 * 4 + 5, x - 16, x, kSeam);
    EXPECT_GT(hatched, 0);
    EXPECT_LT(hatched, 16);
}

TEST_F(RoofMap, ThinSeamIsStillTwoPixelsHigh) {
    S.Data().SeamData->Items.at(0).DepthTo = 270.1f;
    S.Repaint();
    const int x = W - 10;
    const int y1 = H - 80 * 4;
    EXPECT_NE(S.At(S.Statics->Map, x, y1 - 1), kSeam);
    EXPECT_EQ(S.At(S.Statics->Map, x, y1), kSeam);
    EXPECT_EQ(S.At(S.Statics->Map, x, y1 + 1), kSeam);
    EXPECT_NE(S.At(S.Statics->Map, x, y1 + 2), kSeam);
}

TEST_F(RoofMap, LabelsOfCloseSeamsStepSideways) {
    std::vector<TSeamDataItem>& seams = S.Data().SeamData->Items;
    seams.clear();
    for (const auto& [from, name] : {std::pair{300.0f, "North"}, std::pair{301.0f, "South"}}) {
        TSeamDataItem seam;
        seam.DepthFrom = from;
        seam.DepthTo = from + 0.5f;
        seam.SeamName = QString::fromLatin1(name);
        seams.push_back(seam);
    }
    S.Repaint();
    gfx::TCanvas measure;
    measure.Font = S.Statics->Map->GetFont();
    const int first = measure.TextWidth(QStringLiteral("North"));
    const int second = measure.TextWidth(QStringLiteral("South"));
    ASSERT_GT(measure.TextHeight(QStringLiteral("North")), 4); // the labels would overlap
    const int xa = 10 * 4;
    const int firstRow = H - 50 * 4 + 1, secondRow = H - 49 * 4 + 1;
    // The first seam's gap holds its label; the second's is wider by the first label's width.
    EXPECT_EQ(S.At(S.Statics->Map, xa + first + 1, firstRow), kSeam);
    EXPECT_EQ(S.CountInRow(S.Statics->Map, secondRow, xa + second, xa + first + second, kSeam), 0);
    EXPECT_EQ(S.At(S.Statics->Map, xa + first + second + 1, secondRow), kSeam);
    EXPECT_EQ(S.At(S.Statics->Map, xa - 2, secondRow), kSeam);

    // Seams far apart keep their labels at the same place.
    seams.at(1).DepthFrom = 320;
    seams.at(1).DepthTo = 320.5f;
    S.Repaint();
    EXPECT_EQ(S.At(S.Statics->Map, xa + second + 1, H - 30 * 4 + 1), kSeam);
}

TEST_F(RoofMap, PlanShowsHeadingsAndThoseBeyondThePillars) {
    S.Manager.SetView(vwHorizontal);
    auto blackNear = [this](int x) { return S.CountInRow(S.Statics->Map, 100, x - 2, x + 3, clBlack) > 0; };
    S.Repaint();
    EXPECT_TRUE(blackNear(200));     // panel heading, 50 m from the map's edge
    EXPECT_TRUE(blackNear(W - 200)); // and its mirror
    EXPECT_TRUE(blackNear(81));      // 30 m pillar: the neighbouring heading at 20 m
    EXPECT_TRUE(blackNear(W - 81));
    EXPECT_EQ(S.At(S.Statics->Map, 0, 100), clBlack); // frame

    S.Data().LongwallData->PillarWidth = 0;
    S.Repaint();
    EXPECT_TRUE(blackNear(200));
    EXPECT_FALSE(blackNear(81));
    EXPECT_FALSE(blackNear(W - 81));
}

TEST_F(RoofMap, ReadoutOverAKnownCell) {
    Cell->Fracture = 42.4f;
    const TPoint o = S.Statics->Map->GetDeviceOrigin();
    EXPECT_EQ(S.StatusAt(o.X + X, o.Y + Y).toStdString(),
              std::string("Relaxation: 42%, X: 20, depth: 330, 20 m above the seam"));
    // The mirrored half reads the same cell; X counts from the left panel edge.
    EXPECT_EQ(S.StatusAt(o.X + MirrorX, o.Y + Y).toStdString(),
              std::string("Relaxation: 42%, X: 229, depth: 330, 20 m above the seam"));
    // Outside the panel there is no cell.
    EXPECT_EQ(S.StatusAt(o.X + 10, o.Y + Y).toStdString(),
              std::string("Relaxation: 0%, X: -52, depth: 0, 0 m above the seam"));
    S.Manager.SetView(vwHorizontal);
    const TPoint plan = S.Statics->Map->GetDeviceOrigin();
    EXPECT_EQ(S.StatusAt(plan.X + X, plan.Y + 100), QStringLiteral("X: 20, Y: 25"));
}

TEST_F(RoofMap, ReferencePointIsPanelEdgeAtTheSurface) {
    float x = 0, y = 0;
    S.Statics->Map->GetChildOrigin(x, y);
    float ox = 0, oy = 0;
    S.Statics->Map->GetOrigin(ox, oy);
    EXPECT_FLOAT_EQ(x, ox + 55);
    EXPECT_FLOAT_EQ(y, oy - 180); // the first roof cell lies 180 m deep
    EXPECT_EQ(S.Statics->SectionDescription(),
              QStringLiteral("100(m) behind the face\r\nLarge Longwall Roof Model"));
}

class FloorMap : public testing::Test {
protected:
    FloorMap() : S(EModel::Floor) {
        SetColours(S.Options());
        W = S.Statics->Map->GetDeviceExtent().X;
        const int n = static_cast<int>((S.Data().LongwallData->LWWidth + 5) * 0.5f) + 51;
        Cell =
            &S.Data().CalculatedStressData->Items.at(static_cast<std::size_t>(kFloorRow * n + kCellX + 55));
        Cell->Shear = false;
        Cell->Gas = false;
    }
    TSection S;
    int W = 0;
    TCalculatedStressDataItem* Cell = nullptr;
    const int X = (kCellX + 55) * 4, Y = kFloorRow * 4; // the cell's top-left pixel
};

TEST_F(FloorMap, StressColoursOnAndAroundTheBands) {
    ASSERT_EQ(Cell->x, kCellX);
    ASSERT_EQ(Cell->z, 353 + kFloorRow);
    const TColourCase cases[] = {
        {-3, false, 0xFFFFFF},     {4.99f, false, 0xFFFFFF}, {5, false, 0x808080},   {10, false, 0xFF0000},
        {44.99f, false, 0x800000}, {45, false, 0x00FF00},    {60, false, 0x00FF00},  {-3, true, 0xFFFFFF},
        {2.5f, true, 0xFFFFFF},    {5, true, 0xBFBFBF},      {7.5f, true, 0x808080}, {50, true, 0x00FF00},
    };
    for (const TColourCase& c : cases) {
        Cell->Stress = c.Value;
        S.Options().HighResolutionColours = c.HighResolution;
        S.Repaint();
        EXPECT_EQ(S.At(S.Statics->Map, X + 2, Y + 2), c.Expected) << c.Value;
        EXPECT_EQ(S.At(S.Statics->Map, W - X - 3, Y + 2), c.Expected) << c.Value << " mirror";
    }
}

TEST_F(FloorMap, ShearAndGasQuarters) {
    Cell->Stress = 7; // grey
    Cell->Shear = true;
    S.Repaint();
    const TDrawable* map = S.Statics->Map;
    EXPECT_EQ(S.At(map, X + 3, Y + 3), kShear); // lower right
    EXPECT_EQ(S.At(map, X + 2, Y + 2), kShear);
    EXPECT_EQ(S.At(map, X + 1, Y + 1), 0x808080);   // upper left stays
    EXPECT_EQ(S.At(map, X + 3, Y + 1), 0x808080);   // upper right stays
    EXPECT_EQ(S.At(map, W - X - 4, Y + 3), kShear); // mirror: lower left
    EXPECT_EQ(S.At(map, W - X - 1, Y + 3), 0x808080);

    Cell->Shear = false;
    Cell->Gas = true;
    S.Repaint();
    EXPECT_EQ(S.At(map, X, Y), kGas); // upper left
    EXPECT_EQ(S.At(map, X + 1, Y + 1), kGas);
    EXPECT_EQ(S.At(map, X + 3, Y + 3), 0x808080);
    EXPECT_EQ(S.At(map, W - X - 1, Y), kGas); // mirror: upper right
    EXPECT_EQ(S.At(map, W - X - 4, Y), 0x808080);
}

TEST_F(FloorMap, ReadoutAndReferencePoint) {
    Cell->Stress = 12.34f;
    const TPoint o = S.Statics->Map->GetDeviceOrigin();
    EXPECT_EQ(S.StatusAt(o.X + X + 2, o.Y + Y + 2).toStdString(),
              std::string("Stress: 12.3 MPa, X: 20, depth: 414, 61 m below the seam"));
    float x = 0, y = 0, ox = 0, oy = 0;
    S.Statics->Map->GetChildOrigin(x, y);
    S.Statics->Map->GetOrigin(ox, oy);
    EXPECT_FLOAT_EQ(x, ox + 55);
    EXPECT_FLOAT_EQ(y, oy - 353);
}

// The floor map reads its rows with the stride of its own figure and fills the centre strip from the
// model's last column: both must match what the model writes, whatever the panel width.
TEST(FloorFrame, ReadoutRowsHoldTheColumnsTheModelComputes) {
    for (const float width : {100.0f, 150.5f, 199.9f, 250.0f, 301.25f}) {
        SCOPED_TRACE(width);
        const std::unique_ptr<TProjectSession> session =
            OpenProjectSession(DemoDatabase(), DemoProjectName());
        TAllData& data = *session->AllData;
        data.LongwallData->LWWidth = width;
        TFloorModel model(&data, session->Conversion.get());
        ASSERT_EQ(model.CheckData(), 0);
        model.Initialise(100);
        model.CalculateSonicVelocity();
        model.CalculateLoad();
        model.Calculate();
        const std::vector<TCalculatedStressDataItem>& cells = data.CalculatedStressData->Items;
        std::size_t row = 0;
        while (row < cells.size() && cells[row].z == cells.front().z)
            ++row;
        ASSERT_GT(row, 0u);
        EXPECT_EQ(row, static_cast<std::size_t>(FloorRowColumns(width)));
        EXPECT_EQ(cells.size() % row, 0u);
        EXPECT_EQ(TruncToInt(cells[row - 1].x + kFrameSideMargin), TruncToInt(FloorLastColumn(width)));
    }
}

} // namespace

namespace {

// The map drawn one cell at a time through the canvas, in the stored order, as the cells were first
// specified: the direct pixel writes of the maps must give exactly this picture.
QImage ReferenceRoof(TSection& s, int w, int h, double a, double b) {
    const TAllData& d = s.Data();
    const TOptionsData& o = *d.OptionsData;
    QImage image(w, h, QImage::Format_RGB32);
    gfx::TCanvas c(&image);
    c.Font = s.Statics->Map->GetFont();
    c.Brush.Color = o.NoRelaxationColour;
    c.FillRect({0, 0, w, h});
    const float D = d.WorkingSeamData->SeamDepth;
    const int R = d.CalculationSetData->Resolution;
    const bool medium = d.CalculationSetData->ModelOption == 2;
    auto round = [](double v) { return RoundHalfAway(static_cast<float>(v)); };
    c.Pen.Color = o.CurveFitColour;
    int xL = round(55 * a), xR = xL;
    float p = -1;
    for (const TCalculatedFractureDataItem& cell : d.CalculatedFractureData->Items) {
        const float r = cell.z - (D - R);
        c.Brush.Color = RelaxationColour(o, cell.Fracture);
        if (medium) {
            const int y0 = p == -1 ? TruncToInt(R * b) : round(p * b);
            c.MoveTo(xL, y0);
            xL = round((cell.Smooth + 55) * a);
            if (w / 2 > xL) c.LineTo(xL, round(r * b));
            c.MoveTo(w - xR, y0);
            xR = round((cell.Smooth + 55) * a);
            if (w / 2 > xR) c.LineTo(w - xR, round(r * b));
            p = r;
        } else if (cell.Block) {
            c.Brush.Color = o.CurveFitColour;
        }
        const int top = round(r * b), bottom = round((r + 1) * b);
        c.FillRect({round((cell.x + 55) * a), top, round((cell.x + 56) * a), bottom});
        c.FillRect({round(w - (cell.x + 56) * a), top, round(w - (cell.x + 55) * a), bottom});
    }
    std::vector<TRect> texts;
    DrawCoalSeams(c, d, EMapKind::Roof, w, h, a, b, texts);
    DrawWorkingSeamLabel(c, d, EMapKind::Roof, w, h, a, b, texts);
    c.Flush();
    return image;
}

QImage ReferenceFloor(TSection& s, int w, int h, double a, double b) {
    const TAllData& d = s.Data();
    const TOptionsData& o = *d.OptionsData;
    QImage image(w, h, QImage::Format_RGB32);
    gfx::TCanvas c(&image);
    c.Font = s.Statics->Map->GetFont();
    c.Brush.Color = o.Stress0Colour;
    c.FillRect({0, 0, w, h});
    const int top = TruncToInt(d.WorkingSeamData->SeamDepth + d.WorkingSeamData->SeamThickness);
    auto t = [](double v) { return TruncToInt(v); };
    for (const TCalculatedStressDataItem& cell : d.CalculatedStressData->Items) {
        const int col = TruncToInt(cell.x + 55), r = TruncToInt(cell.z) - top;
        c.Brush.Color = StressColour(o, cell.Stress);
        c.FillRect({t(col * a), t(r * b), t((col + 1) * a), t((r + 1) * b)});
        c.FillRect({t(w - (col + 1) * a), t(r * b), t(w - col * a), t((r + 1) * b)});
        if (cell.Shear) {
            c.Brush.Color = o.ShearColour;
            c.FillRect({t((col + 0.5) * a), t((r + 0.5) * b), t((col + 1) * a), t((r + 1) * b)});
            c.FillRect({t(w - (col + 1) * a), t((r + 0.5) * b), t(w - (col + 0.5) * a), t((r + 1) * b)});
        }
        if (cell.Gas) {
            c.Brush.Color = o.GasColour;
            c.FillRect({t(col * a), t(r * b), t((col + 0.5) * a), t((r + 0.5) * b)});
            c.FillRect({t(w - (col + 0.5) * a), t(r * b), t(w - col * a), t((r + 0.5) * b)});
        }
    }
    // Between the last column and its mirror image at the panel centre: that column's colour.
    const int last = TruncToInt((d.LongwallData->LWWidth + 5) * 0.5 + 50);
    for (const TCalculatedStressDataItem& cell : d.CalculatedStressData->Items) {
        if (TruncToInt(cell.x + 55) != last) continue;
        const int r = TruncToInt(cell.z) - top;
        c.Brush.Color = StressColour(o, cell.Stress);
        c.FillRect({t((last + 1) * a), t(r * b), t(w - (last + 1) * a), t((r + 1) * b)});
    }
    std::vector<TRect> texts;
    DrawCoalSeams(c, d, EMapKind::Floor, w, h, a, b, texts);
    c.Flush();
    return image;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(BothPages, OnePanelHasItsRibsAndCentreAtTheSamePlaces) {
    for (const EModel model : {EModel::Floor, EModel::RoofMedium}) {
        TSection s(model);
        s.Paint();
        const float W = s.Data().LongwallData->LWWidth;
        const TColor seam = s.Options().CoalSeamColour;
        // The right heading spans W to W + 5 m past the left panel edge, 55 m from the map's left edge.
        const int mid = s.Statics->Headings->GetDeviceExtent().Y / 2;
        EXPECT_EQ(s.At(s.Statics->Headings, TruncToInt((55 + W - 2) * 4), mid), seam);
        EXPECT_EQ(s.At(s.Statics->Headings, TruncToInt((55 + W + 2.5) * 4), mid), clWhite);
        EXPECT_EQ(s.At(s.Statics->Headings, TruncToInt((55 + W + 7) * 4), mid), seam);
        EXPECT_EQ(s.Statics->Map->GetDeviceExtent().X, TruncToInt((W + 110) * 4));
    }
    // The floor cells mirror about the panel centre, the strip at the centre included.
    TSection s(EModel::Floor);
    s.Paint();
    const QImage& picture = s.Statics->Map->GetPicture().Image();
    const int w = picture.width();
    for (const int y : {42, 150}) {
        int asymmetric = 0;
        for (int x = 0; x < w / 2; ++x)
            asymmetric += picture.pixel(x, y) != picture.pixel(w - 1 - x, y);
        EXPECT_EQ(asymmetric, 0) << "row " << y;
    }
}

TEST(BothPages, CentreLineStandsOutOnAMapOfItsOwnColour) {
    TSection s(EModel::RoofLarge);
    // Every cell in the centre line's red.
    TOptionsData& o = s.Options();
    o.NoRelaxationColour = o.LowRelaxationColour = o.MediumRelaxationColour = 0x0000FF;
    o.HighRelaxationColour = o.FullRelaxationColour = o.CurveFitColour = 0x0000FF;
    s.Repaint();
    const TDrawable* map = s.Statics->Map;
    const int centre = map->GetDeviceExtent().X / 2, y = 200;
    EXPECT_EQ(s.At(map, centre, y), 0x0000FF);
    // A dark line gets white edges.
    EXPECT_EQ(s.At(map, centre - 2, y), clWhite);
    EXPECT_EQ(s.At(map, centre + 2, y), clWhite);
    EXPECT_EQ(s.At(map, centre - 4, y), 0x0000FF);
}

TEST(FastCells, PictureEqualsTheCellByCellDrawing) {
    struct TCase {
        EModel Model;
        int Zoom;
        bool HighResolution;
    };
    const TCase cases[] = {{EModel::RoofMedium, 100, false}, {EModel::RoofMedium, 75, true},
                           {EModel::RoofMedium, 130, false}, {EModel::RoofLarge, 100, true},
                           {EModel::RoofLarge, 55, false},   {EModel::Floor, 100, true},
                           {EModel::Floor, 85, false}};
    for (const TCase& c : cases) {
        TSection s(c.Model);
        s.Options().HighResolutionColours = c.HighResolution;
        if (c.Zoom != 100) s.Statics->ZoomSections(c.Zoom, false, false);
        s.Repaint();
        const QImage& picture = s.Statics->Map->GetPicture().Image();
        float zx = 0, zy = 0;
        s.Statics->Map->GetScale(zx, zy);
        const double a = 0.04 * zx, b = 0.04 * zy;
        const QImage reference = c.Model == EModel::Floor
                                     ? ReferenceFloor(s, picture.width(), picture.height(), a, b)
                                     : ReferenceRoof(s, picture.width(), picture.height(), a, b);
        EXPECT_EQ(DifferentPixels(picture, reference), 0) << static_cast<int>(c.Model) << " at " << c.Zoom;
    }
}

// The floor map writes rows of cells in increasing columns as runs of one colour and copies them
// down; cells in any other order are drawn one by one. Every order must give the cell-by-cell picture:
// quarters on many cells, rows reversed, columns reversed, a column repeated at the end of a row (the
// row's runs already begun when it is found) and a row's cells spread over two rows.
TEST(FastCells, FloorCellsInAnyOrderGiveTheCellByCellPicture) {
    using TCells = std::vector<TCalculatedStressDataItem>;
    auto rowLength = [](const TCells& cells) {
        std::size_t n = 0;
        while (n < cells.size() && cells[n].z == cells.front().z)
            ++n;
        return n;
    };
    struct TCase {
        const char* Name;
        std::function<void(TCells&, std::size_t)> Change;
    };
    const TCase cases[] = {
        {"as computed", [](TCells&, std::size_t) {}},
        {"quarters",
         [](TCells& cells, std::size_t) {
             for (std::size_t k = 0; k < cells.size(); ++k) {
                 cells[k].Shear = k % 3 == 0;
                 cells[k].Gas = k % 5 < 2;
             }
         }},
        {"rows reversed",
         [](TCells& cells, std::size_t n) {
             for (std::size_t k = 0; k + n <= cells.size() / 2; k += n)
                 std::swap_ranges(cells.begin() + k, cells.begin() + k + n, cells.end() - k - n);
         }},
        {"columns reversed",
         [](TCells& cells, std::size_t n) {
             for (std::size_t k = 0; k + n <= cells.size(); k += n)
                 std::reverse(cells.begin() + k, cells.begin() + k + n);
         }},
        {"column repeated",
         [](TCells& cells, std::size_t n) {
             for (std::size_t k = 0; k + n <= cells.size(); k += 3 * n) {
                 // The repeat, drawn later, hides the first one's quarters.
                 cells[k + 2].Shear = cells[k + 2].Gas = true;
                 cells[k + n - 1] = cells[k + 2];
                 cells[k + n - 1].Stress += 7;
                 cells[k + n - 1].Shear = cells[k + n - 1].Gas = false;
             }
         }},
        {"row spread",
         [](TCells& cells, std::size_t n) {
             for (std::size_t k = 0; k + 2 * n <= cells.size(); k += 4 * n)
                 for (std::size_t i = n / 2; i < n; ++i)
                     std::swap(cells[k + i], cells[k + n + i]);
         }},
    };
    for (const TCase& c : cases) {
        TSection s(EModel::Floor);
        s.Options().HighResolutionColours = true;
        TCells& cells = s.Data().CalculatedStressData->Items;
        c.Change(cells, rowLength(cells));
        s.Repaint();
        const QImage& picture = s.Statics->Map->GetPicture().Image();
        float zx = 0, zy = 0;
        s.Statics->Map->GetScale(zx, zy);
        const QImage reference = ReferenceFloor(s, picture.width(), picture.height(), 0.04 * zx, 0.04 * zy);
        EXPECT_EQ(DifferentPixels(picture, reference), 0) << c.Name;
    }
}

} // namespace

namespace {

// Drawn directly (a screen of a finer pixel ratio, a scaled picture) the map keeps its cells from one
// paint to the next: kept cells give the picture of cells drawn anew, and a zoom or the next section
// of an animation draws them again.
TEST(FastCells, CellsKeptForDirectDrawingFollowZoomAndSection) {
    auto paint = [](TSection& s) {
        return PaintSectionPicture(s.Manager, s.Statics->PaintAreas().Vertical, 2);
    };
    auto map = [](TSection& s, const QImage& page) {
        const TPoint o = s.Statics->Map->GetDeviceOrigin(), e = s.Statics->Map->GetDeviceExtent();
        return page.copy(2 * o.X, 2 * o.Y, 2 * e.X, 2 * e.Y);
    };
    for (const EModel model : {EModel::Floor, EModel::RoofMedium}) {
        TSection s(model);
        const QImage first = paint(s);
        EXPECT_TRUE(paint(s) == first) << static_cast<int>(model);

        s.Step(150);
        TSection at150(model, 150);
        EXPECT_TRUE(map(s, paint(s)) == map(at150, paint(at150))) << static_cast<int>(model) << " stepped";

        for (TSection* z : {&s, &at150})
            z->Statics->ZoomSections(80, false, false);
        EXPECT_TRUE(map(s, paint(s)) == map(at150, paint(at150))) << static_cast<int>(model) << " zoomed";
    }
}

// On a screen of pixel ratio 2 the kept cells go in with each pixel doubled, as the picture drawn twice
// as large without smoothing: every pixel of the map off its seams and texts shows its cell.
TEST(FastCells, CellsOnAScreenOfPixelRatioTwoAreThePictureDoubled) {
    for (const EModel model : {EModel::Floor, EModel::RoofMedium}) {
        TSection s(model);
        for (TDrawableGrid* grid : {s.Statics->VerticalGrid, s.Statics->HorizontalGrid})
            grid->SetVisible(false);
        const gfx::TSize size = s.Statics->PaintAreas().Vertical;
        QImage screen(size.cx * 2, size.cy * 2, QImage::Format_RGB32);
        screen.setDevicePixelRatio(2);
        gfx::TCanvas canvas(&screen);
        s.Manager.SetCanvas(&canvas);
        s.Manager.PaintAll(true);
        s.Manager.PaintAll(true); // the second from the kept cells
        canvas.Flush();
        s.Manager.SetCanvas(nullptr);

        auto* map = static_cast<TDrawableUserFrame*>(s.Statics->Map);
        const QImage& cells = map->GetPicture().Image();
        std::vector<TRect> skipped = map->TextAreas;
        skipped.insert(skipped.end(), map->LineAreas.begin(), map->LineAreas.end());
        const TPoint o = map->GetDeviceOrigin();
        int different = 0, compared = 0;
        for (int y = 0; y < cells.height(); ++y)
            for (int x = 0; x < cells.width(); ++x) {
                bool off = false;
                for (const TRect& r : skipped)
                    off = off || (x >= r.Left - 1 && x <= r.Right && y >= r.Top - 1 && y <= r.Bottom);
                if (off) continue;
                ++compared;
                for (int k = 0; k < 4; ++k)
                    different +=
                        screen.pixel(2 * (o.X + x) + k % 2, 2 * (o.Y + y) + k / 2) != cells.pixel(x, y);
            }
        EXPECT_GT(compared, cells.width() * cells.height() / 2);
        EXPECT_EQ(different, 0) << static_cast<int>(model);
    }
}

// The bands of a map are written on the worker threads: the picture must not depend on how many.
TEST(FastCells, PictureDoesNotDependOnTheThreadCount) {
    for (const EModel model : {EModel::Floor, EModel::RoofMedium, EModel::RoofLarge}) {
        TSection s(model);
        std::size_t rows = 1;
        if (model == EModel::Floor) {
            const auto& cells = s.Data().CalculatedStressData->Items;
            for (std::size_t k = 1; k < cells.size(); ++k)
                rows += cells[k].z != cells[k - 1].z;
        } else {
            const auto& cells = s.Data().CalculatedFractureData->Items;
            for (std::size_t k = 1; k < cells.size(); ++k)
                rows += cells[k].z != cells[k - 1].z;
        }
        ASSERT_GT(rows, 32u) << "too few rows of cells to use several threads";
        for (const int threads : {1, 2, 7, 16}) {
            SetDefaultThreads(threads);
            s.Repaint();
            const QImage& picture = s.Statics->Map->GetPicture().Image();
            float zx = 0, zy = 0;
            s.Statics->Map->GetScale(zx, zy);
            const double a = 0.04 * zx, b = 0.04 * zy;
            const QImage reference = model == EModel::Floor
                                         ? ReferenceFloor(s, picture.width(), picture.height(), a, b)
                                         : ReferenceRoof(s, picture.width(), picture.height(), a, b);
            EXPECT_EQ(DifferentPixels(picture, reference), 0)
                << static_cast<int>(model) << " on " << threads << " threads";
        }
        SetDefaultThreads(0);
    }
}

} // namespace

} // namespace ostrel
