#include "drawables/drawable_grid.h"

#include "common/rounding.h"
#include "drawables/drawable_text_rect.h"
#include "drawables/drawable_user_defined.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// Pixels that keep neighbouring ticks' labels apart at the least; labels wider than that ask for more.
constexpr int kMinimumTickPixels = 28;
// Free pixels between a label's text and the edge of its box.
constexpr int kPadX = 2;
constexpr int kPadY = 1;
// Half the width of the band around the centre line that no label enters.
constexpr int kCentreBand = 3;

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

struct TLabel {
    TRect Box;
    QString Text;
};

// The labels placed so far and what they must keep clear of.
struct TLabelLayout {
    std::vector<TLabel> Labels;
    std::vector<TRect> Obstacles;

    bool Free(const TRect& box) const {
        for (const TRect& r : Obstacles)
            if (Overlap(box, r)) return false;
        for (const TLabel& l : Labels)
            if (Overlap(box, l.Box)) return false;
        return true;
    }
    bool Place(const TRect& box, const QString& text) {
        if (!Free(box)) return false;
        Labels.push_back({box, text});
        return true;
    }
    // A title at its place, else the nearest free place along its row in the direction dx (-1 or 1),
    // within [left, right).
    bool PlaceAlong(const TRect& box, const QString& text, int dx, int left, int right) {
        for (TRect r = box; r.Left >= left && r.Right <= right; r = r.Translated(dx, 0))
            if (Place(r, text)) return true;
        return false;
    }
    // A row label where its tick's level is free, else just above or below the bar that crosses it,
    // the nearer first, within a label's height of its tick; else none.
    bool PlaceOffBars(const TRect& box, const QString& text, const std::vector<TRect>& bars, int top,
                      int bottom) {
        if (Place(box, text)) return true;
        const int h = box.Bottom - box.Top;
        for (const TRect& bar : bars) {
            if (!Overlap(box, bar)) continue;
            const TRect above = box.Translated(0, bar.Top - box.Bottom);
            const TRect below = box.Translated(0, bar.Bottom - box.Top);
            const bool aboveFirst = box.Bottom - bar.Top <= bar.Bottom - box.Top;
            for (const TRect& r : aboveFirst ? std::array{above, below} : std::array{below, above})
                if (std::abs(r.Top - box.Top) <= h && r.Top >= top && r.Bottom <= bottom && Place(r, text))
                    return true;
            return false;
        }
        return false;
    }
};

// The box of a text whose top-left corner is at (x, y).
TRect LabelBox(int x, int y, gfx::TSize text) {
    return {x - kPadX, y - kPadY, x + text.cx + kPadX, y + text.cy + kPadY};
}

QString TickText(double value) {
    const long long v = std::llround(value);
    return QString::number(v == 0 ? 0 : v);
}

} // namespace

TDrawableGrid::TDrawableGrid(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfGrid);
    Movable = false;
    Resizable = false;
}

void TDrawableGrid::SetResolution(float rx, float ry) {
    Spacing *= Resolution.x / rx;
    OffsetX *= Resolution.x / rx;
    ColumnZero *= Resolution.x / rx;
    LabelOffsetY *= Resolution.y / ry;
    TDynamicDrawable::SetResolution(rx, ry);
}

bool TDrawableGrid::HitTestPoint(int, int) const {
    return false;
}

void TDrawableGrid::SetShowCentreLine(bool on) {
    ShowCentreLine = on;
}
void TDrawableGrid::SetCentreLineColour(TColor colour) {
    CentreLineColour = colour;
}
void TDrawableGrid::SetSpacing(float units) {
    Spacing = units;
}
void TDrawableGrid::SetOffset(float x, float y) {
    OffsetX = x;
    LabelOffsetY = y;
}

float TDrawableGrid::Step(float pixelsPerUnit, int minimumPixels) const {
    const std::vector<float> steps = TickSteps.empty() ? std::vector<float>{Spacing} : TickSteps;
    for (const float step : steps)
        if (step > 0 && step * pixelsPerUnit >= minimumPixels) return step;
    return steps.back();
}

float TDrawableGrid::ColumnStep(const TCanvas& canvas) const {
    float sx = 100, sy = 100;
    if (Parent) Parent->GetScale(sx, sy);
    const float perUnit = Resolution.x * sx * 0.01f;
    // Room for the widest label of the axis beside its tick.
    const float span = Parent ? std::abs(Extent.x) : 0;
    const int widest =
        std::max(canvas.TextWidth(TickText(-ColumnZero)), canvas.TextWidth(TickText(span - ColumnZero)));
    return Step(perUnit, std::max(kMinimumTickPixels, widest + 2 * kPadX + 8));
}

float TDrawableGrid::RowStep(const TCanvas& canvas) const {
    float sx = 100, sy = 100;
    if (Parent) Parent->GetScale(sx, sy);
    return Step(Resolution.y * sy * 0.01f,
                std::max(kMinimumTickPixels, canvas.TextHeight(QStringLiteral("0")) + 2 * kPadY + 8));
}

void TDrawableGrid::DrawShape(TCanvas& canvas) {
    if (!Parent || Dragging()) return;
    Parent->GetOrigin(Origin.x, Origin.y);
    Parent->GetExtent(Extent.x, Extent.y);
    float sx = 100, sy = 100;
    Parent->GetScale(sx, sy);
    const double perX = Resolution.x * sx * 0.01;
    const double perY = Resolution.y * sy * 0.01;

    gfx::TFont font;
    if (const auto* textRect = dynamic_cast<const TDrawableTextRect*>(Parent)) {
        font.Name = textRect->GetFontName();
        font.Size = textRect->GetFontSize();
    } else {
        font.Size = 8;
    }
    font.Color = kLabelColour;
    canvas.Font = font;

    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    const int w = e.X;
    const int h = e.Y;
    if (w <= 0 || h <= 0 || perX <= 0 || perY <= 0) return;
    const float stepX = ColumnStep(canvas);
    const float stepY = RowStep(canvas);
    if (!(stepX > 0) || !(stepY > 0)) return;

    // Tick places in device pixels with their values, columns counted from the column zero, rows from
    // the top edge's value down or up the page.
    const double zeroX = ColumnZero * perX;
    std::vector<std::pair<int, double>> columns, rows;
    for (long long k = static_cast<long long>(std::ceil(-zeroX / perX / stepX));; ++k) {
        const double value = k * static_cast<double>(stepX);
        const int x = o.X + RoundHalfAway(static_cast<float>(zeroX + value * perX));
        if (x >= o.X + w) break;
        columns.emplace_back(x, value);
    }
    const double top = LabelOffsetY;
    const double bottom = RowsUpward ? top - h / perY : top + h / perY;
    const double low = std::min(top, bottom), high = std::max(top, bottom);
    for (long long k = static_cast<long long>(std::ceil(low / stepY)); k * static_cast<double>(stepY) <= high;
         ++k) {
        const double value = k * static_cast<double>(stepY);
        const int y = o.Y + RoundHalfAway(static_cast<float>(std::abs(value - top) * perY));
        if (y >= o.Y + h) continue;
        rows.emplace_back(y, value);
    }
    std::sort(rows.begin(), rows.end());

    // Labels first, so that the marks can keep out of their boxes: titles, then the rows down the left
    // edge, then the columns along the top edge beside their ticks (on the tick's other side where the
    // centre line would cross them).
    TLabelLayout layout;
    std::vector<TRect> bars;
    if (const auto* content = dynamic_cast<const TDrawableUserDefined*>(Parent)) {
        const TPoint p = Parent->GetDeviceOrigin();
        for (const TRect& r : content->TextAreas)
            layout.Obstacles.push_back(
                {p.X + r.Left - 1, p.Y + r.Top - 1, p.X + r.Right + 1, p.Y + r.Bottom + 1});
        // A label's box across a bar would cut it: the bar counts one pixel wider on either side.
        for (const TRect& r : content->LineAreas)
            bars.push_back({p.X + r.Left, p.Y + r.Top - 1, p.X + r.Right, p.Y + r.Bottom + 1});
        layout.Obstacles.insert(layout.Obstacles.end(), bars.begin(), bars.end());
    }
    const int centreX = o.X + w / 2;
    const TRect centreBand{centreX - kCentreBand, o.Y, centreX + kCentreBand + 1, o.Y + h};
    if (ShowCentreLine) layout.Obstacles.push_back(centreBand);
    const int lineHeight = canvas.TextHeight(QStringLiteral("0"));
    const int firstRow = o.Y + 1 + kPadY;
    if (!ColumnTitle.isEmpty()) {
        const gfx::TSize t = canvas.TextExtent(ColumnTitle);
        layout.PlaceAlong(LabelBox(o.X + w - 2 - kPadX - t.cx, firstRow, t), ColumnTitle, -1, o.X, o.X + w);
    }
    if (!RowTitle.isEmpty()) {
        const gfx::TSize t = canvas.TextExtent(RowTitle);
        layout.PlaceAlong(LabelBox(o.X + 1 + kPadX, firstRow + lineHeight + 2 * kPadY + 1, t), RowTitle, 1,
                          o.X, o.X + w);
    }
    for (const auto& [y, value] : rows) {
        const QString text = TickText(value);
        const gfx::TSize t = canvas.TextExtent(text);
        // The top row belongs to the columns' labels: a row tick there stays unlabelled rather than
        // read as one of them.
        if (y - t.cy / 2 < firstRow + lineHeight + kPadY) continue;
        const int ty = std::min(y - t.cy / 2, o.Y + h - 1 - kPadY - t.cy);
        layout.PlaceOffBars(LabelBox(o.X + 1 + kPadX, ty, t), text, bars, o.Y + 1, o.Y + h);
    }
    for (const auto& [x, value] : columns) {
        const QString text = TickText(value);
        const gfx::TSize t = canvas.TextExtent(text);
        const TRect right = LabelBox(x + 3 + kPadX, firstRow, t);
        const TRect left = LabelBox(x - 3 - kPadX - t.cx, firstRow, t);
        const bool rightFits = right.Right <= o.X + w - 1;
        if (!(rightFits && layout.Place(right, text)) && left.Left > o.X) layout.Place(left, text);
    }

    // The marks: a cross at every node, none under a label.
    canvas.Brush.Style = gfx::TBrushStyle::Clear;
    std::vector<std::pair<TPoint, TPoint>> marks;
    marks.reserve(2 * columns.size() * rows.size());
    for (const auto& [x, cv] : columns) {
        for (const auto& [y, rv] : rows) {
            const TRect cross{x - 2, y - 2, x + 3, y + 3};
            bool covered = false;
            for (const TLabel& l : layout.Labels)
                covered = covered || Overlap(cross, l.Box);
            if (covered) continue;
            marks.push_back({{x - 2, y}, {x + 3, y}});
            marks.push_back({{x, y - 2}, {x, y + 3}});
        }
    }
    canvas.LineSegments(marks);
    if (ShowCentreLine) {
        // A one-pixel white edge on either side keeps the line apart from a map colour that equals its
        // own.
        canvas.Pen.Color = clWhite;
        canvas.Pen.Width = 5;
        canvas.MoveTo(centreX, o.Y);
        canvas.LineTo(centreX, o.Y + h);
        canvas.Pen.Color = CentreLineColour;
        canvas.Pen.Width = 3;
        canvas.MoveTo(centreX, o.Y);
        canvas.LineTo(centreX, o.Y + h);
    }
    // Each label once, dark on its own light box, so that it reads on every colour of the map.
    for (const TLabel& l : layout.Labels) {
        canvas.Brush.Style = gfx::TBrushStyle::Solid;
        canvas.Brush.Color = kLabelBoxColour;
        canvas.FillRect(l.Box);
        canvas.Brush.Style = gfx::TBrushStyle::Clear;
        canvas.TextOut(l.Box.Left + kPadX, l.Box.Top + kPadY, l.Text);
    }
}

} // namespace ostrel
