// Pixels and readouts of the legends, the sonic-velocity plot, the load plot and the headings of
// computed demo sections.

#include "section_fixture.h"

#include "data/string_table.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_text_rect.h"
#include "drawables/drawable_user_frame.h"
#include "platform/gfx/bitmap.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_sonic_velocity.h"

namespace ostrel {

using namespace test;

namespace {

TEST(Legends, RoofSwatchesShowTheRelaxationAndCurveFitColours) {
    TSection s(EModel::RoofMedium);
    TOptionsData& o = s.Options();
    const TColor colours[6] = {0x010203, 0x112233, 0x223344, 0x334455, 0x445566, 0x556677};
    o.NoRelaxationColour = colours[0], o.LowRelaxationColour = colours[1];
    o.MediumRelaxationColour = colours[2], o.HighRelaxationColour = colours[3];
    o.FullRelaxationColour = colours[4], o.CurveFitColour = colours[5];
    o.CoalSeamColour = 0x665544;
    o.CoalSeamPattern = 0;
    s.Repaint();
    for (int i = 0; i < 6; ++i) {
        const int x = 95 + 75 * i + 9;
        EXPECT_EQ(s.At(s.Statics->Legend, x, 17), colours[i]) << i;
        if (i < 5) {
            EXPECT_EQ(s.At(s.Statics->Legend, x, 44), colours[i]) << i;
        }
    }
    // No lower swatch for the curve fit; the solid seam sample.
    EXPECT_EQ(s.At(s.Statics->Legend, 95 + 75 * 5 + 9, 44), clWhite);
    EXPECT_EQ(s.At(s.Statics->Legend, 105, 71), 0x665544);
    EXPECT_EQ(s.At(s.Statics->Legend, 0, 0), clBlack); // outline
}

TEST(Legends, FloorSwatchesShowTheStressBandsAndSamples) {
    TSection s(EModel::Floor);
    TOptionsData& o = s.Options();
    const TColor colours[10] = {0x000001, 0x000102, 0x010203, 0x020304, 0x030405,
                                0x040506, 0x050607, 0x060708, 0x070809, 0x08090A};
    o.Stress0Colour = colours[0], o.Stress5Colour = colours[1], o.Stress10Colour = colours[2];
    o.Stress15Colour = colours[3], o.Stress20Colour = colours[4], o.Stress25Colour = colours[5];
    o.Stress30Colour = colours[6], o.Stress35Colour = colours[7], o.Stress40Colour = colours[8];
    o.Stress45Colour = colours[9];
    o.ShearColour = 0x0000FE;
    o.GasColour = 0x00FE00;
    o.GoafLoadColour = 0xFE0000;
    s.Repaint();
    const TDrawable* legend = s.Statics->Legend;
    for (int i = 0; i < 10; ++i) {
        const int column = i % 5;
        EXPECT_EQ(s.At(legend, 92 + 84 * column, i < 5 ? 17 : 44), colours[i]) << i;
    }
    // Shear and gas: the upper-left 2 x 2 of every 4 x 4 cell; goaf load: vertical lines.
    EXPECT_EQ(s.At(legend, 215, 65), 0x0000FE);
    EXPECT_EQ(s.At(legend, 220, 70), 0x0000FE);
    EXPECT_NE(s.At(legend, 217, 67), 0x0000FE);
    EXPECT_EQ(s.At(legend, 301, 78), 0x00FE00);
    EXPECT_NE(s.At(legend, 302, 78), 0x00FE00);
    EXPECT_EQ(s.At(legend, 390, 70), 0xFE0000);
    EXPECT_NE(s.At(legend, 391, 70), 0xFE0000);
}

TEST(SonicVelocityPlot, BarLengthsAndColours) {
    TSection s(EModel::RoofLarge);
    TOptionsData& o = s.Options();
    o.WeakRockColour = 0x00AA00, o.MediumRockColour = 0xAA0000, o.StrongRockColour = 0x0000AA;
    o.HighResolutionColours = false;
    std::vector<TCalculatedSVDataItem>& rows = s.Data().CalculatedSVData->Items;
    struct TCase {
        int Row, SonicVelocity, End;
        TColor Colour;
    };
    // 120 pixels wide: the bar ends at ((v - 2000) div 100) x 118 div 35, v at least 2350.
    const TCase cases[] = {
        {50, 1500, 10, 0x00AA00}, {60, 2699, 20, 0x00AA00}, {70, 2700, 23, 0xAA0000},
        {80, 4000, 67, 0xAA0000}, {90, 4001, 67, 0x0000AA}, {100, 8000, 202, 0x0000AA},
    };
    for (const TCase& c : cases)
        rows.at(static_cast<std::size_t>(c.Row)).SonicVelocity = c.SonicVelocity;
    s.Repaint();
    const TDrawable* plot = s.Statics->SonicVelocityPlot;
    for (const TCase& c : cases) {
        EXPECT_EQ(TStaticSonicVelocity::BarEnd(c.SonicVelocity, 120, 100), c.End) << c.SonicVelocity;
        // Two pixels high, one below the metre's top, under the scale.
        const int y = TStaticSonicVelocity::kScaleHeight + c.Row * 4 + 1;
        EXPECT_EQ(s.At(plot, 1, y), c.Colour) << c.SonicVelocity;
        EXPECT_EQ(s.At(plot, 1, y + 1), c.Colour) << c.SonicVelocity;
        EXPECT_NE(s.At(plot, 1, y + 2), c.Colour) << c.SonicVelocity;
        EXPECT_EQ(s.At(plot, std::min(c.End, 118) - 1, y), c.Colour) << c.SonicVelocity;
        // Beyond the bar the background, where no reference line of the scale runs.
        if (c.End < 118 && c.End != TStaticSonicVelocity::ScaleX(4000, 120, 100)) {
            EXPECT_EQ(s.At(plot, c.End, y), clWhite) << c.SonicVelocity;
        }
    }
}

TEST(SonicVelocityPlot, ReadoutFollowsTheShowFlags) {
    TSection s(EModel::RoofLarge);
    TCalculatedSVDataItem& row = s.Data().CalculatedSVData->Items.at(40);
    row.SonicVelocity = 3200;
    row.UCS = 55;
    const TPoint o = s.Statics->SonicVelocityPlot->GetDeviceOrigin();
    const int x = o.X + 20, y = o.Y + TStaticSonicVelocity::kScaleHeight + 40 * 4 + 2;
    EXPECT_EQ(s.StatusAt(x, y), QStringLiteral("Sonic velocity: 3200, UCS: 55, depth: 220"));
    s.Options().ShowUCS = false;
    EXPECT_EQ(s.StatusAt(x, y), QStringLiteral("Sonic velocity: 3200, depth: 220"));
    s.Options().ShowSV = false;
    s.Options().ShowUCS = true;
    EXPECT_EQ(s.StatusAt(x, y), QStringLiteral("UCS: 55, depth: 220"));
    // Neither: no readout, only the plot's name.
    s.Options().ShowUCS = false;
    EXPECT_EQ(s.StatusAt(x, y), s.Statics->SonicVelocityPlot->GetName());
    // Imperial: transit time (304800 / 3200 = 95.25 µs/ft), psi and feet.
    s.Options().ShowSV = s.Options().ShowUCS = true;
    s.Options().Units = 2;
    EXPECT_EQ(s.StatusAt(x, y), QStringLiteral("Sonic velocity: 95, UCS: 7977, depth: 722"));
}

TEST(LoadPlot, BarsOfNonZeroLoadsOnBothSides) {
    TSection s(EModel::Floor);
    s.Options().GoafLoadColour = 0x0000EE;
    std::vector<TCalculatedLoadDataItem>& rows = s.Data().CalculatedLoadData->Items;
    ASSERT_EQ(rows.at(100).x, 100);
    const float full = 0.1f * s.Data().WorkingSeamData->SeamDepth;
    rows.at(100).Load = full / 2; // half of the 25 pixels
    rows.at(120).Load = 0;
    s.Repaint();
    const TDrawable* plot = s.Statics->LoadPlot;
    const int w = plot->GetDeviceExtent().X;
    // x = 100 m: pixels 399 and 400, rows 12 to 24.
    EXPECT_EQ(s.At(plot, 399, 20), 0x0000EE);
    EXPECT_EQ(s.At(plot, 400, 12), 0x0000EE);
    EXPECT_NE(s.At(plot, 400, 11), 0x0000EE);
    EXPECT_NE(s.At(plot, 401, 20), 0x0000EE);
    EXPECT_EQ(s.At(plot, w - 401, 20), 0x0000EE);
    EXPECT_EQ(s.At(plot, w - 400, 20), 0x0000EE);
    // A load of 0 draws no bar.
    EXPECT_NE(s.At(plot, 479, 24), 0x0000EE);
    EXPECT_NE(s.At(plot, 480, 24), 0x0000EE);
    EXPECT_NE(s.At(plot, w - 480, 24), 0x0000EE);

    const TPoint o = plot->GetDeviceOrigin();
    EXPECT_EQ(s.StatusAt(o.X + 401, o.Y + 20), QStringLiteral("Load: 17.50 MPa, position: 100"));
    EXPECT_EQ(s.StatusAt(o.X + w - 399, o.Y + 20), QStringLiteral("Load: 17.50 MPa, position: 100"));
}

TEST(Headings, SeamWithHeadingsAndTheExtraHeading) {
    TSection s(EModel::RoofLarge);
    s.Options().CoalSeamColour = 0x333333;
    s.Options().ShowExtraHeading = false;
    s.Repaint();
    const TDrawable* headings = s.Statics->Headings;
    const int w = headings->GetDeviceExtent().X;
    EXPECT_EQ(s.At(headings, 150, 6), 0x333333); // the seam
    EXPECT_EQ(s.At(headings, 210, 6), clWhite);  // heading from 50 to 55 m
    EXPECT_EQ(s.At(headings, w - 210, 6), clWhite);
    EXPECT_EQ(s.At(headings, 90, 6), clWhite); // beyond the 30 m pillar, from 20 to 25 m
    EXPECT_EQ(s.At(headings, w / 2, 6), 0x333333);
    s.Options().ShowExtraHeading = true;
    s.Repaint();
    EXPECT_EQ(s.At(headings, w / 2, 6), clWhite);
    EXPECT_EQ(s.At(headings, w / 2 + 12, 6), 0x333333); // 5 m wide

    const TPoint o = headings->GetDeviceOrigin();
    EXPECT_EQ(s.StatusAt(o.X + 302, o.Y + 6), QStringLiteral("Headings, X: 20"));
}

// Values no field rule lets through, written by another tool: drawn without undefined behaviour (the
// sanitizer run checks), the ordinary parts of the picture as before.
TEST(Headings, HugePillarWidthAndSeamDepthsDrawWithoutOverflow) {
    for (const bool horizontal : {false, true}) {
        TSection s(EModel::RoofLarge);
        s.Data().LongwallData->PillarWidth = 1e30f;
        for (TSeamDataItem& seam : s.Data().SeamData->Items) {
            seam.DepthFrom = 1e30f;
            seam.DepthTo = -1e30f;
        }
        if (horizontal) s.Manager.SetView(vwHorizontal);
        s.Repaint();
        if (!horizontal) {
            const TDrawable* headings = s.Statics->Headings;
            EXPECT_EQ(s.At(headings, 210, 6), clWhite); // heading from 50 to 55 m
        }
    }
}

TEST(PagesAtEveryZoom, TitleLoadBarsAndHeadingsStayInsideAndOverTheMapsColumns) {
    for (const int zoom : {50, 150}) {
        SCOPED_TRACE(zoom);
        TSection s(EModel::Floor);
        s.Options().GoafLoadColour = 0x0000EE;
        s.Statics->ZoomSections(zoom, false, false);
        s.Paint();
        const TStaticDrawables& st = *s.Statics;
        const TRect map = st.Map->GetDeviceRect();
        // Over the map's columns: as wide as the map and aligned with it.
        for (const TDrawable* d :
             {static_cast<const TDrawable*>(st.VerticalTitle), static_cast<const TDrawable*>(st.LoadPlot),
              static_cast<const TDrawable*>(st.Headings)}) {
            EXPECT_EQ(d->GetDeviceRect().Left, map.Left) << d->GetName().toStdString();
            EXPECT_EQ(d->GetDeviceRect().Right, map.Right) << d->GetName().toStdString();
        }
        // Both lines of the title are laid out inside it, the labels of the title row lie inside it.
        EXPECT_EQ(st.VerticalTitle->GetLines().size(), 2);
        const TRect title = st.VerticalTitle->GetDeviceRect();
        for (const TDrawable* label : {static_cast<const TDrawable*>(st.ProjectLabel),
                                       static_cast<const TDrawable*>(st.SectionLabel)}) {
            const TRect r = label->GetDeviceRect();
            EXPECT_GE(r.Top, title.Top) << label->GetName().toStdString();
            EXPECT_LE(r.Bottom, title.Bottom) << label->GetName().toStdString();
        }
        // The load bars are drawn inside the plot's picture.
        const QImage& load = st.LoadPlot->GetPicture().Image();
        int bars = 0;
        for (int y = 0; y < load.height(); ++y)
            for (int x = 0; x < load.width(); ++x)
                bars += gfx::FromQRgb(load.pixel(x, y)) == 0x0000EE;
        EXPECT_GT(bars, 0);
        // No legend over the map.
        EXPECT_FALSE(gfx::Overlaps(st.Legend->GetDeviceRect(), map));
    }
}

TEST(Legends, TextsFitAndTheFloorLegendShowsItsUnitNote) {
    // The roof legend's widest text, the curve-fit column's, ends inside the legend's frame.
    TSection roof(EModel::RoofMedium);
    roof.Paint();
    gfx::TBitmap measure(1, 1);
    measure.Canvas().Font = roof.Statics->Legend->GetFont();
    const int curveFitRight =
        TruncToInt(118.75 + 75 * 5) + measure.Canvas().TextWidth(GetStringTableText(423));
    EXPECT_LT(curveFitRight, roof.Statics->Legend->GetDeviceExtent().X - 1);

    // The floor legend's unit note lies inside its picture, in the row of the samples.
    TSection floor(EModel::Floor);
    floor.Paint();
    const TDrawable* legend = floor.Statics->Legend;
    const TPoint e = legend->GetDeviceExtent();
    int ink = 0;
    for (int y = 65; y < 80; ++y)
        for (int x = 420; x < e.X - 1; ++x)
            ink += floor.At(legend, x, y) != clWhite;
    EXPECT_GT(ink, 0);
}

} // namespace

} // namespace ostrel
