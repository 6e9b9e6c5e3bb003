/*
 * Paints the working seam as a band in the coal colour and cuts the headings out of it in white,
 * mirrored about the panel centre. The constructor sizes the world box from the shared section
 * sizes; drawing and readout both turn metres into pixels through the horizontal scale.
 */
#include "render/static_headings.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "render/map_painting.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

namespace ostrel {

TStaticHeadings::TStaticHeadings(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                 const QString& name)
    : TDrawableUserDefined(manager, parent, name), AllData(allData) {
    const TSectionSizes sizes = SectionSizes(*allData);
    TWorldGeometry g;
    // Read first so that the fields not set below keep their values.
    GetWorld(g);
    g.XD = sizes.HeadingsWidth;
    g.YD = sizes.HeadingsHeight;
    g.ZD = sizes.HeadingsHeight;
    SetWorld(g);
}

TStaticHeadings::~TStaticHeadings() = default;

void TStaticHeadings::DrawContent(TCanvas& canvas) {
    const int w = Picture.Width();
    const int h = Picture.Height();
    const double a = ResultScale(Scale.x);
    auto round = [](double v) { return PixelCoord(v); };
    canvas.Brush.Color = AllData->OptionsData->CoalSeamColour;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.Rectangle(0, 0, w, h);

    canvas.Brush.Color = clWhite;
    canvas.Rectangle(round(50 * a), 0, round(55 * a), h);
    // Subtracting the rounded offsets from w keeps the right side an exact pixel mirror of the
    // left.
    canvas.Rectangle(w - round(55 * a), 0, w - round(50 * a), h);
    const float P = AllData->LongwallData->PillarWidth;
    if (P != 0) {
        // One pillar width further out: with P = 30 the left heading spans 20 to 25 m.
        canvas.Rectangle(round((50 - P) * a), 0, round((55 - P) * a), h);
        canvas.Rectangle(w - round((55 - P) * a), 0, w - round((50 - P) * a), h);
    }
    if (AllData->OptionsData->ShowExtraHeading) {
        const int half = w / 2;
        canvas.Rectangle(round(half - 2.5 * a), 0, round(half + 2.5 * a), h);
    }
}

QString TStaticHeadings::Readout(int mx, int) const {
    int X = TruncToInt(mx / ResultScale(Scale.x) - kFrameSideMargin);
    // Feet come from metres already cut to whole numbers, so 10.9 m reads as 32 ft.
    if (IsImperialUnits(AllData->OptionsData->Units)) X = TruncToInt(X * kFeetPerMetreDisplay);
    return FormatText(320, {static_cast<std::int64_t>(X)});
}

bool TStaticHeadings::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    const bool taken = TDrawableUserDefined::OnMouseMove(shift, x, y, info);
    ShowReadout(*this, x, y, info);
    return taken;
}

} // namespace ostrel
