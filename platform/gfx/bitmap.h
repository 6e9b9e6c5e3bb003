#pragma once

#include "platform/gfx/canvas.h"

#include <QImage>
#include <QString>

namespace ostrel {

// An off-screen picture (QImage, Format_RGB32) with its own canvas. Result pictures may write pixels
// straight into Image() or ScanLine() for speed; both end the canvas's painter first.
namespace gfx {

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return Picture.width(); }
    int Height() const { return Picture.height(); }
    bool Empty() const { return Picture.isNull(); }
    // Keeps the old picture at the top-left; new pixels take the canvas's brush colour.
    void SetSize(int width, int height);

    TCanvas& Canvas() { return Canvas_; }
    QImage& Image();
    const QImage& Image() const;
    QRgb* ScanLine(int y);

    // Reads any picture format Qt reads; throws std::runtime_error naming the file when it cannot.
    void LoadFromFile(const QString& fileName);
    void Assign(const QImage& image);

private:
    QImage Picture;
    mutable TCanvas Canvas_;
};

} // namespace gfx

} // namespace ostrel
