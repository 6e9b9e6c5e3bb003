/*
 * Paints the parts of the roof and floor maps and of the plan: plain pixel fills, coal seams with
 * their labels, ribs, face and computed section, and the text for a position in the plan.
 * Throughout, a and b are the pixels per metre across and down, and w and h the size in pixels.
 * The drawing functions append the rectangles they covered to the caller's lists, and metres
 * become pixels mostly through PixelCoord, which keeps extreme values within an int.
 */
#include "render/map_painting.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "render/section_frame.h"
#include "render/view_geometry.h"

#include <algorithm>

namespace ostrel {

// Right and bottom are exclusive. Rows are written as QRgb, so the image must have 32 bits per
// pixel.
void FillPixels(QImage& image, int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    // A rectangle wholly outside ends up reversed after the clipping: with width 100, 120 to 150
    // becomes 120 to 100, a range std::fill must not be given.
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + left, line + right, colour);
    }
}

// The band's pixels are worked out once, in its top row, and Finish copies them to the rows below.
// If clipping leaves no rows, Row is not assigned, and Clear and Finish return at once.
TPixelBand::TPixelBand(const TPixelRows& rows, int top, int bottom)
    : Rows(rows), Top(std::max(top, 0)), Bottom(std::min(bottom, rows.Height)), Width(rows.Width) {
    if (Top < Bottom) Row = Rows.Line(Top);
}

// Fills the top row only; the flag makes Finish copy the full width down instead of single spans.
void TPixelBand::Clear(QRgb background) {
    if (!Row) return;
    std::fill(Row, Row + Width, background);
    WholeRow = true;
}

void TPixelBand::Finish() {
    if (!Row) return;
    for (int y = Top + 1; y < Bottom; ++y) {
        QRgb* line = Rows.Line(y);
        if (WholeRow) {
            std::copy(Row, Row + Width, line);
            continue;
        }
        // Only the spans are copied, so that whatever the lower rows already hold beside them
        // stays.
        for (const TSpan& s : Spans)
            std::copy(Row + s.Left, Row + s.Right, line + s.Left);
    }
    Spans.clear();
}

void FillRows(const TPixelRows& rows, int from, int to, QRgb colour) {
    from = std::max(from, 0);
    to = std::min(to, rows.Height);
    for (int y = from; y < to; ++y) {
        QRgb* line = rows.Line(y);
        std::fill(line, line + rows.Width, colour);
    }
}

// The limit is 16,777,216, up to which a float holds every whole number exactly, and it leaves
// room in an int for the sums callers make. 1e9 becomes 16,777,216, NaN becomes -16,777,216.
int PixelCoord(double v) {
    constexpr double kLimit = 1 << 24;
    if (!(v > -kLimit)) v = -kLimit; // NaN as well
    if (v > kLimit) v = kLimit;
    return RoundHalfAway(static_cast<float>(v));
}

gfx::TBrushStyle PatternStyle(int code) {
    if (code < 0 || code > 7) return gfx::TBrushStyle::Solid;
    return static_cast<gfx::TBrushStyle>(code);
}

void DrawCoalSeams(gfx::TCanvas& canvas, const TAllData& data, EMapKind kind, int w, int h, double a,
                   double b, std::vector<gfx::TRect>& texts, std::vector<gfx::TRect>* bars) {
    const TOptionsData& o = *data.OptionsData;
    const float D = data.WorkingSeamData->SeamDepth;
    const float T = data.WorkingSeamData->SeamThickness;
    canvas.Pen.Style = gfx::TPenStyle::Clear;
    canvas.Pen.Color = clBlack;
    int s = 0;
    bool first = true;
    int previousY = 0, previousHeight = 0, previousWidth = 0;
    for (const TSeamDataItem& seam : data.SeamData->Items) {
        // The roof map has the working seam at its bottom edge, the floor map at its top. With D =
        // 400 and b = 5, a roof seam from 390 to 392 lies at h - 50 to h - 40; with T = 2, a floor
        // seam from 412 to 413 lies at 50 to 55.
        int y1, y2;
        if (kind == EMapKind::Roof) {
            y1 = PixelCoord(static_cast<float>((seam.DepthFrom - D) * b)) + h;
            y2 = PixelCoord(static_cast<float>((seam.DepthTo - D) * b)) + h;
        } else {
            y1 = PixelCoord(static_cast<float>((seam.DepthFrom - D - T) * b));
            y2 = PixelCoord(static_cast<float>((seam.DepthTo - D - T) * b));
        }
        // A seam starting above the lower edge of the previous label has its own label moved
        // sideways by the widths so far. After a label at 100 with height 15, a seam at 110 is
        // shifted and one at 115 starts afresh.
        if (first || previousY + previousHeight <= y1)
            s = 0;
        else
            s += previousWidth;
        first = false;

        const QString label = seam.SeamName + QChar(10);
        const gfx::TSize text = canvas.TextExtent(label);
        int xa = 0, xb = 0;
        // The bar stays open between xa and xb, across all labels of the shifted run.
        // Right-aligned labels move left, so xa moves; the others move right, so xb does. With w =
        // 800, a = 2, a text 60 wide and s = 60, right alignment gives 670 to 790 and left
        // alignment 20 to 140.
        switch (o.CoalSeamAlignment) {
        case 1:
            xa = TruncToInt(w - text.cx - 5 * a);
            xb = xa + text.cx;
            xa -= s;
            break;
        case 2:
            xa = TruncToInt((w - text.cx - 5 * a) * 0.5);
            xb = xa + text.cx + s;
            break;
        default:
            xa = TruncToInt(10 * a);
            xb = xa + text.cx + s;
            break;
        }

        // Filled without an outline, right and bottom edges excluded, so that a seam thinner than two
        // pixels still shows two rows.
        canvas.Brush.Style = PatternStyle(seam.Mined ? o.MinedCoalSeamPattern : o.CoalSeamPattern);
        canvas.Brush.Color = o.CoalSeamColour;
        const int bottom = std::max(y2, y1 + 2);
        canvas.FillRect({0, y1, xa, bottom});
        canvas.FillRect({xb, y1, w, bottom});
        // Recorded over the full width, label gap included, and clipped to the map; a seam wholly
        // outside is not recorded.
        if (bars && std::max(y1, bottom) > 0 && std::min(y1, bottom) < h)
            bars->push_back({0, std::max(std::min(y1, bottom), 0), w, std::min(std::max(y1, bottom), h)});

        canvas.Brush.Style = gfx::TBrushStyle::Clear;
        const int y = std::min(y1, y2);
        // With right alignment xa already contains the shift.
        const int x = o.CoalSeamAlignment == 1 ? xa : xa + s;
        canvas.TextOut(x, y, label);
        texts.push_back({x, y, x + text.cx, y + text.cy});

        previousY = y;
        previousHeight = text.cy;
        previousWidth = text.cx;
    }
}

void DrawWorkingSeamLabel(gfx::TCanvas& canvas, const TAllData& data, EMapKind kind, int w, int h, double a,
                          double b, std::vector<gfx::TRect>& texts) {
    const QString label = GetStringTableText(326, true);
    const gfx::TSize text = canvas.TextExtent(label);
    // Placed on the side away from left-aligned seam labels, and at the edge where the working
    // seam lies.
    const int x =
        data.OptionsData->CoalSeamAlignment == 0 ? TruncToInt(w - 1 * a - text.cx) : TruncToInt(1 * a);
    const int y = kind == EMapKind::Roof ? h - text.cy : TruncToInt(1 * b);
    canvas.Brush.Style = gfx::TBrushStyle::Clear;
    canvas.TextOut(x, y, label);
    texts.push_back({x, y, x + text.cx, y + text.cy});
}

void DrawPlan(gfx::TCanvas& canvas, const TAllData& data, int w, int h, double a, double b,
              std::vector<gfx::TRect>* bars) {
    canvas.Pen.Width = 2;
    auto round = [](double v) { return PixelCoord(v); };
    // A rib's outline with its two-pixel pen reaches a pixel beyond its rectangle on either side.
    const auto rib = [&](int left, int right) {
        canvas.Rectangle(left, 0, right, h);
        if (bars) bars->push_back({std::min(left, right) - 1, 0, std::max(left, right) + 1, h});
    };
    rib(round(50 * a), round(55 * a));
    rib(w - round(55 * a), w - round(50 * a));
    const float P = data.LongwallData->PillarWidth;
    // A width of 0 means no second pair of ribs. With P = 30 and a = 4 the left one runs from 81
    // to 101, and at w = 1000 its mirror image from 899 to 919.
    if (P != 0) {
        rib(round((50 - P) * a + 1), round((55 - P) * a + 1));
        rib(round(w - ((55 - P) * a + 1)), round(w - ((50 - P) * a + 1)));
    }
    DrawPlanFaceAndSection(canvas, data, w, a, b);
    // The call above leaves the brush clear, so it is set again before the frame is drawn.
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FrameRect({0, 0, w, h});
}

void DrawPlanFaceAndSection(gfx::TCanvas& canvas, const TAllData& data, int w, double a, double b) {
    // Between the ribs: the face as a solid line, the computed section as a dashed one, named by its
    // distance from the face.
    auto round = [](double v) { return PixelCoord(v); };
    const int left = round(55 * a), right = w - round(55 * a);
    const int face = round(kPlanFaceY * b);
    // A positive distance puts the section below the face: 20 m at b = 3 is about 60 pixels down.
    const int section = round((kPlanFaceY + data.CalculationSetData->Distance) * b);
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    canvas.Pen.Width = 3;
    canvas.MoveTo(left, face);
    canvas.LineTo(right, face);
    canvas.Pen.Width = 1;
    canvas.Pen.Style = gfx::TPenStyle::Dash;
    canvas.MoveTo(left, section);
    canvas.LineTo(right, section);
    canvas.Pen.Style = gfx::TPenStyle::Solid;
    const QString text = SectionDistanceText(data);
    canvas.Brush.Style = gfx::TBrushStyle::Clear;
    canvas.TextOut(left + 4, section - canvas.TextHeight(text) - 1, text);
}

QString FormatText(int identifier, const std::vector<FormatArg>& args) {
    // The text passes through UTF-8 both ways, so letters outside ASCII survive.
    return QString::fromStdString(FormatMessage(GetStringTableText(identifier).toStdString(), args));
}

QString PlanReadout(const TAllData& data, int mx, int my, double a, double b) {
    // Neither a nor b may be zero here.
    double X = mx / a - kFrameSideMargin;
    // Metres behind the face, as the plan's grid reads.
    double Y = my / b - kPlanFaceY;
    if (IsImperialUnits(data.OptionsData->Units)) {
        // Cut to whole metres before the conversion, so the reading in feet moves in steps of a
        // metre. Cutting goes towards zero: 0.6 m ahead of the face reads 0 as well.
        X = TruncToInt(X) * kFeetPerMetreDisplay;
        Y = TruncToInt(Y) * kFeetPerMetreDisplay;
    }
    return FormatText(322,
                      {static_cast<std::int64_t>(TruncToInt(X)), static_cast<std::int64_t>(TruncToInt(Y))});
}

} // namespace ostrel
