#include "render/static_floor_map.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "model/worker_threads.h"
#include "platform/gfx/colour_conversion.h"
#include "render/map_painting.h"
#include "render/result_colours.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

#include <algorithm>
#include <vector>

namespace ostrel {

namespace {

// Where each run of cells of one row (the same whole metres of depth) starts. Every cell is read,
// those of the rows below the picture as well, so the cells are read in parts on the worker threads.
std::vector<std::size_t> RowStarts(const std::vector<TCalculatedStressDataItem>& cells) {
    const std::size_t n = cells.size();
    constexpr std::size_t kCellsPerPart = 8192;
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(n / kCellsPerPart, 64));
    std::vector<std::vector<std::size_t>> found(parts);
    ParallelRanges(parts, 0, [&](std::size_t from, std::size_t to) {
        for (std::size_t p = from; p < to; ++p) {
            std::vector<std::size_t>& starts = found[p];
            const std::size_t begin = n * p / parts, end = n * (p + 1) / parts;
            for (std::size_t k = begin; k < end; ++k)
                if (k == 0 ||
                    (cells[k].z != cells[k - 1].z && TruncToInt(cells[k].z) != TruncToInt(cells[k - 1].z)))
                    starts.push_back(k);
        }
    });
    std::vector<std::size_t> starts;
    for (const std::vector<std::size_t>& part : found)
        starts.insert(starts.end(), part.begin(), part.end());
    return starts;
}

} // namespace

TStaticFloorMap::TStaticFloorMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent,
                                 const QString& name)
    : TStaticResultMap(allData, manager, parent, name, 100) {}

TColor TStaticFloorMap::Background() const {
    return AllData->OptionsData->Stress0Colour;
}

double TStaticFloorMap::TopDepth() const {
    return AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness;
}

void TStaticFloorMap::DrawCells(TCanvas&, int w, int, double a, double b) {
    const TOptionsData& o = *AllData->OptionsData;
    const int top = TruncToInt(AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness);
    const QRgb background = gfx::ToQRgb(o.Stress0Colour);
    const QRgb shear = gfx::ToQRgb(o.ShearColour);
    const QRgb gas = gfx::ToQRgb(o.GasColour);
    const std::vector<TCalculatedStressDataItem>& cells = AllData->CalculatedStressData->Items;
    auto trunc = [](double v) { return TruncToInt(v); };
    QImage& image = Picture.Image();
    const int h = image.height();

    // A run of cells of one row covers two bands, the upper and the lower half; within each band every
    // fill spans the band's height, so each band is replayed on its own in the stored order: the cells,
    // the gas quarters in the upper half and the shear quarters in the lower one (the mirror cell's
    // quarters are the mirror images of the cell's).
    // A band per row of cells. Rows of cells that follow each other downwards (ordered) cover disjoint
    // pixel rows and get the background with their own rows, so every pixel is written once, and they
    // are written on the worker threads; otherwise the background comes first and the bands are
    // replayed one after the other, as stored.
    struct TBand {
        std::size_t Begin, End;
        int Y0, Y1, Ym, GapFrom;
    };
    std::vector<TBand> bands;
    bool ordered = true;
    int previousRow = 0;
    const std::vector<std::size_t> starts = RowStarts(cells);
    for (std::size_t j = 0; j < starts.size(); ++j) {
        const std::size_t k = starts[j], end = j + 1 < starts.size() ? starts[j + 1] : cells.size();
        const int zRow = TruncToInt(cells[k].z);
        if (k > 0)
            ordered = ordered && zRow >= previousRow &&
                      trunc((zRow - top) * b) >= trunc((previousRow - top + 1) * b);
        previousRow = zRow;
        const int r = zRow - top;
        const int y0 = trunc(r * b), y1 = trunc((r + 1) * b), ym = trunc((r + 0.5) * b);
        if (y1 > 0 && y0 < h) // outside the picture nothing is drawn
            bands.push_back({k, end, y0, y1, ym, 0});
    }
    if (!ordered) image.fill(background);
    int done = 0;
    for (TBand& bd : bands) {
        bd.GapFrom = done;
        if (ordered) done = std::max(done, bd.Y1);
    }
    // The pixel edges of a column, computed once per column before the bands are written on several
    // threads.
    struct TColumn {
        int X0, X1, Xm, M0, M1, Mm;
    };
    auto edges = [&](int c) {
        return TColumn{trunc(c * a),           trunc((c + 1) * a), trunc((c + 0.5) * a),
                       trunc(w - (c + 1) * a), trunc(w - c * a),   trunc(w - (c + 0.5) * a)};
    };
    // Rows of cells normally share their columns: those of the first row are kept.
    int lastColumn = -1;
    for (std::size_t k = 0; k < (bands.empty() ? 0 : bands.front().End); ++k)
        lastColumn = std::max(lastColumn, std::min(TruncToInt(cells[k].x + kFrameSideMargin), 65535));
    std::vector<TColumn> columns(static_cast<std::size_t>(lastColumn + 1));
    for (int c = 0; c <= lastColumn; ++c)
        columns[static_cast<std::size_t>(c)] = edges(c);
    // The strip between a row's last column and its mirror image: ordered bands fill it themselves, as
    // they are the only ones over its rows.
    const int last = TruncToInt(FloorLastColumn(AllData->LongwallData->LWWidth));
    const int gapLeft = trunc((last + 1) * a), gapRight = trunc(w - (last + 1) * a);
    const TStressColours stressColour(o);
    const TPixelRows rows(image);
    // An ordered band of cells in increasing columns, left of the centre and clear of their mirror
    // images, as the model writes them: no fill overlaps another, so runs of one colour are written as
    // one span, the band's first row is copied to its other rows and the quarters go in last. False
    // when the band is of another shape, which the fills one by one then draw whole (the band's rows
    // are all written again).
    auto drawPlainBand = [&](const TBand& bd) {
        if (!(a > 0)) return false;
        const int y0 = std::max(bd.Y0, 0), y1 = std::min(bd.Y1, h);
        FillRows(rows, bd.GapFrom, bd.Y0, background);
        if (y0 >= y1) return true;
        QRgb* const first = rows.Line(y0);
        std::fill(first, first + rows.Width, background);
        auto fill = [&](QRgb* line, int left, int right, QRgb c) {
            left = std::max(left, 0);
            right = std::min(right, rows.Width);
            if (left < right) std::fill(line + left, line + right, c);
        };
        struct TQuarter {
            int Left, Right;
            bool Upper;
        };
        std::vector<TQuarter> quarters;
        const int maxColumn = std::min(last, lastColumn);
        int previous = -1, runFrom = -1;
        float lastStress = 0;
        QRgb colour = 0, runColour = 0;
        bool gap = false;
        QRgb gapColour = 0;
        auto flush = [&] {
            if (runFrom < 0) return;
            const TColumn& f = columns[static_cast<std::size_t>(runFrom)];
            const TColumn& l = columns[static_cast<std::size_t>(previous)];
            fill(first, f.X0, l.X1, runColour);
            fill(first, l.M0, f.M1, runColour);
        };
        for (std::size_t i = bd.Begin; i < bd.End; ++i) {
            const TCalculatedStressDataItem& cell = cells[i];
            const int c = TruncToInt(cell.x + kFrameSideMargin);
            if (c <= previous || c > maxColumn) return false;
            const TColumn& e = columns[static_cast<std::size_t>(c)];
            if (i == bd.Begin || cell.Stress != lastStress) {
                colour = gfx::ToQRgb(stressColour(cell.Stress));
                lastStress = cell.Stress;
            }
            if (c == last) {
                gap = true;
                gapColour = colour;
            }
            if (runFrom < 0 || c != previous + 1 || colour != runColour) {
                flush();
                runFrom = c;
                runColour = colour;
            }
            previous = c;
            if (cell.Shear) {
                quarters.push_back({e.Xm, e.X1, false});
                quarters.push_back({e.M0, e.Mm, false});
            }
            if (cell.Gas) {
                quarters.push_back({e.X0, e.Xm, true});
                quarters.push_back({e.Mm, e.M1, true});
            }
        }
        if (previous >= 0 &&
            columns[static_cast<std::size_t>(previous)].X1 > columns[static_cast<std::size_t>(previous)].M0)
            return false;
        flush();
        if (gap) fill(first, gapLeft, gapRight, gapColour);
        for (int y = y0 + 1; y < y1; ++y)
            std::copy(first, first + rows.Width, rows.Line(y));
        for (const TQuarter& q : quarters) {
            const int from = q.Upper ? y0 : std::max(bd.Ym, y0), to = q.Upper ? std::min(bd.Ym, y1) : y1;
            for (int y = from; y < to; ++y)
                fill(rows.Line(y), q.Left, q.Right, q.Upper ? gas : shear);
        }
        return true;
    };
    auto drawBand = [&](const TBand& bd) {
        if (ordered && drawPlainBand(bd)) return;
        TPixelBand upper(rows, bd.Y0, bd.Ym);
        TPixelBand lower(rows, bd.Ym, bd.Y1);
        if (ordered) {
            FillRows(rows, bd.GapFrom, bd.Y0, background);
            upper.Clear(background);
            lower.Clear(background);
        }
        float lastStress = 0;
        QRgb colour = 0;
        bool gap = false;
        QRgb gapColour = 0;
        for (std::size_t i = bd.Begin; i < bd.End; ++i) {
            const TCalculatedStressDataItem& cell = cells[i];
            const int c = TruncToInt(cell.x + kFrameSideMargin);
            const TColumn e = c >= 0 && c <= lastColumn ? columns[static_cast<std::size_t>(c)] : edges(c);
            if (i == bd.Begin || cell.Stress != lastStress) {
                colour = gfx::ToQRgb(stressColour(cell.Stress));
                lastStress = cell.Stress;
            }
            if (c == last) {
                gap = true;
                gapColour = colour;
            }
            for (TPixelBand* band : {&upper, &lower}) {
                band->Fill(e.X0, e.X1, colour);
                band->Fill(e.M0, e.M1, colour);
            }
            if (cell.Shear) {
                lower.Fill(e.Xm, e.X1, shear);
                lower.Fill(e.M0, e.Mm, shear);
            }
            if (cell.Gas) {
                upper.Fill(e.X0, e.Xm, gas);
                upper.Fill(e.Mm, e.M1, gas);
            }
        }
        if (ordered && gap) {
            upper.Fill(gapLeft, gapRight, gapColour);
            lower.Fill(gapLeft, gapRight, gapColour);
        }
        upper.Finish();
        lower.Finish();
    };
    DrawBands(bands.size(), ordered, [&](std::size_t i) { drawBand(bands[i]); });
    if (ordered)
        FillRows(rows, done, h, background);
    else
        FillCentreGap(image, w, a, b, top);
}

void TStaticFloorMap::FillCentreGap(QImage& image, int w, double a, double b, int top) const {
    // The model's columns end 2 to 3 m short of the panel centre, about which the picture mirrors them;
    // the strip between a row's last column and its mirror image takes that column's stress colour.
    const std::vector<TCalculatedStressDataItem>& cells = AllData->CalculatedStressData->Items;
    const int last = TruncToInt(FloorLastColumn(AllData->LongwallData->LWWidth));
    const TStressColours stressColour(*AllData->OptionsData);
    for (const TCalculatedStressDataItem& cell : cells) {
        const int c = TruncToInt(cell.x + kFrameSideMargin);
        if (c != last) continue;
        const int x0 = TruncToInt((c + 1) * a), x1 = TruncToInt(w - (c + 1) * a);
        const int r = TruncToInt(cell.z) - top;
        const int y0 = std::max(TruncToInt(r * b), 0), y1 = std::min(TruncToInt((r + 1) * b), image.height());
        const QRgb colour = gfx::ToQRgb(stressColour(cell.Stress));
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                line[x] = colour;
        }
    }
}

QString TStaticFloorMap::SectionReadout(int mx, int my, double a, double b) const {
    mx = std::max(mx, 0);
    my = std::max(my, 0);
    int X = TruncToInt(mx / a);
    const int row = TruncToInt(my / b);
    const int n = FloorRowColumns(AllData->LongwallData->LWWidth);
    // The right half mirrors the left about the panel centre; the strip at the centre shows the last
    // column.
    const int mirrored = TruncToInt(FrameWidth(AllData->LongwallData->LWWidth)) - 1 - X;
    const int column = X < n ? X : std::clamp(mirrored, -1, n - 1);
    const long long index = column < 0 ? -1 : static_cast<long long>(row) * n + column;
    const std::vector<TCalculatedStressDataItem>& cells = AllData->CalculatedStressData->Items;
    double value = 0;
    int depth = 0;
    int below = 0; // the cell's row below the seam floor, as the map draws it
    const bool imperial = IsImperialUnits(AllData->OptionsData->Units);
    if (index >= 0 && index < static_cast<long long>(cells.size())) {
        const TCalculatedStressDataItem& cell = cells[static_cast<std::size_t>(index)];
        value = cell.Stress;
        depth = TruncToInt(cell.z);
        below = std::max(
            depth - TruncToInt(AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness),
            0);
        X -= kFrameSideMargin;
        if (imperial) {
            X = TruncToInt(X * kFeetPerMetreDisplay);
            depth = TruncToInt(depth * kFeetPerMetreDisplay);
            below = TruncToInt(below * kFeetPerMetreDisplay);
            value *= 145.038;
        }
    }
    return FormatText(6108, {value, GetStringTableText(imperial ? 6110 : 6109).toStdString(),
                             static_cast<std::int64_t>(X), static_cast<std::int64_t>(depth),
                             static_cast<std::int64_t>(below),
                             GetStringTableText(imperial ? 7617 : 7616).toStdString()});
}

} // namespace ostrel
