#pragma once

#include "platform/gfx/graphics_objects.h"
#include "platform/gfx/rect.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QFontMetrics;

namespace ostrel {

// A drawing surface with the semantics of a device context over a QImage, or over a painter that the
// caller opened on any paint device (an SVG, a PDF, a printer page).
//
// Drawing calls take logical coordinates; logical = device + window origin, where the device is the
// target image (for a paint box: its viewport, the origin being the scroll offset). An image with a
// device pixel ratio holds that many pixels per device unit each way; its painter scales to them. Clip
// regions are given in device coordinates. Pen, Brush, Font and CopyMode are read at every call. A QPainter
// is kept open between calls for speed; Flush() ends it before the image is read, resized or written
// directly.
//
// Over a caller's painter the device is the rectangle (0, 0, size) in the painter's coordinates at the
// time it is given (its transform may scale the picture onto a page); the painter stays open, pixels
// cannot be read or written, and raster operations fall back to plain painting.
namespace gfx {

class TBitmap;

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QImage* target);
    // Draws through an open painter that the caller owns and keeps open for the canvas's life.
    TCanvas(QPainter* painter, TSize size);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetTarget(QImage* target);
    QImage* Target() const { return Target_; }
    // Ends the open painter, so that the target may be read, resized or written pixel by pixel.
    void Flush();
    // True over a caller's painter or a target finer than one pixel per logical pixel: drawables that
    // cache pictures for the screen then draw their content straight onto this canvas, so that text
    // stays text and lines stay lines (and sharp on a high-density screen).
    bool DrawsDirectly() const {
        return External != nullptr || (Target_ && Target_->devicePixelRatio() != 1.0);
    }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;
    TPoint PenPos;

    void SetWindowOrigin(int x, int y);
    TPoint WindowOrigin() const { return Origin; }

    // Clip region from a device rectangle (right and bottom exclusive, as a rectangular region).
    void SelectClipRect(const TRect& deviceRect);
    void RemoveClip();
    bool HasClipRegion() const { return Clipped; }
    const TRect& DeviceClip() const { return Clip; }
    // Narrows the clip region to a device rectangle (the whole rectangle without a region).
    void IntersectClipRect(const TRect& deviceRect);
    // The clip box in logical coordinates: the clip region, or the whole target without one.
    TRect ClipRect() const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y); // the end point itself is not drawn
    // Each line from its first point to its second, as MoveTo and LineTo draw them one after the other
    // (the pen ends at the last line's end), in one call to the painter where that gives the same
    // pixels: many short marks cost little more than one.
    void LineSegments(std::span<const std::pair<TPoint, TPoint>> lines);
    // Outline with the pen, interior with the brush; right and bottom edges excluded.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Polyline(std::span<const TPoint> points);
    void Polygon(std::span<const TPoint> points);
    void FillRect(const TRect& r);  // brush only; right and bottom excluded
    void FrameRect(const TRect& r); // one-pixel frame in the brush colour

    // Text with its cell's top-left at (x, y) in the font colour. A solid brush fills the text cell;
    // any other brush leaves the background. Control characters are neither drawn nor measured.
    void TextOut(int x, int y, const QString& text);
    TSize TextExtent(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).cx; }
    int TextHeight(const QString& text) const { return TextExtent(text).cy; }

    // Pictures, combined with the destination by CopyMode. A destination (or source) rectangle given
    // with right < left or bottom < top mirrors the picture.
    void Draw(int x, int y, const TBitmap& bitmap);
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect);
    // Copies a picture of one pixel per logical pixel to (x, y) on a target of a whole pixel ratio by
    // repeating each pixel, as drawing it scaled without smoothing gives, straight into the target's
    // pixels within the clip. False (nothing drawn) for any other target, picture or copy mode.
    bool DrawRepeated(int x, int y, const QImage& image);
    // Draw(x, y, image) as copies of its rows straight into the target's pixels within the clip, where
    // that gives the same pixels: a target of one pixel per logical pixel, a source copy, a picture in
    // the target's format. copyRows(count, copy) calls copy(from, to) for disjoint ranges that together
    // cover [0, count), in any order, on several threads if it likes. False (nothing drawn) otherwise.
    using TRowCopier = std::function<void(int count, const std::function<void(int from, int to)>& copy)>;
    bool DrawRows(int x, int y, const QImage& image, const TRowCopier& copyRows);

    TColor GetPixel(int x, int y) const; // -1 outside the target
    void SetPixel(int x, int y, TColor colour);

    // Called after every change of the target's pixels (the paint box schedules a repaint).
    std::function<void()> OnChange;

private:
    QPainter* Begin();
    QPainter* Active() const { return External ? External : Painter.get(); }
    TSize DeviceSize() const;
    QPainter::CompositionMode Composition(QPainter::CompositionMode mode) const;
    void ApplyState();
    // Fills a rectangle with the brush; over a caller's painter a hatch becomes clipped lines.
    void Fill(QPainter& p, const QRect& r, const QBrush& brush) const;
    // A hatched area cut to the clip region (logical coordinates).
    QPolygonF HatchClip(const QPolygonF& area) const;
    void Changed();
    const QFontMetrics& Metrics() const;
    int Advance(const QString& shown) const;
    const QList<QGlyphRun>& GlyphRuns(const QString& shown) const;

    QImage* Target_ = nullptr;
    std::unique_ptr<QPainter> Painter;
    QPainter* External = nullptr;
    QTransform ExternalBase;
    TSize ExternalSize;
    TPoint Origin;
    bool Clipped = false;
    TRect Clip;
    // A font's metrics, its Qt font and the advances and shaped glyphs of texts measured with it: labels
    // drawn again and again (the grid's, five times each for their halo; the headings at every step of
    // an animation) are measured and shaped once. A page draws in a few fonts by turns, so several are
    // kept; the colour takes no part.
    struct TFontCache {
        TFont Font;
        QFont QtFont;
        std::unique_ptr<QFontMetrics> Metrics;
        QHash<QString, int> Advances;
        QHash<QString, QList<QGlyphRun>> Shaped;
    };
    TFontCache& FontCache() const;
    mutable std::vector<std::unique_ptr<TFontCache>> FontCaches; // the latest used last
};

// Draws into a rectangle of a canvas as into a picture of its own: logical (0, 0) is the rectangle's
// top-left corner and nothing is drawn outside it. Origin, clip, pen, brush, font and copy mode come
// back when it ends.
class TCanvasArea {
public:
    TCanvasArea(TCanvas& canvas, const TRect& logicalRect);
    ~TCanvasArea();
    TCanvasArea(const TCanvasArea&) = delete;
    TCanvasArea& operator=(const TCanvasArea&) = delete;

private:
    TCanvas& Canvas;
    TPoint SavedOrigin;
    bool SavedClipped;
    TRect SavedClip;
    TPen SavedPen;
    TBrush SavedBrush;
    TFont SavedFont;
    TCopyMode SavedCopyMode;
};

} // namespace gfx

} // namespace ostrel
