#include "render/static_roof_map.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "platform/gfx/colour_conversion.h"
#include "render/map_painting.h"
#include "render/result_colours.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ostrel {

TStaticRoofMap::TStaticRoofMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                               const QString& name)
    : TStaticResultMap(allData, manager, parent, name,
                       static_cast<float>(allData->CalculationSetData->Resolution)) {}

TColor TStaticRoofMap::Background() const {
    return AllData->OptionsData->NoRelaxationColour;
}

double TStaticRoofMap::TopDepth() const {
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    // Without results the map's top edge lies R above the working seam.
    return cells.empty() ? AllData->WorkingSeamData->SeamDepth - AllData->CalculationSetData->Resolution
                         : cells.front().z;
}

namespace {

// A curve segment drawn just before cell `Cell` in the stored order.
struct TSegment {
    TPoint From, To;
    std::size_t Cell;
};

struct TColumn {
    int Left, Right, MirrorLeft, MirrorRight;
};

} // namespace

void TStaticRoofMap::DrawCells(TCanvas& canvas, int w, int, double a, double b) {
    const TOptionsData& o = *AllData->OptionsData;
    const float D = AllData->WorkingSeamData->SeamDepth;
    const int R = AllData->CalculationSetData->Resolution;
    const bool medium = AllData->CalculationSetData->ModelOption == 2;
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    auto round = [](double v) { return RoundHalfAway(static_cast<float>(v)); };
    auto edges = [&](float x) {
        constexpr int next = kFrameSideMargin + 1;
        return TColumn{round((x + kFrameSideMargin) * a), round((x + next) * a), round(w - (x + next) * a),
                       round(w - (x + kFrameSideMargin) * a)};
    };

    // Runs of cells with the same pixel rows form one band. The edges of the columns at whole metres
    // of the first band (rows of cells normally share their columns) are computed once, before the
    // bands are written on several threads.
    struct TBand {
        std::size_t Begin, End;
        int Top, Bottom;
        int GapFrom; // rows from here to the band's top get the background
    };
    std::vector<TBand> bands;
    for (std::size_t k = 0; k < cells.size();) {
        const float z = cells[k].z;
        std::size_t end = k + 1;
        while (end < cells.size() && cells[end].z == z)
            ++end;
        const float r = z - (D - R);
        const int top = round(r * b), bottom = round((r + 1) * b);
        if (!bands.empty() && bands.back().Top == top && bands.back().Bottom == bottom)
            bands.back().End = end;
        else
            bands.push_back({k, end, top, bottom, 0});
        k = end;
    }
    int lastColumn = -1;
    for (std::size_t k = 0; k < (bands.empty() ? 0 : bands.front().End); ++k) {
        const float x = cells[k].x;
        const int i = TruncToInt(x);
        if (static_cast<float>(i) == x && i >= 0 && i < 65536) lastColumn = std::max(lastColumn, i);
    }
    std::vector<TColumn> columns(static_cast<std::size_t>(lastColumn + 1));
    for (int i = 0; i <= lastColumn; ++i)
        columns[static_cast<std::size_t>(i)] = edges(static_cast<float>(i));
    auto column = [&](float x) {
        const int i = TruncToInt(x);
        if (static_cast<float>(i) == x && i >= 0 && i <= lastColumn)
            return columns[static_cast<std::size_t>(i)];
        return edges(x);
    };

    std::vector<TSegment> segments;
    if (medium) {
        int xL = round(kFrameSideMargin * a);
        int xR = xL;
        bool havePrevious = false;
        int previousTop = 0;
        float lastSmooth = 0;
        int smoothX = 0;
        for (const TBand& bd : bands) {
            const int top = bd.Top;
            for (std::size_t k = bd.Begin; k < bd.End; ++k) {
                const TCalculatedFractureDataItem& cell = cells[k];
                // p's row top is the previous cell's top, computed the same way.
                const int y0 = havePrevious ? previousTop : TruncToInt(R * b);
                if (!havePrevious || cell.Smooth != lastSmooth) {
                    smoothX = round((cell.Smooth + kFrameSideMargin) * a);
                    lastSmooth = cell.Smooth;
                }
                const TPoint left{xL, y0};
                xL = smoothX;
                // Within a row the line stays where it is, which draws nothing.
                if (w / 2 > xL && !(left == TPoint{xL, top})) segments.push_back({left, {xL, top}, k});
                const TPoint right{w - xR, y0};
                xR = smoothX;
                if (w / 2 > xR && !(right == TPoint{w - xR, top}))
                    segments.push_back({right, {w - xR, top}, k});
                previousTop = top;
                havePrevious = true;
            }
        }
    }

    // Cells are written straight into the picture; the curve lines go through the canvas in the order
    // that gives the picture of drawing each line just before its cell: segments of the first cell lie
    // under every cell, later ones lose the pixels that the cells from theirs on cover in its last row.
    canvas.Pen.Color = o.CurveFitColour;
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    auto line = [&canvas](const TSegment& s) {
        canvas.MoveTo(s.From.X, s.From.Y);
        canvas.LineTo(s.To.X, s.To.Y);
    };
    // Rows of cells that follow each other downwards get the background with their first pixel row,
    // so every pixel is written once; otherwise (or under a first line) the background comes first.
    const QRgb background = gfx::ToQRgb(o.NoRelaxationColour);
    bool ordered = true;
    int done = 0; // rows above hold their final background
    for (std::size_t k = 0; k < bands.size(); ++k) {
        // Neighbouring bands differ in their rows: the same top means overlapping rows.
        if (k > 0)
            ordered = ordered && bands[k].Top != bands[k - 1].Top && bands[k].Top >= bands[k - 1].Bottom;
        bands[k].GapFrom = done;
        done = std::max(done, bands[k].Bottom);
    }
    for (const TSegment& s : segments)
        ordered = ordered && s.Cell != 0;
    QImage& image = Picture.Image();
    if (!ordered) {
        image.fill(background);
        for (const TSegment& s : segments)
            if (s.Cell == 0) line(s);
        canvas.Flush();
    }
    // Ordered bands cover disjoint rows, so they are written on the worker threads; the picture is the
    // same as writing them one after the other.
    const QRgb curveFit = gfx::ToQRgb(o.CurveFitColour);
    const TRelaxationColours relaxationColour(o);
    const TPixelRows rows(image);
    auto drawBand = [&](const TBand& bd) {
        TPixelBand band(rows, bd.Top, bd.Bottom);
        if (ordered) {
            FillRows(rows, bd.GapFrom, bd.Top, background);
            band.Clear(background);
        }
        float lastFracture = 0;
        QRgb colour = 0;
        for (std::size_t i = bd.Begin; i < bd.End; ++i) {
            const TCalculatedFractureDataItem& cell = cells[i];
            if (i == bd.Begin || cell.Fracture != lastFracture) {
                colour = gfx::ToQRgb(relaxationColour(cell.Fracture));
                lastFracture = cell.Fracture;
            }
            const TColumn c = column(cell.x);
            const QRgb fill = !medium && cell.Block ? curveFit : colour;
            band.Fill(c.Left, c.Right, fill);
            band.Fill(c.MirrorLeft, c.MirrorRight, fill);
        }
        band.Finish();
    };
    DrawBands(bands.size(), ordered, [&](std::size_t i) { drawBand(bands[i]); });
    if (ordered) FillRows(rows, done, rows.Height, background);

    // The pixels that the cells from a segment's cell on cover in the segment's last row, merged into
    // spans; both segments of a row share them. The left halves arrive from left to right and their
    // mirror images from right to left, so each list stays in order as it grows and the two are merged
    // without sorting (an order the cells do not keep is sorted).
    std::size_t coveredFrom = cells.size();
    std::vector<std::pair<int, int>> covered, left, mirrored;
    auto add = [](std::vector<std::pair<int, int>>& spans, int from, int to) {
        if (!spans.empty() && from <= spans.back().second && to >= spans.back().first)
            spans.back() = {std::min(from, spans.back().first), std::max(to, spans.back().second)};
        else
            spans.emplace_back(from, to);
    };
    // Each cell's segments are drawn whole over the finished cells (clipped to the rows down to their
    // last when they rise), and the pixels that the cells cover in that last row are put back: the
    // picture of clipping the lines to everything else, at two lines a cell.
    std::vector<QRgb> kept;
    for (std::size_t first = 0; first < segments.size();) {
        const std::size_t cell = segments[first].Cell;
        std::size_t end = first + 1;
        while (end < segments.size() && segments[end].Cell == cell)
            ++end;
        if (cell == 0) {
            first = end;
            continue;
        }
        const int y = segments[first].To.Y;
        if (cell != coveredFrom) {
            coveredFrom = cell;
            covered.clear();
            left.clear();
            mirrored.clear();
            auto bd = std::upper_bound(bands.begin(), bands.end(), cell,
                                       [](std::size_t k, const TBand& band) { return k < band.Begin; }) -
                      1;
            for (; bd != bands.end(); ++bd) {
                if (bd->Top > y) break;
                if (bd->Bottom <= y) continue;
                for (std::size_t k = std::max(bd->Begin, cell); k < bd->End; ++k) {
                    const TColumn c = column(cells[k].x);
                    add(left, c.Left, c.Right);
                    add(mirrored, c.MirrorLeft, c.MirrorRight);
                }
            }
            std::reverse(mirrored.begin(), mirrored.end());
            if (std::is_sorted(left.begin(), left.end()) &&
                std::is_sorted(mirrored.begin(), mirrored.end())) {
                std::merge(left.begin(), left.end(), mirrored.begin(), mirrored.end(),
                           std::back_inserter(covered));
            } else {
                covered.insert(covered.end(), left.begin(), left.end());
                covered.insert(covered.end(), mirrored.begin(), mirrored.end());
                std::sort(covered.begin(), covered.end());
            }
        }
        // The covered pixels of the last row, within the picture.
        const bool rowInside = y >= 0 && y < rows.Height;
        QRgb* row = rowInside ? rows.Line(y) : nullptr;
        kept.clear();
        if (row)
            for (const auto& [from, to] : covered)
                for (int x = std::max(from, 0); x < std::min(to, w); ++x)
                    kept.push_back(row[x]);
        bool rises = false;
        for (std::size_t i = first; i < end; ++i)
            rises = rises || segments[i].From.Y > y;
        if (rises) canvas.SelectClipRect({0, 0, w, std::max(y + 1, 0)});
        for (std::size_t i = first; i < end; ++i)
            line(segments[i]);
        if (rises) canvas.RemoveClip();
        if (row) {
            std::size_t n = 0;
            for (const auto& [from, to] : covered)
                for (int x = std::max(from, 0); x < std::min(to, w); ++x)
                    row[x] = kept[n++];
        }
        first = end;
    }
}

QString TStaticRoofMap::SectionReadout(int mx, int my, double a, double b) const {
    const float W = AllData->LongwallData->LWWidth;
    int X = TruncToInt(mx / a - kFrameSideMargin);
    const int row = TruncToInt(my / b);
    const int half = RoofHalfColumns(W);
    const std::vector<TCalculatedFractureDataItem>& cells = AllData->CalculatedFractureData->Items;
    const long long index = X < half ? static_cast<long long>(row) * half + X
                                     : static_cast<long long>(row) * half + (2 * half - X - 1);
    double value = 0;
    double depth = 0;
    double height = 0; // of the cell's top above the working seam, as its depth is read
    // The column just beyond the mirrored half holds no cell.
    if (0 <= X && X < 2 * half && row >= 0 && index >= 0 && index < static_cast<long long>(cells.size())) {
        const TCalculatedFractureDataItem& cell = cells[static_cast<std::size_t>(index)];
        value = std::clamp(cell.Fracture, 0.0f, 100.0f);
        depth = cell.z;
        height = static_cast<double>(AllData->WorkingSeamData->SeamDepth) - cell.z;
    }
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    if (imperial) {
        X = TruncToInt(X * kFeetPerMetreDisplay);
        depth *= kFeetPerMetreDisplay;
        height *= kFeetPerMetreDisplay;
    }
    return FormatText(6107,
                      {value, static_cast<std::int64_t>(X), static_cast<std::int64_t>(TruncToInt(depth)),
                       static_cast<std::int64_t>(TruncToInt(std::max(height, 0.0))),
                       GetStringTableText(imperial ? 7617 : 7616).toStdString()});
}

} // namespace ostrel
