/*
 * Sizes and paints the legend for the roof map's colours and seam patterns. The constructor gives
 * the drawable its world size, FitToTexts widens it in pixels when the texts need more room, and
 * DrawContent paints at whatever size the picture then has. FitToTexts measures the texts at the
 * positions where DrawContent prints them, so text numbers and offsets must change in both
 * together; CurveFitNote, MinedNoteX and UnitNoteX are shared to keep the two in step.
 */
#include "render/static_roof_legend.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "platform/gfx/bitmap.h"
#include "render/map_painting.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

void SetLegendWorldSize(TDynamicDrawable& legend) {
    TWorldGeometry g;
    // The current geometry is read first so that everything but the three sizes goes back
    // unchanged.
    legend.GetWorld(g);
    const TSectionSizes sizes;
    g.XD = sizes.LegendWidth;
    g.YD = sizes.LegendHeight;
    g.ZD = sizes.LegendHeight;
    legend.SetWorld(g);
}

void FitLegendWidth(TDrawableTextRect& legend, int right, float zoomX) {
    const TSectionSizes sizes;
    const int usual = RoundHalfAway(static_cast<float>(sizes.LegendWidth * kMetricResolution * zoomX / 100));
    const TPoint e = legend.GetDeviceExtent();
    const int width = std::max(usual, right + 5);
    // Acting on a difference alone spares needless redraws. It works both ways: a legend widened
    // earlier shrinks back once its texts end further left.
    if (width != e.X) {
        legend.SetDeviceExtent(width, e.Y);
        legend.Invalidate();
    }
}

int TextsRight(const gfx::TFont& font, const std::vector<TPlacedText>& texts) {
    // The one-pixel bitmap just supplies a canvas to measure on. An empty list returns 0, so the
    // usual width wins in FitLegendWidth.
    gfx::TBitmap measure(1, 1);
    TCanvas& canvas = measure.Canvas();
    canvas.Font = font;
    int right = 0;
    for (const TPlacedText& t : texts)
        right = std::max(right, t.X + canvas.TextWidth(t.Text));
    return right;
}

void DrawSeamSample(TCanvas& canvas, const TRect& r, TColor colour, int pattern) {
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.Brush.Color = clBtnFace;
    canvas.Rectangle(r);
    canvas.Brush.Style = PatternStyle(pattern);
    canvas.Brush.Color = colour;
    canvas.Rectangle(r);
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
}

TStaticRoofLegend::TStaticRoofLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                     const QString& name)
    : TDrawableTextRect(manager, parent, name), AllData(allData) {
    SetLegendWorldSize(*this);
}

TStaticRoofLegend::~TStaticRoofLegend() = default;

// The result depends on the zoom, font, units and model option at the time of the call.
// DrawContent does not call it, so a change to one of these needs another call before the width
// follows.
void TStaticRoofLegend::FitToTexts() {
    const float zx = Scale.x;
    auto X = [zx](double v) { return TruncToInt(v * zx / 100); };
    std::vector<TPlacedText> texts;
    for (int i = 0; i < 5; ++i) {
        texts.push_back({X(118.75 + 75 * i), GetStringTableText(418 + i)});
        texts.push_back({X(118.75 + 75 * i), GetStringTableText(412 + i)});
    }
    texts.push_back({X(118.75 + 75 * 5), GetStringTableText(423)});
    texts.push_back({X(118.75 + 75 * 5), GetStringTableText(CurveFitNote())});
    texts.push_back(
        {UnitNoteX(), GetStringTableText(IsImperialUnits(AllData->OptionsData->Units) ? 440 : 439)});
    FitLegendWidth(*this, TextsRight(Font, texts), zx);
}

int TStaticRoofLegend::CurveFitNote() const {
    // The medium model draws the fitted boundary as a line, the large one fills the block band.
    return AllData->CalculationSetData->ModelOption == 2 ? 6342 : 6343;
}

int TStaticRoofLegend::MinedNoteX() const {
    // Four units right of the mined sample, which ends at 142 in DrawContent.
    return TruncToInt(146 * Scale.x / 100);
}

int TStaticRoofLegend::UnitNoteX() const {
    gfx::TBitmap measure(1, 1);
    measure.Canvas().Font = Font;
    // The note moves right when the mined text is long. At 100 % a text 30 pixels wide gives 146 +
    // 30 + 12 = 188, which beats 170; one 10 pixels wide gives 168, so 170 stays.
    const int afterNote = MinedNoteX() + measure.Canvas().TextWidth(GetStringTableText(6344)) + 12;
    return std::max(TruncToInt(170 * Scale.x / 100), afterNote);
}

void TStaticRoofLegend::DrawContent(TCanvas& canvas) {
    const TOptionsData& o = *AllData->OptionsData;
    const int w = Picture.Width();
    const int h = Picture.Height();
    const TColor brush = BackColour;
    canvas.Brush.Color = brush;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FillRect({0, 0, w, h});
    // Legend pixels at 100 %, scaled by the legend's zoom.
    const float zx = Scale.x, zy = Scale.y;
    auto X = [zx](double v) { return TruncToInt(v * zx / 100); };
    auto Y = [zy](double v) { return TruncToInt(v * zy / 100); };

    canvas.TextOut(X(5), Y(10), GetStringTableText(417));
    canvas.TextOut(X(5), Y(37), GetStringTableText(452));

    // The order must match the texts numbered from 418 and 412, which are picked by the same
    // index.
    const TColor colours[6] = {o.NoRelaxationColour,   o.LowRelaxationColour,  o.MediumRelaxationColour,
                               o.HighRelaxationColour, o.FullRelaxationColour, o.CurveFitColour};
    for (int i = 0; i < 6; ++i) {
        canvas.Brush.Color = colours[i];
        const int left = X(95 + 75 * i);
        // A box fills a quarter of its 75-unit column: the first runs from 95 to 113 at 100 %, and
        // its text starts at 118.
        const int right = X((i + 0.25) * 75 + 95);
        canvas.Rectangle(left, Y(10), right, Y(25));
        if (i < 5) canvas.Rectangle(left, Y(37), right, Y(52));
    }

    // The loop leaves the curve-fit colour in the brush, so the background colour is put back
    // before the texts are printed.
    canvas.Brush.Color = brush;
    for (int i = 0; i < 6; ++i) {
        const int x = X(118.75 + 75 * i);
        if (i < 5) {
            canvas.TextOut(x, Y(10), GetStringTableText(418 + i));
            canvas.TextOut(x, Y(37), GetStringTableText(412 + i));
        } else {
            canvas.TextOut(x, Y(10), GetStringTableText(423));
            canvas.TextOut(x, Y(37), GetStringTableText(CurveFitNote()));
        }
    }

    // Coal seams: the samples start at the first colour column, the mined one is named, the unit note
    // follows them.
    canvas.TextOut(X(5), Y(64), GetStringTableText(424));
    canvas.TextOut(MinedNoteX(), Y(64), GetStringTableText(6344));
    canvas.TextOut(UnitNoteX(), Y(64), GetStringTableText(IsImperialUnits(o.Units) ? 440 : 439));
    // Both samples are 21 units wide and share one colour; the pattern alone tells them apart.
    DrawSeamSample(canvas, {X(95), Y(64), X(116), Y(79)}, o.CoalSeamColour, o.CoalSeamPattern);
    DrawSeamSample(canvas, {X(121), Y(64), X(142), Y(79)}, o.CoalSeamColour, o.MinedCoalSeamPattern);

    // FrameRect needs a solid brush and relies on DrawSeamSample having left one. The frame comes
    // last so that nothing covers it.
    canvas.Brush.Color = Colour;
    canvas.FrameRect({0, 0, w, h});
}

} // namespace ostrel
