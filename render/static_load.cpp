#include "render/static_load.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "render/map_painting.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

TStaticLoad::TStaticLoad(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDrawableUserDefined(manager, parent, name), AllData(allData) {
    const TSectionSizes sizes = SectionSizes(*allData);
    TWorldGeometry g;
    GetWorld(g);
    g.XD = sizes.LoadWidth;
    g.YD = sizes.LoadHeight;
    g.ZD = sizes.LoadHeight;
    SetWorld(g);
}

TStaticLoad::~TStaticLoad() = default;

void TStaticLoad::DrawContent(TCanvas& canvas) {
    const int w = Picture.Width();
    const int h = Picture.Height();
    const double a = ResultScale(Scale.x);
    canvas.Brush.Color = BackColour;
    canvas.Brush.Style = BackStyle;
    canvas.FillRect({0, 0, w, h});

    canvas.Brush.Color = AllData->OptionsData->GoafLoadColour;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    const double s = 0.1 * AllData->WorkingSeamData->SeamDepth;
    auto fill = [&canvas](int x1, int y1, int x2, int y2) {
        canvas.FillRect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    };
    for (const TCalculatedLoadDataItem& row : AllData->CalculatedLoadData->Items) {
        if (row.Load == 0) continue;
        const int x1 = TruncToInt(row.x * a - 1);
        const int x2 = TruncToInt(row.x * a + 1);
        // A load of s fills the plot's height, which is 25 pixels at 100 % and follows the zoom.
        const int top = TruncToInt((1 - row.Load / s) * h);
        fill(x1, h, x2, top);
        fill(w - x1, h, w - x2, top);
    }

    // The floor page's working seam lies between this plot and the map. Its label stands just above
    // the seam, as on the roof page, where it covers neither cells nor grid labels.
    canvas.Font = gfx::TFont{};
    const QString label = GetStringTableText(326, true);
    const gfx::TSize text = canvas.TextExtent(label);
    const int x =
        AllData->OptionsData->CoalSeamAlignment == 0 ? TruncToInt(w - 1 * a - text.cx) : TruncToInt(1 * a);
    // On the plot's own background, so that the bars beyond the panel do not run through it.
    canvas.Brush.Color = BackColour;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.TextOut(x, h - text.cy, QString(label).remove(QChar(10)));
}

QString TStaticLoad::Readout(int mx, int) const {
    const double a = ResultScale(Scale.x);
    const float W = AllData->LongwallData->LWWidth;
    int X = TruncToInt(mx / a);
    // The rows cover the left half; the right half mirrors them about the panel centre.
    if (X > FloorLastColumn(W)) X = TruncToInt(FrameWidth(W)) - X;
    for (const TCalculatedLoadDataItem& row : AllData->CalculatedLoadData->Items) {
        if (TruncToInt(row.x) != X) continue;
        double position = row.x;
        if (IsImperialUnits(AllData->OptionsData->Units)) position *= kFeetPerMetreDisplay;
        return FormatText(317, {static_cast<double>(row.Load), position});
    }
    return {};
}

bool TStaticLoad::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    const bool taken = TDrawableUserDefined::OnMouseMove(shift, x, y, info);
    ShowReadout(*this, x, y, info);
    return taken;
}

} // namespace ostrel
