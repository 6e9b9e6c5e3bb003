#include "platform/gfx/bitmap.h"

#include "platform/gfx/colour_conversion.h"

#include <QImageReader>
#include <QPainter>

#include <stdexcept>

namespace ostrel {

namespace gfx {

TBitmap::TBitmap() : Canvas_(&Picture) {}

TBitmap::TBitmap(int width, int height) : Canvas_(&Picture) {
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    if (width == Picture.width() && height == Picture.height()) return;
    Canvas_.Flush();
    if (width == 0 || height == 0) {
        Picture = QImage();
        return;
    }
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(ToQColor(Canvas_.Brush.Color));
    if (!Picture.isNull()) {
        QPainter p(&resized);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, Picture);
    }
    Picture = std::move(resized);
}

QImage& TBitmap::Image() {
    Canvas_.Flush();
    return Picture;
}

const QImage& TBitmap::Image() const {
    Canvas_.Flush();
    return Picture;
}

QRgb* TBitmap::ScanLine(int y) {
    Canvas_.Flush();
    return reinterpret_cast<QRgb*>(Picture.scanLine(y));
}

void TBitmap::LoadFromFile(const QString& fileName) {
    QImageReader reader(fileName);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("Cannot read the picture \"%1\": %2")
                                     .arg(fileName, reader.errorString())
                                     .toStdString());
    Assign(image);
}

void TBitmap::Assign(const QImage& image) {
    Canvas_.Flush();
    Picture = image.convertToFormat(QImage::Format_RGB32);
}

} // namespace gfx

} // namespace ostrel
