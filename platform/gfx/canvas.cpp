#include "platform/gfx/canvas.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/colour_conversion.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vector>

namespace ostrel {

namespace gfx {

namespace {

QPainter::CompositionMode PenModeComposition(TPenMode mode) {
    switch (mode) {
    case TPenMode::Black:
        return QPainter::RasterOp_ClearDestination;
    case TPenMode::White:
        return QPainter::RasterOp_SetDestination;
    case TPenMode::Not:
        return QPainter::RasterOp_NotDestination;
    case TPenMode::NotCopy:
        return QPainter::RasterOp_NotSource;
    case TPenMode::MergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::MaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case TPenMode::MergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case TPenMode::MaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case TPenMode::Merge:
        return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::NotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case TPenMode::Mask:
        return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::NotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case TPenMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::NotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case TPenMode::Nop:
    case TPenMode::Copy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QPainter::CompositionMode CopyModeComposition(TCopyMode mode) {
    switch (mode) {
    case cmSrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case cmSrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case cmSrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case cmSrcErase:
        return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case cmNotSrcErase:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmMergePaint:
        return QPainter::RasterOp_NotSourceOrDestination;
    case cmDstInvert:
        return QPainter::RasterOp_NotDestination;
    case cmBlackness:
        return QPainter::RasterOp_ClearDestination;
    case cmWhiteness:
        return QPainter::RasterOp_SetDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

// Styled pens are one pixel wide; a wider pen draws solid, as wide cosmetic pens do.
QPen MakePen(const TPen& pen) {
    if (pen.Style == TPenStyle::Clear) return QPen(Qt::NoPen);
    QPen result(ToQColor(pen.Color));
    const int width = pen.Width < 1 ? 1 : pen.Width;
    if (width == 1) {
        result.setWidth(1);
        result.setCosmetic(true);
        result.setCapStyle(Qt::FlatCap);
        result.setJoinStyle(Qt::MiterJoin);
        switch (pen.Style) {
        case TPenStyle::Dash:
            result.setDashPattern({18, 6});
            break;
        case TPenStyle::Dot:
            result.setDashPattern({3, 3});
            break;
        case TPenStyle::DashDot:
            result.setDashPattern({9, 6, 3, 6});
            break;
        case TPenStyle::DashDotDot:
            result.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        default:
            break;
        }
    } else {
        result.setWidth(width);
        result.setCapStyle(Qt::RoundCap);
        result.setJoinStyle(Qt::RoundJoin);
    }
    return result;
}

QBrush MakeBrush(const TBrush& brush) {
    const QColor colour = ToQColor(brush.Color);
    switch (brush.Style) {
    case TBrushStyle::Solid:
        return QBrush(colour);
    case TBrushStyle::Clear:
        return QBrush(Qt::NoBrush);
    case TBrushStyle::Horizontal:
        return QBrush(colour, Qt::HorPattern);
    case TBrushStyle::Vertical:
        return QBrush(colour, Qt::VerPattern);
    case TBrushStyle::FDiagonal:
        return QBrush(colour, Qt::FDiagPattern);
    case TBrushStyle::BDiagonal:
        return QBrush(colour, Qt::BDiagPattern);
    case TBrushStyle::Cross:
        return QBrush(colour, Qt::CrossPattern);
    case TBrushStyle::DiagCross:
        return QBrush(colour, Qt::DiagCrossPattern);
    }
    return QBrush(Qt::NoBrush);
}

QString Printable(const QString& text) {
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; })) return text;
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20) result.append(c);
    return result;
}

bool IsHatch(TBrushStyle style) {
    return style != TBrushStyle::Solid && style != TBrushStyle::Clear;
}

// The pieces of the line p + t d that lie inside the polygon (even-odd), as pairs of parameters.
std::vector<std::pair<double, double>> InsideSpans(const QPolygonF& area, QPointF p, QPointF d) {
    std::vector<double> ts;
    const qsizetype n = area.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = area[i];
        const QPointF e = area[(i + 1) % n] - a;
        const double denominator = d.x() * e.y() - d.y() * e.x();
        if (std::abs(denominator) < 1e-12) continue;
        const QPointF w = a - p;
        const double t = (w.x() * e.y() - w.y() * e.x()) / denominator;
        const double u = (w.x() * d.y() - w.y() * d.x()) / denominator;
        if (u >= 0.0 && u < 1.0) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 0; i + 1 < ts.size(); i += 2)
        spans.emplace_back(ts[i], ts[i + 1]);
    return spans;
}

// A hatch as plain lines cut to the area, 8 pixels apart on the device as the raster patterns are: a
// vector file then shows the same lines in every viewer, where some wash a pattern brush out (and
// not every writer keeps a clip path).
void HatchArea(QPainter& p, const QPolygonF& area, const TBrush& brush, QPointF origin) {
    if (area.size() < 3) return;
    p.save();
    QPen pen(ToQColor(brush.Color));
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    constexpr double step = 8.0;
    const QRectF b = area.boundingRect();
    const auto first = [](double from, double o) { return o + std::floor((from - o) / step) * step; };
    const auto draw = [&](QPointF start, QPointF direction) {
        for (const auto& [t0, t1] : InsideSpans(area, start, direction))
            p.drawLine(start + t0 * direction, start + t1 * direction);
    };
    const TBrushStyle s = brush.Style;
    // Lines through pixel centres, as the raster patterns light them.
    if (s == TBrushStyle::Horizontal || s == TBrushStyle::Cross)
        for (double y = first(b.top(), origin.y()); y <= b.bottom(); y += step)
            draw(QPointF(b.left() - 1, y + 0.5), QPointF(1, 0));
    if (s == TBrushStyle::Vertical || s == TBrushStyle::Cross)
        for (double x = first(b.left(), origin.x()); x <= b.right(); x += step)
            draw(QPointF(x + 0.5, b.top() - 1), QPointF(0, 1));
    // Diagonals through (x, top), half a pixel off the corners: down to the right keep x - y, down to
    // the left x + y.
    const double h = b.height();
    if (s == TBrushStyle::FDiagonal || s == TBrushStyle::DiagCross)
        for (double x = first(b.left() - h, origin.x() + b.top() - origin.y()); x <= b.right(); x += step)
            draw(QPointF(x + 0.5, b.top()), QPointF(1, 1));
    if (s == TBrushStyle::BDiagonal || s == TBrushStyle::DiagCross)
        for (double x = first(b.left(), origin.x() - b.top() + origin.y()); x <= b.right() + h; x += step)
            draw(QPointF(x + 0.5, b.top()), QPointF(-1, 1));
    p.restore();
}

std::vector<QPoint> ToQPoints(std::span<const TPoint> points) {
    std::vector<QPoint> result;
    result.reserve(points.size());
    for (const TPoint& p : points)
        if (result.empty() || result.back() != QPoint(p.X, p.Y)) result.emplace_back(p.X, p.Y);
    return result;
}

} // namespace

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QImage* target) : Target_(target) {}

TCanvas::TCanvas(QPainter* painter, TSize size)
    : External(painter), ExternalBase(painter->transform()), ExternalSize(size) {
    External->setRenderHint(QPainter::Antialiasing, false);
    External->setBackgroundMode(Qt::TransparentMode);
    ApplyState();
}

TCanvas::~TCanvas() {
    Flush();
}

void TCanvas::SetTarget(QImage* target) {
    Flush();
    External = nullptr;
    Target_ = target;
}

void TCanvas::Flush() {
    Painter.reset();
}

QPainter* TCanvas::Begin() {
    if (External) return External;
    if (Painter) return Painter.get();
    if (!Target_ || Target_->isNull()) return nullptr;
    Painter = std::make_unique<QPainter>(Target_);
    if (!Painter->isActive()) {
        Painter.reset();
        return nullptr;
    }
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setBackgroundMode(Qt::TransparentMode);
    ApplyState();
    return Painter.get();
}

void TCanvas::ApplyState() {
    QPainter* p = Active();
    if (!p) return;
    p->setTransform(ExternalBase);
    if (Clipped)
        p->setClipRect(QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()), Qt::ReplaceClip);
    else if (External)
        // A page may hold more than the picture; nothing is drawn beyond the picture's rectangle.
        p->setClipRect(QRect(0, 0, ExternalSize.cx, ExternalSize.cy), Qt::ReplaceClip);
    else
        p->setClipping(false);
    p->setTransform(QTransform::fromTranslate(-Origin.X, -Origin.Y) * ExternalBase);
    // Hatches are aligned to the device, not to the drawing.
    p->setBrushOrigin(QPointF(Origin.X, Origin.Y));
}

TSize TCanvas::DeviceSize() const {
    if (External) return ExternalSize;
    if (!Target_) return {0, 0};
    if (Target_->devicePixelRatio() == 1.0) return {Target_->width(), Target_->height()};
    const QSizeF size = Target_->deviceIndependentSize();
    return {static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height()))};
}

QPainter::CompositionMode TCanvas::Composition(QPainter::CompositionMode mode) const {
    // Vector devices know no raster operations; the pictures drawn there are opaque, so plain painting
    // gives the same result for copies, and drag outlines are never drawn there.
    return External ? QPainter::CompositionMode_SourceOver : mode;
}

void TCanvas::Changed() {
    if (OnChange) OnChange();
}

void TCanvas::SetWindowOrigin(int x, int y) {
    Origin = {x, y};
    ApplyState();
}

void TCanvas::SelectClipRect(const TRect& deviceRect) {
    Clipped = true;
    Clip = deviceRect.Normalized();
    ApplyState();
}

void TCanvas::IntersectClipRect(const TRect& deviceRect) {
    const TRect r = deviceRect.Normalized();
    Clip = Clipped ? Intersection(Clip, r) : r;
    if (Clip.Right < Clip.Left || Clip.Bottom < Clip.Top) Clip = {};
    Clipped = true;
    ApplyState();
}

void TCanvas::RemoveClip() {
    Clipped = false;
    ApplyState();
}

TRect TCanvas::ClipRect() const {
    const TSize size = DeviceSize();
    TRect device{0, 0, size.cx, size.cy};
    if (Clipped) device = Intersection(device, Clip);
    if (device.Right < device.Left || device.Bottom < device.Top) device = {};
    return device.Translated(Origin.X, Origin.Y);
}

void TCanvas::MoveTo(int x, int y) {
    PenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = PenPos;
    PenPos = {x, y};
    if (from == PenPos || Pen.Style == TPenStyle::Clear || Pen.Mode == TPenMode::Nop) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
    p->setPen(MakePen(Pen));
    p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
    Changed();
}

void TCanvas::LineSegments(std::span<const std::pair<TPoint, TPoint>> lines) {
    if (lines.empty()) return;
    QPainter* p =
        Pen.Style == TPenStyle::Solid && Pen.Width <= 1 && Pen.Mode != TPenMode::Nop ? Begin() : nullptr;
    // The raster engine draws a thin solid pen's lines of one call one by one, as it draws single
    // lines; other engines and pens get single lines.
    if (!p || !p->paintEngine() || p->paintEngine()->type() != QPaintEngine::Raster) {
        for (const auto& [from, to] : lines) {
            MoveTo(from.X, from.Y);
            LineTo(to.X, to.Y);
        }
        return;
    }
    // Only lines across or down: a slanting line's first pixel depends on the lines drawn before it in
    // the same call.
    QVarLengthArray<QLine, 256> drawn;
    auto flush = [&] {
        if (drawn.isEmpty()) return;
        p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
        p->setPen(MakePen(Pen));
        p->drawLines(drawn.constData(), static_cast<int>(drawn.size()));
        drawn.clear();
        Changed();
    };
    for (const auto& [from, to] : lines) {
        if (from == to) continue;
        if (from.X == to.X || from.Y == to.Y) {
            drawn.append(QLine(from.X, from.Y, to.X, to.Y));
            continue;
        }
        flush();
        MoveTo(from.X, from.Y);
        LineTo(to.X, to.Y);
    }
    flush();
    PenPos = lines.back().second;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const TRect r = TRect{x1, y1, x2, y2}.Normalized();
    if (r.Width() <= 0 || r.Height() <= 0 || Pen.Mode == TPenMode::Nop) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
    const QBrush brush = MakeBrush(Brush);
    if (Pen.Style == TPenStyle::Clear) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        if (brush.style() != Qt::NoBrush)
            Fill(*p, QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1), brush);
    } else if (Pen.Width <= 1) {
        // Interior and outline do not overlap, so a raster operation touches each pixel once.
        if (brush.style() != Qt::NoBrush && r.Width() > 2 && r.Height() > 2)
            Fill(*p, QRect(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2), brush);
        p->setPen(MakePen(Pen));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    } else {
        const int w = Pen.Width;
        const qreal inset = Pen.Style == TPenStyle::InsideFrame ? (w - 1) / 2.0 : 0.0;
        if (brush.style() != Qt::NoBrush) Fill(*p, QRect(r.Left, r.Top, r.Width(), r.Height()), brush);
        QPen pen = MakePen(Pen);
        pen.setJoinStyle(Qt::MiterJoin);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(r.Left + 0.5 + inset, r.Top + 0.5 + inset, r.Width() - 1 - 2 * inset,
                           r.Height() - 1 - 2 * inset));
    }
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const TRect r = TRect{x1, y1, x2, y2}.Normalized();
    if (r.Width() <= 0 || r.Height() <= 0 || Pen.Mode == TPenMode::Nop) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
    const QRect box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    if (External && IsHatch(Brush.Style)) {
        QPainterPath outline;
        outline.addEllipse(box);
        HatchArea(*p, HatchClip(outline.toFillPolygon()), Brush, QPointF(Origin.X, Origin.Y));
        p->setBrush(Qt::NoBrush);
    } else {
        p->setBrush(MakeBrush(Brush));
    }
    p->setPen(MakePen(Pen));
    p->drawEllipse(box);
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    const std::vector<QPoint> q = ToQPoints(points);
    if (q.size() < 2 || Pen.Style == TPenStyle::Clear || Pen.Mode == TPenMode::Nop) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
    p->setPen(MakePen(Pen));
    p->drawPolyline(q.data(), static_cast<int>(q.size()));
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    const std::vector<QPoint> q = ToQPoints(points);
    if (q.size() < 2 || Pen.Mode == TPenMode::Nop) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(PenModeComposition(Pen.Mode)));
    if (External && IsHatch(Brush.Style)) {
        QPolygonF outline;
        for (const QPoint& point : q)
            outline << QPointF(point);
        HatchArea(*p, HatchClip(outline), Brush, QPointF(Origin.X, Origin.Y));
        p->setBrush(Qt::NoBrush);
    } else {
        p->setBrush(MakeBrush(Brush));
    }
    p->setPen(MakePen(Pen));
    p->drawPolygon(q.data(), static_cast<int>(q.size()));
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0 || Brush.Style == TBrushStyle::Clear) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(QPainter::CompositionMode_SourceOver));
    Fill(*p, QRect(r.Left, r.Top, r.Width(), r.Height()), MakeBrush(Brush));
    Changed();
}

QPolygonF TCanvas::HatchClip(const QPolygonF& area) const {
    // The lines are cut to the clip region here, in logical coordinates, as the painter's clip is not
    // kept by every vector writer.
    const TRect c = Clipped ? Clip : TRect{0, 0, ExternalSize.cx, ExternalSize.cy};
    return area.intersected(QPolygonF(QRectF(c.Left + Origin.X, c.Top + Origin.Y, c.Width(), c.Height())));
}

void TCanvas::Fill(QPainter& p, const QRect& r, const QBrush& brush) const {
    if (External && IsHatch(Brush.Style)) {
        HatchArea(p, HatchClip(QPolygonF(QRectF(r))), Brush, QPointF(Origin.X, Origin.Y));
    } else {
        p.fillRect(r, brush);
    }
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(QPainter::CompositionMode_SourceOver));
    const QColor colour = ToQColor(Brush.Color);
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), colour);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), colour);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), colour);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), colour);
    Changed();
}

TCanvas::TFontCache& TCanvas::FontCache() const {
    const auto same = [this](const TFont& f) {
        return f.Size == Font.Size && f.Bold == Font.Bold && f.Italic == Font.Italic &&
               f.Underline == Font.Underline && f.Name == Font.Name;
    };
    if (!FontCaches.empty() && same(FontCaches.back()->Font)) return *FontCaches.back();
    auto it =
        std::find_if(FontCaches.begin(), FontCaches.end(), [&](const auto& c) { return same(c->Font); });
    if (it != FontCaches.end()) {
        std::rotate(it, it + 1, FontCaches.end());
        return *FontCaches.back();
    }
    constexpr std::size_t kMostFonts = 8;
    if (FontCaches.size() >= kMostFonts) FontCaches.erase(FontCaches.begin());
    auto cache = std::make_unique<TFontCache>();
    cache->Font = Font;
    cache->QtFont = Font.ToQFont();
    cache->Metrics = std::make_unique<QFontMetrics>(cache->QtFont);
    FontCaches.push_back(std::move(cache));
    return *FontCaches.back();
}

const QFontMetrics& TCanvas::Metrics() const {
    return *FontCache().Metrics;
}

int TCanvas::Advance(const QString& shown) const {
    TFontCache& cache = FontCache();
    // Bounded, so that a canvas drawing ever new texts does not grow without end.
    constexpr qsizetype kMostAdvances = 4096;
    if (const auto it = cache.Advances.constFind(shown); it != cache.Advances.constEnd()) return *it;
    if (cache.Advances.size() >= kMostAdvances) cache.Advances.clear();
    const int cx = cache.Metrics->horizontalAdvance(shown);
    cache.Advances.insert(shown, cx);
    return cx;
}

const QList<QGlyphRun>& TCanvas::GlyphRuns(const QString& shown) const {
    TFontCache& cache = FontCache();
    constexpr qsizetype kMostShaped = 1024;
    if (const auto it = cache.Shaped.constFind(shown); it != cache.Shaped.constEnd()) return *it;
    if (cache.Shaped.size() >= kMostShaped) cache.Shaped.clear();
    // One line without width, as a plain drawText shapes it, with its baseline at y = 0.
    QTextLayout layout(shown, cache.QtFont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(shown.size()));
    line.setPosition(QPointF(0, -line.ascent()));
    layout.endLayout();
    return *cache.Shaped.insert(shown, layout.glyphRuns());
}

TSize TCanvas::TextExtent(const QString& text) const {
    const int cx = Advance(Printable(text));
    return {cx, Metrics().height()};
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QString shown = Printable(text);
    const int cx = Advance(shown);
    const QFontMetrics& fm = Metrics();
    PenPos = {x + cx, y};
    if (shown.isEmpty()) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(QPainter::CompositionMode_SourceOver));
    if (Brush.Style == TBrushStyle::Solid) p->fillRect(QRect(x, y, cx, fm.height()), ToQColor(Brush.Color));
    p->setFont(FontCache().QtFont);
    p->setPen(ToQColor(Font.Color));
    // Pictures drawn by the raster engine reuse the shaped glyphs (the same pixels); vector pictures
    // (SVG, PDF, printing) get the text itself, so that it stays text there.
    if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster) {
        for (const QGlyphRun& run : GlyphRuns(shown))
            p->drawGlyphRun(QPointF(x, y + fm.ascent()), run);
    } else {
        p->drawText(QPoint(x, y + fm.ascent()), shown);
    }
    Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    Draw(x, y, bitmap.Image());
}

void TCanvas::Draw(int x, int y, const QImage& image) {
    CopyRect({x, y, x + image.width(), y + image.height()}, image, {0, 0, image.width(), image.height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    const QImage& image = bitmap.Image();
    CopyRect(dest, image, {0, 0, image.width(), image.height()});
}

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    const TRect d = dest.Normalized();
    const TRect s = sourceRect.Normalized();
    if (d.Width() == 0 || d.Height() == 0 || s.Width() == 0 || s.Height() == 0 || source.isNull()) return;
    QPainter* p = Begin();
    if (!p) return;
    p->setCompositionMode(Composition(CopyModeComposition(CopyMode)));
    const bool mirrorX = (dest.Right < dest.Left) != (sourceRect.Right < sourceRect.Left);
    const bool mirrorY = (dest.Bottom < dest.Top) != (sourceRect.Bottom < sourceRect.Top);
    const QRect target(d.Left, d.Top, d.Width(), d.Height());
    const QRect from(s.Left, s.Top, s.Width(), s.Height());
    if (mirrorX || mirrorY)
        p->drawImage(target, source.copy(from).mirrored(mirrorX, mirrorY));
    else
        p->drawImage(target, source, from);
    Changed();
}

bool TCanvas::DrawRepeated(int x, int y, const QImage& image) {
    if (External || !Target_ || CopyMode != cmSrcCopy || image.format() != QImage::Format_RGB32 ||
        image.devicePixelRatio() != 1.0 || Target_->format() != QImage::Format_RGB32)
        return false;
    const double dpr = Target_->devicePixelRatio();
    const int n = static_cast<int>(dpr);
    if (n < 2 || n > 8 || n != dpr) return false;
    // The picture's rectangle in unscaled device units, within the clip and the target.
    TRect area{x - Origin.X, y - Origin.Y, x - Origin.X + image.width(), y - Origin.Y + image.height()};
    const TSize size = DeviceSize();
    area = Intersection(area, {0, 0, size.cx, size.cy});
    if (Clipped) area = Intersection(area, Clip);
    if (area.Right <= area.Left || area.Bottom <= area.Top) return true;
    Flush();
    const int left = area.Left - (x - Origin.X), top = area.Top - (y - Origin.Y);
    const int width = std::min(area.Width(), Target_->width() / n - area.Left);
    uchar* bits = Target_->bits();
    const qsizetype stride = Target_->bytesPerLine();
    for (int row = 0; row < area.Height() && (area.Top + row + 1) * n <= Target_->height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(top + row)) + left;
        auto* first = reinterpret_cast<QRgb*>(bits + (area.Top + row) * n * stride) + area.Left * n;
        for (int i = 0; i < width; ++i)
            for (int k = 0; k < n; ++k)
                first[i * n + k] = from[i];
        for (int k = 1; k < n; ++k)
            std::copy(first, first + width * n,
                      reinterpret_cast<QRgb*>(bits + ((area.Top + row) * n + k) * stride) + area.Left * n);
    }
    Changed();
    return true;
}

bool TCanvas::DrawRows(int x, int y, const QImage& image, const TRowCopier& copyRows) {
    if (External || !Target_ || CopyMode != cmSrcCopy || image.format() != QImage::Format_RGB32 ||
        image.devicePixelRatio() != 1.0 || Target_->format() != QImage::Format_RGB32 ||
        Target_->devicePixelRatio() != 1.0)
        return false;
    TRect area{x - Origin.X, y - Origin.Y, x - Origin.X + image.width(), y - Origin.Y + image.height()};
    area = Intersection(area, {0, 0, Target_->width(), Target_->height()});
    if (Clipped) area = Intersection(area, Clip);
    if (area.Right <= area.Left || area.Bottom <= area.Top) return true;
    Flush();
    const int left = area.Left - (x - Origin.X), top = area.Top - (y - Origin.Y);
    const std::size_t bytes = static_cast<std::size_t>(area.Width()) * sizeof(QRgb);
    uchar* const bits = Target_->bits();
    const qsizetype stride = Target_->bytesPerLine();
    copyRows(area.Height(), [&](int from, int to) {
        for (int row = from; row < to; ++row)
            std::memcpy(bits + (area.Top + row) * stride + area.Left * sizeof(QRgb),
                        image.constScanLine(top + row) + left * sizeof(QRgb), bytes);
    });
    Changed();
    return true;
}

TColor TCanvas::GetPixel(int x, int y) const {
    if (!Target_) return -1;
    const QPoint device(x - Origin.X, y - Origin.Y);
    const TSize size = DeviceSize();
    if (!QRect(0, 0, size.cx, size.cy).contains(device)) return -1;
    // The top-left image pixel of the device pixel.
    const double dpr = Target_->devicePixelRatio();
    if (dpr == 1.0) return FromQRgb(Target_->pixel(device));
    return FromQRgb(
        Target_->pixel(QPoint(static_cast<int>(device.x() * dpr), static_cast<int>(device.y() * dpr))));
}

void TCanvas::SetPixel(int x, int y, TColor colour) {
    if (!Target_) return;
    const QPoint device(x - Origin.X, y - Origin.Y);
    const TSize size = DeviceSize();
    if (!QRect(0, 0, size.cx, size.cy).contains(device)) return;
    if (Clipped && !QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()).contains(device)) return;
    Flush();
    const double dpr = Target_->devicePixelRatio();
    if (dpr == 1.0) {
        Target_->setPixel(device, ToQRgb(colour));
    } else {
        // Every image pixel of the device pixel.
        const QRect pixels =
            QRectF(device.x() * dpr, device.y() * dpr, dpr, dpr).toAlignedRect() & Target_->rect();
        for (int py = pixels.top(); py <= pixels.bottom(); ++py)
            for (int px = pixels.left(); px <= pixels.right(); ++px)
                Target_->setPixel(px, py, ToQRgb(colour));
    }
    Changed();
}

TCanvasArea::TCanvasArea(TCanvas& canvas, const TRect& logicalRect)
    : Canvas(canvas), SavedOrigin(canvas.WindowOrigin()), SavedClipped(canvas.HasClipRegion()),
      SavedClip(canvas.DeviceClip()), SavedPen(canvas.Pen), SavedBrush(canvas.Brush), SavedFont(canvas.Font),
      SavedCopyMode(canvas.CopyMode) {
    const TRect r = logicalRect.Normalized();
    Canvas.IntersectClipRect(r.Translated(-SavedOrigin.X, -SavedOrigin.Y));
    Canvas.SetWindowOrigin(SavedOrigin.X - r.Left, SavedOrigin.Y - r.Top);
}

TCanvasArea::~TCanvasArea() {
    Canvas.SetWindowOrigin(SavedOrigin.X, SavedOrigin.Y);
    if (SavedClipped)
        Canvas.SelectClipRect(SavedClip);
    else
        Canvas.RemoveClip();
    Canvas.Pen = SavedPen;
    Canvas.Brush = SavedBrush;
    Canvas.Font = SavedFont;
    Canvas.CopyMode = SavedCopyMode;
}

} // namespace gfx

} // namespace ostrel
