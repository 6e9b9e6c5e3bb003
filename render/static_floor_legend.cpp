#include "render/static_floor_legend.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "render/static_roof_legend.h"
#include "render/view_geometry.h"

namespace ostrel {

TStaticFloorLegend::TStaticFloorLegend(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                       const QString& name)
    : TDrawableTextRect(manager, parent, name), AllData(allData) {
    SetLegendWorldSize(*this);
}

TStaticFloorLegend::~TStaticFloorLegend() = default;

namespace {

constexpr int kUnitNoteX = 420;

} // namespace

void TStaticFloorLegend::FitToTexts() {
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    std::vector<TPlacedText> texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back({105 + 84 * (i < 5 ? i : i - 5), GetStringTableText((imperial ? 442 : 427) + i)});
    texts.push_back({kUnitNoteX, GetStringTableText(imperial ? 440 : 439)});
    // The floor legend is drawn at 100 % whatever its zoom.
    FitLegendWidth(*this, TextsRight(Font, texts), 100);
}

namespace {

// Button face with the upper-left 2 x 2 pixels of every 4 x 4 cell in the colour, as the map's quarters.
void DrawQuarterSample(TCanvas& canvas, int x, int y, TColor colour) {
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({x, y, x + 15, y + 15});
    canvas.Brush.Color = colour;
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
        const int column = i < 5 ? i : i - 5;
        const int y = i < 5 ? 10 : 37;
        canvas.Brush.Color = o.StressColour(i);
        canvas.Rectangle(85 + 84 * column, y, 100 + 84 * column, y + 15);
        canvas.Brush.Color = brush;
        canvas.TextOut(105 + 84 * column, y, GetStringTableText((imperial ? 442 : 427) + i));
    }

    canvas.TextOut(5, 65, GetStringTableText(424));
    DrawSeamSample(canvas, {85, 65, 106, 80}, o.CoalSeamColour, o.CoalSeamPattern);
    DrawSeamSample(canvas, {111, 65, 132, 80}, o.CoalSeamColour, o.MinedCoalSeamPattern);
    canvas.Brush.Color = brush;

    canvas.TextOut(160, 65, GetStringTableText(437));
    DrawQuarterSample(canvas, 215, 65, o.ShearColour);
    canvas.Brush.Color = brush;
    canvas.TextOut(255, 65, GetStringTableText(410));
    DrawQuarterSample(canvas, 300, 65, o.GasColour);
    canvas.Brush.Color = brush;

    canvas.TextOut(340, 65, GetStringTableText(438));
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({385, 65, 400, 80});
    canvas.Pen.Color = o.GoafLoadColour;
    for (int x = 386; x <= 398; x += 4) {
        canvas.MoveTo(x, 65);
        canvas.LineTo(x, 80);
    }
    canvas.Pen.Color = Colour;
    canvas.Brush.Color = brush;

    // In the samples' row after the load sample: the legend is 91 pixels high.
    canvas.TextOut(kUnitNoteX, 65, GetStringTableText(imperial ? 440 : 439));

    canvas.Brush.Color = Colour;
    canvas.FrameRect({0, 0, w, h});
}

} // namespace ostrel
