// Sizes of the static drawables, their arrangement on the two pages, zoom, paint areas and units.

#include "section_fixture.h"

#include "drawables/drawable_grid.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_user_frame.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_sonic_velocity.h"
#include "render/view_geometry.h"

#include <cstring>

namespace ostrel {

using namespace test;
using gfx::TSize;

namespace {

// Title 55 pixels, legend row 4 + 91 + 4.
constexpr int kBelowLegend = 55 + 4 + 91 + 4;
constexpr int kScale = TStaticSonicVelocity::kScaleHeight;
// The sonic-velocity plot's width at the left edge: 30 m at 4 pixels per metre, room for its scale.
constexpr int kPlot = 120;

TPoint O(const TDrawable* d) {
    return d->GetDeviceOrigin();
}
TPoint E(const TDrawable* d) {
    return d->GetDeviceExtent();
}

class Arrangement : public testing::Test {
protected:
    void Arrange(int modelOption) {
        Project = std::make_unique<THandProject>(modelOption);
        Manager.SetView(vwVertical);
        Statics = std::make_unique<TStaticDrawables>(Manager, Project->Data, &Viewports);
        Statics->ArrangeStaticDrawables(false, false, false);
    }
    std::unique_ptr<THandProject> Project;
    TDrawableManager Manager{nullptr, nullptr, nullptr};
    TFixedViewports Viewports;
    std::unique_ptr<TStaticDrawables> Statics;
};

TEST(ViewGeometry, ImperialResolutionIsFourPixelsPerFootAsFloat) {
    std::uint32_t bits = 0;
    const float r = UnitResolution(2);
    std::memcpy(&bits, &r, sizeof bits);
    EXPECT_EQ(bits, 0x3F9C0F3Bu);
    EXPECT_EQ(UnitResolution(1), 4.0f);
    EXPECT_EQ(UnitResolution(0), 4.0f);
}

TEST_F(Arrangement, RoofPageReadsTitleMapHeadingsWithPlotAtTheLeft) {
    Arrange(2);
    // W = 200 m: 310 m wide, 1240 pixels at 100 %.
    EXPECT_EQ(E(Statics->Map), (TPoint{1240, 400}));
    EXPECT_EQ(E(Statics->VerticalTitle), (TPoint{1240, 55}));
    // The plot's profile is as high as the map; its scale stands above the map's top edge.
    EXPECT_EQ(E(Statics->SonicVelocityPlot), (TPoint{kPlot, 400 + kScale}));
    EXPECT_EQ(E(Statics->Headings), (TPoint{1240, 12}));
    EXPECT_EQ(E(Statics->Legend), (TPoint{538, 91}));
    EXPECT_EQ(Statics->LoadPlot, nullptr);

    EXPECT_EQ(O(Statics->VerticalTitle), (TPoint{kPlot, 0}));
    // The legend has its own row under the title, 4 pixels of margin above and below, and covers no
    // part of the map.
    EXPECT_EQ(O(Statics->Legend), (TPoint{kPlot + (1240 - 538) / 2, 55 + 4}));
    EXPECT_EQ(O(Statics->Map), (TPoint{kPlot, kBelowLegend}));
    EXPECT_FALSE(gfx::Overlaps(Statics->Legend->GetDeviceRect(), Statics->Map->GetDeviceRect()));
    EXPECT_EQ(O(Statics->Headings), (TPoint{kPlot, kBelowLegend + 400}));
    EXPECT_EQ(O(Statics->SonicVelocityPlot), (TPoint{0, kBelowLegend - kScale}));
    EXPECT_EQ(O(Statics->SonicVelocityCaption), (TPoint{0, kBelowLegend + 400 + 2}));
    EXPECT_EQ(O(Statics->ProjectLabel), (TPoint{kPlot + 1240 - 240, (55 - 48) / 2}));
    EXPECT_EQ(O(Statics->SectionLabel), (TPoint{kPlot, (55 - 48) / 2}));

    // In plan the map lies directly below the horizontal title.
    Manager.SetView(vwHorizontal);
    EXPECT_EQ(O(Statics->HorizontalTitle), (TPoint{kPlot, 0}));
    EXPECT_EQ(O(Statics->Map), (TPoint{kPlot, 55}));
    EXPECT_EQ(E(Statics->Map), (TPoint{1240, RoundHalfAway((1000 + 205) * 0.2f * 4)}));
}

TEST_F(Arrangement, FloorPageHasLoadPlotAndSeamAboveTheMap) {
    Arrange(1);
    // As wide as the roof page's: one panel, its ribs at the same places on both pages.
    EXPECT_EQ(E(Statics->Map), (TPoint{1240, 400}));
    EXPECT_EQ(E(Statics->VerticalTitle).X, 1240);
    ASSERT_NE(Statics->LoadPlot, nullptr);
    EXPECT_EQ(E(Statics->LoadPlot), (TPoint{1240, 25}));
    EXPECT_EQ(E(Statics->Headings), (TPoint{1240, 12}));
    EXPECT_EQ(O(Statics->LoadPlot), (TPoint{kPlot, kBelowLegend}));
    EXPECT_EQ(O(Statics->Headings), (TPoint{kPlot, kBelowLegend + 25}));
    EXPECT_EQ(O(Statics->Map), (TPoint{kPlot, kBelowLegend + 37}));
    EXPECT_EQ(O(Statics->SonicVelocityPlot), (TPoint{0, kBelowLegend + 37 - kScale}));
}

TEST_F(Arrangement, GridsFollowTheMapAndNothingStaticCanBeDeleted) {
    Arrange(2);
    for (TDrawableGrid* grid : {Statics->VerticalGrid, Statics->HorizontalGrid}) {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetParent(), Statics->Map);
        EXPECT_EQ(grid->GetSpacing(), grid == Statics->VerticalGrid ? 10.0f : 50.0f);
        EXPECT_EQ(grid->GetOffsetX(), 5.0f);
        EXPECT_EQ(grid->GetColour(), 0x00A4A0A0);
        // Before it has ever drawn, a grid clips to the map's interior, not to a default box.
        TRect clip = grid->GetClipRect();
        const TRect map = Statics->Map->GetDeviceRect();
        EXPECT_EQ(clip, (TRect{map.Left + 1, map.Top + 1, map.Right - 1, map.Bottom - 1}));
    }
    // The roof page's rows read the height above the seam: R at the top edge, counting down the page.
    EXPECT_EQ(Statics->VerticalGrid->GetLabelOffsetY(), 100.0f);
    EXPECT_TRUE(Statics->VerticalGrid->GetRowsUpward());
    EXPECT_EQ(Statics->HorizontalGrid->GetLabelOffsetY(), -kPlanFaceY); // 0 at the face
    EXPECT_EQ(Statics->VerticalGrid->GetViews(), vwVertical);
    EXPECT_EQ(Statics->HorizontalGrid->GetViews(), vwHorizontal);
    EXPECT_EQ(Statics->Map->GetViews(), vwVertical | vwHorizontal);
    EXPECT_FALSE(Statics->Map->GetMovable());
    EXPECT_FALSE(Statics->Headings->GetMovable());
    EXPECT_TRUE(Statics->Legend->GetMovable());
    EXPECT_FALSE(Statics->Legend->GetResizable());
    EXPECT_EQ(Statics->Legend->GetZOrder(), 100);
    for (TDynamicDrawable* d : Manager.GetDrawables()) {
        EXPECT_FALSE(d->GetDeletable()) << d->GetName().toStdString();
        EXPECT_FALSE(d->IsMoving() || d->IsResizing()) << d->GetName().toStdString();
    }
    // The floor page's rows read the depth below the seam's floor, the map's top edge.
    Statics->DiscardStaticDrawables();
    EXPECT_TRUE(Manager.GetDrawables().empty());
    Project->Data.CalculationSetData->ModelOption = 1;
    Statics->ArrangeStaticDrawables(false, false, false);
    EXPECT_EQ(Statics->VerticalGrid->GetLabelOffsetY(), 0.0f);
    EXPECT_FALSE(Statics->VerticalGrid->GetRowsUpward());
}

TEST_F(Arrangement, ZoomKeepsWhatLiesOverTheMapAsWideAsTheMap) {
    Arrange(1);
    Statics->ZoomSections(50, false, false);
    // The plot beside the map keeps its width; the load plot, the seam and the title follow the map's
    // columns; the title keeps the height its two lines of text need.
    EXPECT_EQ(E(Statics->SonicVelocityPlot), (TPoint{kPlot, 200 + kScale}));
    EXPECT_EQ(E(Statics->LoadPlot), (TPoint{620, 13}));
    EXPECT_EQ(E(Statics->Headings), (TPoint{620, 6}));
    EXPECT_EQ(E(Statics->VerticalTitle), (TPoint{620, 55}));
    EXPECT_EQ(E(Statics->Map), (TPoint{620, 200}));
    // Rearranged: the map under the smaller seam.
    EXPECT_EQ(O(Statics->LoadPlot).Y, kBelowLegend);
    EXPECT_EQ(O(Statics->Map).Y, kBelowLegend + 13 + 6);
    EXPECT_EQ(O(Statics->SonicVelocityPlot).Y + kScale, O(Statics->Map).Y);
    // A percentage replaces the previous zoom rather than multiplying it.
    Statics->ZoomSections(100, false, false);
    EXPECT_EQ(E(Statics->Map), (TPoint{1240, 400}));
    EXPECT_EQ(E(Statics->SonicVelocityPlot), (TPoint{kPlot, 400 + kScale}));
    Manager.SetView(vwHorizontal);
    EXPECT_EQ(E(Statics->Map).Y, RoundHalfAway((1000 + 205) * 0.2f * 4));
}

TEST_F(Arrangement, FitZoomIsClampedTo50And150) {
    struct TCase {
        TSize Viewport;
        float Expected;
    };
    for (const TCase c : {TCase{{200, 150}, 50.0f}, TCase{{100000, 100000}, 150.0f}}) {
        Viewports = TFixedViewports(c.Viewport, c.Viewport);
        Arrange(2);
        Statics->ZoomSections(100, true, false);
        float zx = 0, zy = 0;
        Statics->Map->GetScale(zx, zy);
        EXPECT_EQ(zx, c.Expected);
        EXPECT_EQ(zy, c.Expected);
        Statics->DiscardStaticDrawables();
    }
    // Between the limits: the map's width and height both fit, with room for the plot and a margin.
    EXPECT_EQ(FitZoomPercent({1240 + 48 + 20, 2000}, 48, {1240, 400}), 100);
    EXPECT_EQ(FitZoomPercent({2000, 20 + 300}, 48, {1240, 400}), 75);
}

TEST(PaintAreas, EachPageIsAsLargeAsItsOwnDrawing) {
    struct TCase {
        TRect VerticalBounds, HorizontalBounds;
        TSize Vertical, Horizontal;
        TSize ExpectedVertical, ExpectedHorizontal;
    };
    const TCase cases[] = {
        // Drawings larger than both viewports.
        {{-3, -3, 1291, 530}, {-3, -3, 1291, 2000}, {800, 500}, {800, 500}, {1294, 533}, {1294, 2003}},
        // Viewports larger than the drawings.
        {{-3, -3, 1291, 530}, {0, 0, 700, 300}, {800, 600}, {900, 400}, {1294, 600}, {900, 400}},
        // Nothing visible: the viewports' sizes.
        {{}, {}, {640, 480}, {640, 480}, {640, 480}, {640, 480}},
    };
    for (const TCase& c : cases) {
        const TPaintAreaSizes s =
            PaintAreaSizes(c.VerticalBounds, c.HorizontalBounds, c.Vertical, c.Horizontal);
        EXPECT_EQ(s.Vertical, c.ExpectedVertical);
        EXPECT_EQ(s.Horizontal, c.ExpectedHorizontal);
    }
}

TEST_F(Arrangement, PlanShowsRealDistancesAlongThePanel) {
    Arrange(2);
    // A fifth of the section's scale along the panel: 1205 m of plan in 964 pixels, and a plan page
    // that ends with the map instead of five times the vertical page's height.
    Manager.SetView(vwHorizontal);
    float zx = 0, zy = 0;
    Statics->Map->GetScale(zx, zy);
    EXPECT_EQ(zy, kPlanScalePercent);
    float rx = 0, ry = 0;
    Statics->Map->GetRelativeExtent(rx, ry);
    EXPECT_FLOAT_EQ(ry, 1000 + 205);
    EXPECT_EQ(Statics->PaintAreas().Horizontal.cy, 55 + 964 + 2 * 3); // and the handle margins
    // The plan's grid labels every 50 m, from 100 m ahead of the face.
    EXPECT_EQ(Statics->HorizontalGrid->GetSpacing(), 50.0f);
    EXPECT_EQ(Statics->HorizontalGrid->GetLabelOffsetY(), -kPlanFaceY);
    // Zooming keeps the compression: 150 % is 30 % along the panel.
    Manager.SetView(vwVertical);
    Statics->ZoomSections(150, false, false);
    Manager.SetView(vwHorizontal);
    Statics->Map->GetScale(zx, zy);
    EXPECT_EQ(zx, 150.0f);
    EXPECT_EQ(zy, 30.0f);
}

TEST_F(Arrangement, ImperialUnitsKeepEveryDrawableInPlace) {
    Arrange(2);
    std::vector<std::pair<TPoint, TPoint>> before;
    for (TDynamicDrawable* d : Manager.GetDrawables())
        before.emplace_back(O(d), E(d));
    Project->Data.OptionsData->Units = 2;
    Statics->RefreshAfterOptions();
    std::size_t i = 0;
    for (TDynamicDrawable* d : Manager.GetDrawables()) {
        float rx = 0, ry = 0;
        d->GetResolution(rx, ry);
        EXPECT_EQ(rx, kImperialResolution);
        EXPECT_EQ(before[i].first, O(d)) << d->GetName().toStdString();
        EXPECT_EQ(before[i].second, E(d)) << d->GetName().toStdString();
        ++i;
    }
    // Rearranging in feet keeps the layout too.
    Statics->ArrangeStaticDrawables(false, false, true);
    EXPECT_EQ(O(Statics->Map), (TPoint{kPlot, kBelowLegend}));
    EXPECT_EQ(E(Statics->Map), (TPoint{1240, 400}));
}

TEST(SectionDescription, DistanceInDisplayUnitsAndSideOfTheFace) {
    // Without a text table every text is empty, which leaves the numbers.
    THandProject p(2);
    TDrawableManager manager(nullptr, nullptr, nullptr);
    TStaticDrawables statics(manager, p.Data, nullptr);
    EXPECT_EQ(statics.SectionDescription(), QStringLiteral("120 \r\n"));
    p.Data.OptionsData->Units = 2;
    EXPECT_EQ(statics.SectionDescription(), QStringLiteral("393 \r\n")); // 120 x 3.2808 = 393.7
    // Ahead of the face the words carry the side; the number is the distance itself.
    p.Data.CalculationSetData->Distance = -20;
    p.Data.OptionsData->Units = 1;
    EXPECT_EQ(statics.SectionDescription(), QStringLiteral("20 \r\n"));
}

} // namespace

} // namespace ostrel
