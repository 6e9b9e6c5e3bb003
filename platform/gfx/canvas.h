#pragma once

#include "platform/gfx/graphics_objects.h"
#include "platform/gfx/rect.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QPainter;
class QFontMetrics;

// A drawing surface with the semantics of a device context over a QImage.
//
// Drawing calls take logical coordinates; logical = device + window origin, where the device is the
// target image (for a paint box: its viewport, the origin being the scroll offset). Clip regions are
// given in device coordinates. Pen, Brush, Font and CopyMode are read at every call. A QPainter is kept
// open between calls for speed; Flush() ends it before the image is read, resized or written directly.
namespace ostrel::gfx {

class TBitmap;

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QImage* target);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetTarget(QImage* target);
    QImage* Target() const { return Target_; }
    // Ends the open painter, so that the target may be read, resized or written pixel by pixel.
    void Flush();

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
    // The clip box in logical coordinates: the clip region, or the whole target without one.
    TRect ClipRect() const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y); // the end point itself is not drawn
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

    TColor GetPixel(int x, int y) const; // -1 outside the target
    void SetPixel(int x, int y, TColor colour);

    // Called after every change of the target's pixels (the paint box schedules a repaint).
    std::function<void()> OnChange;

private:
    QPainter* Begin();
    void ApplyState();
    void Changed();
    const QFontMetrics& Metrics() const;

    QImage* Target_ = nullptr;
    std::unique_ptr<QPainter> Painter;
    TPoint Origin;
    bool Clipped = false;
    TRect Clip;
    mutable std::optional<TFont> MetricsFont;
    mutable std::unique_ptr<QFontMetrics> MetricsCache;
};

} // namespace ostrel::gfx
