/*
 * Draws the legend of the floor model: ten stress colours in two rows of five, then one row of
 * seam, shear, gas and load samples ending in the unit note. FitToTexts measures the texts that
 * can reach furthest right and sets the width from them, while DrawContent paints into the picture
 * at that width. Both take the bottom row's offset from SamplesShift, so measured and painted
 * positions agree only while their coordinates are changed together.
 */
#include "render/static_floor_legend.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "platform/gfx/bitmap.h"
#include "render/static_roof_legend.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

TStaticFloorLegend::TStaticFloorLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                       const QString& name)
    : TDrawableTextRect(manager, parent, name), AllData(allData) {
    SetLegendWorldSize(*this);
}

TStaticFloorLegend::~TStaticFloorLegend() = default;

namespace {

// Left edge of the unit note before SamplesShift is added.
constexpr int kUnitNoteX = 420;
constexpr int kMinedNoteX = 117;

} // namespace

// Pixels by which everything after the mined-seam note moves right. The next text normally starts
// at 160, so with a 3 pixel gap a note up to 40 pixels wide gives 0, and one of 60 gives 117 + 60
// + 3 - 160 = 20. The 1 x 1 bitmap serves only to measure in the legend's font.
int TStaticFloorLegend::SamplesShift() const {
    gfx::TBitmap measure(1, 1);
    measure.Canvas().Font = Font;
    return std::max(0, kMinedNoteX + measure.Canvas().TextWidth(GetStringTableText(6344)) + 3 - 160);
}

// Must run again after the font or the units change, since drawing does not adjust the width.
void TStaticFloorLegend::FitToTexts() {
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    std::vector<TPlacedText> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back({105 + 84 * (i < 5 ? i : i - 5), GetStringTableText((imperial ? 442 : 427) + i)});
    texts.push_back({kUnitNoteX + SamplesShift(), GetStringTableText(imperial ? 440 : 439)});
    // The floor legend is drawn at 100 % whatever its zoom.
    FitLegendWidth(*this, TextsRight(Font, texts), 100);
}

namespace {

// Button face with the upper-left 2 x 2 pixels of every 4 x 4 cell in the colour, as the map's quarters.
void DrawQuarterSample(TCanvas& canvas, int x, int y, TColor colour) {
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({x, y, x + 15, y + 15});
    canvas.Brush.Color = colour;
    // Cells start at 0, 4, 8 and 12, so the last square ends at 14, inside the 15 pixel face.
    for (int dx = 0; dx < 16; dx += 4)
        for (int dy = 0; dy < 16; dy += 4)
            canvas.FillRect({x + dx, y + dy, x + dx + 2, y + dy + 2});
}

} // namespace

void TStaticFloorLegend::DrawContent(TCanvas& canvas) {
    const TOptionsData& o = *AllData->OptionsData;
    const bool imperial = IsImperialUnits(o.Units);
    const int w = Picture.Width();
    const int h = Picture.Height();
    const TColor brush = BackColour;
    canvas.Brush.Color = brush;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FillRect({0, 0, w, h});

    canvas.TextOut(5, 15, GetStringTableText(425));
    canvas.TextOut(5, 33, GetStringTableText(imperial ? 441 : 426));
    for (int i = 0; i < 10; ++i) {
        // Entry 7, for example, falls in column 2 of the lower row: its box starts at x = 253 and
        // its label at 273.
        const int column = i < 5 ? i : i - 5;
        const int y = i < 5 ? 10 : 37;
        canvas.Brush.Color = o.StressColour(i);
        canvas.Rectangle(85 + 84 * column, y, 100 + 84 * column, y + 15);
        canvas.Brush.Color = brush;
        canvas.TextOut(105 + 84 * column, y, GetStringTableText((imperial ? 442 : 427) + i));
    }

    // The seam samples narrower than before, the mined one named beside it; a longer name moves the
    // samples after it.
    canvas.TextOut(5, 65, GetStringTableText(424));
    DrawSeamSample(canvas, {85, 65, 98, 80}, o.CoalSeamColour, o.CoalSeamPattern);
    DrawSeamSample(canvas, {101, 65, 114, 80}, o.CoalSeamColour, o.MinedCoalSeamPattern);
    canvas.Brush.Color = brush;
    canvas.TextOut(kMinedNoteX, 65, GetStringTableText(6344));
    const int s = SamplesShift();

    canvas.TextOut(160 + s, 65, GetStringTableText(437));
    DrawQuarterSample(canvas, 215 + s, 65, o.ShearColour);
    canvas.Brush.Color = brush;
    canvas.TextOut(255 + s, 65, GetStringTableText(410));
    DrawQuarterSample(canvas, 300 + s, 65, o.GasColour);
    canvas.Brush.Color = brush;

    canvas.TextOut(340 + s, 65, GetStringTableText(438));
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({385 + s, 65, 400 + s, 80});
    canvas.Pen.Color = o.GoafLoadColour;
    // Four upright lines, at 386, 390, 394 and 398 before the shift, stay inside the face.
    for (int x = 386 + s; x <= 398 + s; x += 4) {
        canvas.MoveTo(x, 65);
        canvas.LineTo(x, 80);
    }
    canvas.Pen.Color = Colour;
    canvas.Brush.Color = brush;

    // In the samples' row after the load sample: the legend is 91 pixels high.
    canvas.TextOut(kUnitNoteX + s, 65, GetStringTableText(imperial ? 440 : 439));

    // The frame takes the brush colour and comes last, so that no fill covers it.
    canvas.Brush.Color = Colour;
    canvas.FrameRect({0, 0, w, h});
}

} // namespace ostrel
