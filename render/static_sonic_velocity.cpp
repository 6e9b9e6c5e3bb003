/*
 * Charts the sonic-velocity profile as horizontal bars, one row per metre, and answers pointer
 * moves with the values of the row beneath. DrawContent paints bars, then reference lines, then
 * the scale and frame, while Readout turns a pixel back into a row. Both depend on kScaleHeight
 * and ResultScale, so a change to the vertical layout must reach both. The reference lines and
 * their labels likewise share ScaleMarks and ScaleX.
 */
#include "render/static_sonic_velocity.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/units.h"
#include "render/map_painting.h"
#include "render/result_colours.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

TStaticSonicVelocity::TStaticSonicVelocity(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                           const QString& name)
    : TDrawableUserDefined(manager, parent, name), AllData(allData) {
    // The size is taken from the model data once, here; allData must already hold its panel, seam
    // and calculation data.
    const TSectionSizes sizes = SectionSizes(*allData);
    TWorldGeometry g;
    GetWorld(g);
    g.XD = sizes.SonicVelocityWidth;
    g.YD = sizes.SonicVelocityHeight;
    g.ZD = sizes.SonicVelocityHeight;
    SetWorld(g);
}

TStaticSonicVelocity::~TStaticSonicVelocity() = default;

int TStaticSonicVelocity::BarEnd(int sv, int w, float zx) {
    // Velocities below 2350 get the same short bar, so a zero value still shows. The integer
    // division then makes bars grow in steps of 100 m/s: with w = 72 at 100 %, 3050 gives 10 * 70
    // / 35 = 20 pixels. Nothing caps values above 5500.
    const int v = sv < 2350 ? 2350 : sv;
    return TruncToInt(((v - 2000) / 100 * (w - 2) / 35) * zx * 0.01);
}

int TStaticSonicVelocity::ScaleX(double sv, int w, float zx) {
    // Works in doubles, without BarEnd's steps or lower limit: 3050 with w = 72 at 100 % gives 21,
    // and a velocity below 2000 comes out negative.
    return TruncToInt((sv - 2000) / 100 * (w - 2) / 35 * zx * 0.01);
}

const std::vector<int>& TStaticSonicVelocity::ScaleMarks(bool imperial) {
    // Round values of the shown unit that fall inside the bars' range of 2000 to 5500 m/s.
    static const std::vector<int> metric{3000, 4000, 5000};
    // A longer transit time means a lower velocity, so descending values keep the marks running
    // from left to right.
    static const std::vector<int> transit{120, 90, 70};
    return imperial ? transit : metric;
}

namespace {

// The velocity (m/s) of a mark of the scale.
double MarkVelocity(int mark, bool imperial) {
    // Marks must not be zero, as they divide here.
    return imperial ? kSonicReciprocal / mark : mark;
}

} // namespace

void TStaticSonicVelocity::DrawContent(TCanvas& canvas) {
    const TOptionsData& o = *AllData->OptionsData;
    const int w = Picture.Width();
    const int h = Picture.Height();
    const double b = ResultScale(Scale.y);
    canvas.Brush.Color = BackColour;
    canvas.Brush.Style = BackStyle;
    canvas.FillRect({0, 0, w, h});

    const std::vector<TCalculatedSVDataItem>& rows = AllData->CalculatedSVData->Items;
    // The rows that lie beside the map, one per metre from its top edge.
    const int R = static_cast<int>(SectionSizes(*AllData).MapHeight);
    const int top = kScaleHeight;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    // Stops at the shorter of map and profile, so missing rows simply leave the background.
    for (int i = 0; i < R && i < static_cast<int>(rows.size()); ++i) {
        const int v = rows[static_cast<std::size_t>(i)].SonicVelocity;
        canvas.Brush.Color = RockColour(o, v);
        // With b = 4, row 2 spans 14 + 9 = 23 to 14 + 11 = 25. Column 0 is left to the frame.
        canvas.FillRect({1, top + TruncToInt(i * b + 1), BarEnd(v, w, Scale.x), top + TruncToInt(i * b + 3)});
    }

    canvas.Pen.Style = gfx::TPenStyle::Dash;
    // The clear brush stays in force for the labels too, since DrawScale sets just the pen and
    // font.
    canvas.Brush.Style = gfx::TBrushStyle::Clear;
    const bool imperial = IsImperialUnits(o.Units);
    for (const int mark : ScaleMarks(imperial)) {
        const int x = ScaleX(MarkVelocity(mark, imperial), w, Scale.x);
        // Starts at the height of the horizontal line that DrawScale draws, so the two meet.
        canvas.MoveTo(x, top - 3);
        canvas.LineTo(x, top + TruncToInt(R * b));
    }
    DrawScale(canvas, w);

    canvas.Brush.Color = Colour;
    // The frame needs the solid brush back after the clear one.
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FrameRect({0, 0, w, h});
}

void TStaticSonicVelocity::DrawScale(TCanvas& canvas, int w) {
    // The reference lines' values in the shown unit in one row, each centred over its line, a line
    // under them; the title with the unit is the caption below the plot.
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    canvas.MoveTo(1, kScaleHeight - 3);
    canvas.LineTo(w - 1, kScaleHeight - 3);
    gfx::TFont font;
    font.Size = 7;
    font.Color = Colour;
    canvas.Font = font;
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    for (const int mark : ScaleMarks(imperial)) {
        const QString text = QString::number(mark);
        const int width = canvas.TextWidth(text);
        // Labels near an edge are pushed inside: with w = 72 at 100 %, a 24-pixel label for 5000
        // would start at 60 - 12 = 48 but is held at 46. The inner max keeps the upper limit from
        // falling below 2, which std::clamp requires.
        const int x = std::clamp(ScaleX(MarkVelocity(mark, imperial), w, Scale.x) - width / 2, 2,
                                 std::max(2, w - 2 - width));
        canvas.TextOut(x, 1, text);
    }
}

QString TStaticSonicVelocity::Readout(int, int my) const {
    const TOptionsData& o = *AllData->OptionsData;
    const double b = ResultScale(Scale.y);
    // The scale needs its own test because truncation goes towards zero: with b = 4, my = 10 would
    // give -1 and land on row 0.
    const int row = my < kScaleHeight ? -1 : TruncToInt((my - kScaleHeight) / b);
    const std::vector<TCalculatedSVDataItem>& rows = AllData->CalculatedSVData->Items;
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const TCalculatedSVDataItem& item = rows[static_cast<std::size_t>(row)];
    int sv = item.SonicVelocity;
    int ucs = item.UCS;
    double depth = item.z;
    if (IsImperialUnits(o.Units)) {
        // A zero velocity has no transit time and stays 0 instead of dividing by zero.
        if (sv != 0) sv = static_cast<int>(kSonicReciprocal / sv);
        ucs = TruncToInt(ToDisplayValue(TQuantityKind::Strength, ucs, true));
        depth *= kFeetPerMetreDisplay;
    }
    if (o.ShowSV && o.ShowUCS)
        return FormatText(324, {static_cast<std::int64_t>(sv), static_cast<std::int64_t>(ucs), depth});
    if (o.ShowSV) return FormatText(316, {static_cast<std::int64_t>(sv), depth});
    if (o.ShowUCS) return FormatText(325, {static_cast<std::int64_t>(ucs), depth});
    return {};
}

bool TStaticSonicVelocity::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    const bool taken = TDrawableUserDefined::OnMouseMove(shift, x, y, info);
    // The readout is updated whatever the base class returned, and that result is passed on
    // unchanged.
    ShowReadout(*this, x, y, info);
    return taken;
}

} // namespace ostrel
