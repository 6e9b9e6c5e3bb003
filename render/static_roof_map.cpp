#include "render/static_roof_map.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "platform/gfx/colour_conversion.h"
#include "render/map_painting.h"
#include "render/result_colours.h"
#include "render/view_geometry.h"

#include <algorithm>
#include <vector>

namespace ostrel {

TStaticRoofMap::TStaticRoofMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                               const QString& name)
    : TDrawableUserFrame(manager, parent, name), AllData(allData) {
    const TSectionSizes sizes = SectionSizes(*allData);
    TWorldGeometry g;
    GetWorld(g);
    g.XD = sizes.MapWidth;
    g.YD = sizes.MapLength;
    g.ZD = static_cast<float>(allData->CalculationSetData->Resolution);
    SetWorld(g);
}

TStaticRoofMap::~TStaticRoofMap() = default;

void TStaticRoofMap::GetChildOrigin(float& x, float& y) const {
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    x = static_cast<float>(Origin.x + (imperial ? 180.444 : 55.0) * Scale.x * 0.01);
    y = Origin.y;
    if (CurrentView() != vwVertical) return;
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    // Without results the map's top edge lies R above the working seam.
    double depth = cells.empty()
                       ? AllData->WorkingSeamData->SeamDepth - AllData->CalculationSetData->Resolution
                       : cells.front().z;
    if (imperial) depth *= kFeetPerMetreDisplay;
    y = static_cast<float>(Origin.y - depth * Scale.y * 0.01);
}

namespace {

struct TCellRects {
    int Left, Right, MirrorLeft, MirrorRight, Top, Bottom;
    QRgb Colour;
};

// A curve segment drawn just before cell `Cell` in the stored order.
struct TSegment {
    TPoint From, To;
    std::size_t Cell;
};

} // namespace

void TStaticRoofMap::DrawCells(TCanvas& canvas, int w, int h, double a, double b) {
    (void)h;
    const TOptionsData& o = *AllData->OptionsData;
    const float D = AllData->WorkingSeamData->SeamDepth;
    const int R = AllData->CalculationSetData->Resolution;
    const bool medium = AllData->CalculationSetData->ModelOption == 2;
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    auto round = [](double v) { return RoundHalfAway(static_cast<float>(v)); };

    std::vector<TCellRects> rects;
    rects.reserve(cells.size());
    std::vector<TSegment> segments;
    int xL = round(55 * a);
    int xR = xL;
    bool havePrevious = false;
    float p = 0;
    const QRgb curveFit = gfx::ToQRgb(o.CurveFitColour);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const TCalculatedFractureDataItem& cell = cells[k];
        const float r = cell.z - (D - R);
        TCellRects c;
        c.Left = round((cell.x + 55) * a);
        c.Right = round((cell.x + 56) * a);
        c.MirrorLeft = round(w - (cell.x + 56) * a);
        c.MirrorRight = round(w - (cell.x + 55) * a);
        c.Top = round(r * b);
        c.Bottom = round((r + 1) * b);
        c.Colour = gfx::ToQRgb(RelaxationColour(o, cell.Fracture));
        if (medium) {
            const int y0 = havePrevious ? round(p * b) : TruncToInt(R * b);
            const int yTo = round(r * b);
            const TPoint left{xL, y0};
            xL = round((cell.Smooth + 55) * a);
            if (w / 2 > xL) segments.push_back({left, {xL, yTo}, k});
            const TPoint right{w - xR, y0};
            xR = round((cell.Smooth + 55) * a);
            if (w / 2 > xR) segments.push_back({right, {w - xR, yTo}, k});
            p = r;
            havePrevious = true;
        } else if (cell.Block) {
            c.Colour = curveFit;
        }
        rects.push_back(c);
    }

    // Cells are written straight into the picture; the curve lines go through the canvas in the order
    // that gives the picture of drawing each line just before its cell: segments of the first cell lie
    // under every cell, later ones lose the pixels that their row's cells cover.
    canvas.Pen.Color = o.CurveFitColour;
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    auto line = [&canvas](const TSegment& s) {
        canvas.MoveTo(s.From.X, s.From.Y);
        canvas.LineTo(s.To.X, s.To.Y);
    };
    for (const TSegment& s : segments)
        if (s.Cell == 0) line(s);

    QImage& image = Picture.Image();
    for (const TCellRects& c : rects) {
        FillPixels(image, c.Left, c.Top, c.Right, c.Bottom, c.Colour);
        FillPixels(image, c.MirrorLeft, c.Top, c.MirrorRight, c.Bottom, c.Colour);
    }

    for (const TSegment& s : segments) {
        if (s.Cell == 0) continue;
        // The pixels that the cells from s.Cell on cover in the segment's last row.
        const int y = s.To.Y;
        std::vector<std::pair<int, int>> covered;
        for (std::size_t k = s.Cell; k < rects.size(); ++k) {
            const TCellRects& c = rects[k];
            if (c.Top > y) break;
            if (c.Bottom <= y) continue;
            covered.emplace_back(c.Left, c.Right);
            covered.emplace_back(c.MirrorLeft, c.MirrorRight);
        }
        std::sort(covered.begin(), covered.end());
        canvas.SelectClipRect({0, 0, w, std::max(y, 0)});
        line(s);
        int x = 0;
        for (const auto& [from, to] : covered) {
            if (from > x) {
                canvas.SelectClipRect({x, y, from, y + 1});
                line(s);
            }
            x = std::max(x, to);
        }
        if (x < w) {
            canvas.SelectClipRect({x, y, w, y + 1});
            line(s);
        }
        canvas.RemoveClip();
    }
}

void TStaticRoofMap::DrawContent(TCanvas& canvas) {
    const TOptionsData& o = *AllData->OptionsData;
    const int w = Picture.Width();
    const int h = Picture.Height();
    const double a = ResultScale(Scale.x);
    const double b = ResultScale(Scale.y);
    canvas.Brush.Color = o.NoRelaxationColour;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FillRect({0, 0, w, h});
    if (CurrentView() == vwVertical) {
        DrawCells(canvas, w, h, a, b);
        DrawCoalSeams(canvas, *AllData, EMapKind::Roof, w, h, a, b);
        DrawWorkingSeamLabel(canvas, *AllData, EMapKind::Roof, w, h, a, b);
    } else {
        DrawPlan(canvas, *AllData, w, h, a);
    }
}

QString TStaticRoofMap::Readout(int mx, int my) const {
    const double a = ResultScale(Scale.x);
    const double b = ResultScale(Scale.y);
    if (CurrentView() != vwVertical) return PlanReadout(*AllData, mx, my, a, b);
    const float W = AllData->LongwallData->LWWidth;
    int X = TruncToInt(mx / a - 55);
    const int row = TruncToInt(my / b);
    const int half = RoundHalfAway(static_cast<float>(W * 0.5 + 55)) - 55;
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    const long long index = X < half ? static_cast<long long>(row) * half + X
                                     : static_cast<long long>(row) * half + (2 * half - X - 1);
    double value = 0;
    double depth = 0;
    // The column just beyond the mirrored half holds no cell.
    if (0 <= X && X < 2 * half && row >= 0 && index >= 0 && index < static_cast<long long>(cells.size())) {
        const TCalculatedFractureDataItem& cell = cells[static_cast<std::size_t>(index)];
        value = std::clamp(cell.Fracture, 0.0f, 100.0f);
        depth = cell.z;
    }
    if (IsImperialUnits(AllData->OptionsData->Units)) {
        X = TruncToInt(X * kFeetPerMetreDisplay);
        depth *= kFeetPerMetreDisplay;
    }
    return FormatText(319,
                      {value, static_cast<std::int64_t>(X), static_cast<std::int64_t>(TruncToInt(depth))});
}

bool TStaticRoofMap::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    const bool taken = TDrawableUserFrame::OnMouseMove(shift, x, y, info);
    const TPoint o = GetDeviceOrigin();
    info.SetStatusText(Readout(x - o.X, y - o.Y));
    return taken;
}

} // namespace ostrel
