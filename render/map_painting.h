#pragma once

// Drawing shared by the roof and floor maps: direct pixel fills of the cell pictures, the coal seams
// with their labels, the working-seam label, the plan of the horizontal page and the readouts.

#include "common/colours.h"
#include "common/number_format.h"
#include "drawables/custom_event_info.h"
#include "model/worker_threads.h"
#include "platform/gfx/canvas.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <vector>

namespace ostrel {

class TAllData;

// Fills [left, right) x [top, bottom) clipped to the image, the pixels FillRect would paint.
void FillPixels(QImage& image, int left, int top, int right, int bottom, QRgb colour);

// One band of pixel rows that a run of cells covers from its top to its bottom: each fill is written
// into the band's first row, and Finish copies the covered spans to the other rows. The picture is the
// one that filling every rectangle in turn gives, at a fraction of the writes.
// The rows of a picture, taken once so that threads can write disjoint rows without touching the
// image object itself.
struct TPixelRows {
    explicit TPixelRows(QImage& image)
        : Bits(image.bits()), Stride(image.bytesPerLine()), Width(image.width()), Height(image.height()) {}
    QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(Bits + y * Stride); }
    uchar* Bits;
    qsizetype Stride;
    int Width, Height;
};

class TPixelBand {
public:
    TPixelBand(const TPixelRows& rows, int top, int bottom);
    TPixelBand(QImage& image, int top, int bottom) : TPixelBand(TPixelRows(image), top, bottom) {}
    bool Empty() const { return Row == nullptr; }
    void Fill(int left, int right, QRgb colour);
    void Finish();
    // For a band over background only: the first row starts as background and is copied whole.
    void Clear(QRgb background);

private:
    struct TSpan {
        int Left, Right;
    };
    TPixelRows Rows;
    int Top = 0, Bottom = 0, Width = 0;
    QRgb* Row = nullptr;
    std::vector<TSpan> Spans;
    bool WholeRow = false;
};

// Inline: the maps call it several times for every cell.
inline void TPixelBand::Fill(int left, int right, QRgb colour) {
    left = std::max(left, 0);
    right = std::min(right, Width);
    if (!Row || left >= right) return;
    std::fill(Row + left, Row + right, colour);
    if (WholeRow) return; // the whole row is copied: no spans to keep
    // Spans that touch are merged; cells arrive in runs across a half, so few spans remain. Spans that
    // still overlap are copied twice, which gives the same pixels.
    for (std::size_t i = Spans.size(); i-- > 0 && i + 2 >= Spans.size();) {
        TSpan& s = Spans[i];
        if (left <= s.Right && right >= s.Left) {
            s.Left = std::min(s.Left, left);
            s.Right = std::max(s.Right, right);
            return;
        }
    }
    Spans.push_back({left, right});
}

// Calls draw(i) for the bands 0 ... count - 1: on the worker threads when the bands cover disjoint
// rows (the picture is then the same as drawing them in order), else in order on this thread. A
// picture of a few bands is written by the caller alone.
template <class F> void DrawBands(std::size_t count, bool disjoint, F&& draw) {
    constexpr std::size_t kBandsForThreads = 16;
    if (!disjoint || count < kBandsForThreads) {
        for (std::size_t i = 0; i < count; ++i)
            draw(i);
        return;
    }
    ParallelRanges(count, 0, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            draw(i);
    });
}

// Writes the background into the rows [from, to) of the image.
void FillRows(const TPixelRows& rows, int from, int to, QRgb colour);
inline void FillRows(QImage& image, int from, int to, QRgb colour) {
    FillRows(TPixelRows(image), from, to, colour);
}

// A device coordinate: v rounded as RoundHalfAway(float(v)) does, kept within +-2^24 pixels, far
// beyond any picture, so that sums and differences of coordinates cannot overflow whatever the
// project's values (a pillar width of 1e30 would otherwise give INT_MIN, and w - INT_MIN overflows).
int PixelCoord(double v);

// Brush style of a stored pattern code (0 solid ... 7 diagonal cross); unknown codes draw solid.
gfx::TBrushStyle PatternStyle(int code);

// Where the map's top edge lies: the roof map ends at the working seam (its bottom edge), the floor
// map starts at the seam floor (its top edge).
enum class EMapKind { Roof, Floor };

// The project's coal seams across the map, each with a gap for its label; labels of seams too close
// to the previous one step sideways. Each label's rectangle is added to texts, each seam's bar (the
// rows it covers across the map) to bars when given.
void DrawCoalSeams(gfx::TCanvas& canvas, const TAllData& data, EMapKind kind, int w, int h, double a,
                   double b, std::vector<gfx::TRect>& texts, std::vector<gfx::TRect>* bars = nullptr);

// Text 326 beside the working seam; its rectangle is added to texts.
void DrawWorkingSeamLabel(gfx::TCanvas& canvas, const TAllData& data, EMapKind kind, int w, int h, double a,
                          double b, std::vector<gfx::TRect>& texts);

// The panel in plan: the two headings, those beyond the pillars, and a frame.
// The ribs' rectangles go to bars when given.
void DrawPlan(gfx::TCanvas& canvas, const TAllData& data, int w, int h, double a, double b,
              std::vector<gfx::TRect>* bars = nullptr);
// The face and the computed section across the panel in plan.
void DrawPlanFaceAndSection(gfx::TCanvas& canvas, const TAllData& data, int w, double a, double b);

// Text 322 for a pointer offset (mx, my) from the map's origin on the horizontal page.
QString PlanReadout(const TAllData& data, int mx, int my, double a, double b);

// Puts on the status line what drawable d reads at the pointer's page pixel (x, y), measured from its
// origin; a status text set before (or an empty readout) leaves the line as it is.
template <class TReading> void ShowReadout(const TReading& d, int x, int y, TCustomEventInfo& info) {
    const auto o = d.GetDeviceOrigin();
    info.SetStatusText(d.Readout(x - o.X, y - o.Y));
}

// Formats a text of the text table with printf-style arguments (real or integer).
QString FormatText(int identifier, const std::vector<FormatArg>& args);

} // namespace ostrel
