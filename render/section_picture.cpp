/*
 * Renders a page, either the manager's drawables or whatever a callback paints, as an image, as
 * PNG, SVG or PDF bytes, as a saved file or on paper. Both kinds of page are wrapped in callbacks
 * and meet in PictureData, which adds the footer band and encodes in memory, and in WritePicture,
 * which picks the format and puts the bytes on disk. Manager pages borrow a shared manager: its
 * canvas is swapped for a local one while painting and then put back. Small helpers build the
 * footer, file name and caption texts.
 */
#include "render/section_picture.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "drawables/drawable_manager.h"
#include "render/map_painting.h"
#include "render/view_geometry.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTimeZone>

#include <algorithm>
#include <stdexcept>

namespace ostrel {

namespace {

// The pictures' pixels are those of the screen: 96 to the inch.
constexpr int kPixelsPerInch = 96;

// The title line in its band under the page, on white whatever lies above it.
void PaintFooter(QPainter& painter, int w, int top, const QString& footer) {
    painter.save();
    painter.fillRect(QRect(0, top, w, kFooterHeight), Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Six pixels stay free on either side; the width is kept at 1 or more for pages of 12 pixels
    // or less. A footer too long for the line is cut with an ellipsis.
    const QRect line(6, top, std::max(1, w - 12), kFooterHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(footer, Qt::ElideRight, line.width()));
    painter.restore();
}

// A picture is a page: white under the drawables, not the window's grey.
void FillPage(TCanvas& canvas, gfx::TSize size) {
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FillRect({0, 0, size.cx, size.cy});
}

// Being noreturn, it lets WritePicture use the format after its check without a further branch.
[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
    throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(fileName, reason).toStdString());
}

} // namespace

QImage PaintSectionPicture(TDrawableManager& manager, gfx::TSize size, int scale) {
    // A size of zero or less becomes one pixel, so a null image means that the allocation failed
    // and not that the page was empty.
    const int w = std::max(size.cx, 1);
    const int h = std::max(size.cy, 1);
    if (scale > 1) {
        // Every drawable draws itself at the larger size, so that texts and lines stay sharp.
        QImage picture(w * scale, h * scale, QImage::Format_RGB32);
        if (picture.isNull()) return picture;
        QPainter painter(&picture);
        painter.scale(scale, scale);
        PaintSectionOnPainter(manager, painter, {w, h});
        painter.end();
        return picture;
    }
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull()) return picture; // too large to allocate: the caller reports it
    TCanvas canvas(&picture);
    // The canvas lives only in this function, so the manager must get its previous one back before
    // the return, or it would keep a dangling pointer.
    TCanvas* previous = manager.GetCanvas();
    manager.SetCanvas(&canvas);
    manager.SetScrollBars(nullptr, nullptr);
    FillPage(canvas, {w, h});
    manager.PaintAll(false);
    canvas.Flush();
    manager.SetCanvas(previous);
    return picture;
}

void PaintSectionOnPainter(TDrawableManager& manager, QPainter& painter, gfx::TSize size) {
    painter.save();
    {
        // The inner block ends the canvas's life before the painter's saved state is restored, so
        // nothing the canvas does to the painter on its way out can follow the restore.
        TCanvas canvas(&painter, {std::max(size.cx, 1), std::max(size.cy, 1)});
        TCanvas* previous = manager.GetCanvas();
        manager.SetCanvas(&canvas);
        manager.SetScrollBars(nullptr, nullptr);
        FillPage(canvas, {std::max(size.cx, 1), std::max(size.cy, 1)});
        manager.PaintAll(false);
        manager.SetCanvas(previous);
    }
    painter.restore();
}

std::optional<TPictureFormat> PictureFormatOf(const QString& fileName) {
    // Only the part after the last dot counts: "a.b.PNG" is a PNG, while "a.png.txt" has no
    // format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) return TPictureFormat::Png;
    if (suffix == QLatin1String("svg")) return TPictureFormat::Svg;
    if (suffix == QLatin1String("pdf")) return TPictureFormat::Pdf;
    return std::nullopt;
}

namespace {

// The bytes of a picture file of any page: png gives the raster picture, paint draws the page onto a
// vector device.
QByteArray PictureData(const std::function<QImage(gfx::TSize, int)>& png, const TPaintPage& paint,
                       gfx::TSize size, TPictureFormat format, const QString& title, const QString& footer,
                       int scale) {
    const int w = std::max(size.cx, 1);
    const int page = std::max(size.cy, 1);
    // The footer adds to the height and takes nothing from the page: 800 x 600 with a footer at
    // scale 2 makes a PNG of 1600 x 1240 pixels.
    const int h = page + (footer.isEmpty() ? 0 : kFooterHeight);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case TPictureFormat::Png: {
        QImageWriter writer(&buffer, "png");
        QImage picture = png({w, page}, scale);
        if (!footer.isEmpty() && !picture.isNull()) {
            // The new image starts with undefined pixels; the page picture and the white footer
            // band together cover all of it.
            QImage whole(w * scale, h * scale, QImage::Format_RGB32);
            if (whole.isNull()) throw std::runtime_error("the picture is too large");
            QPainter painter(&whole);
            // Drawn before the painter is scaled, because the picture already has scale times the
            // pixels. The footer is laid out in page pixels and so needs the scaling.
            painter.drawImage(0, 0, picture);
            painter.scale(scale, scale);
            PaintFooter(painter, w, page, footer);
            painter.end();
            picture = whole;
        }
        // A picture that could not be allocated arrives here as a null image, which the writer
        // refuses, so that case also ends in an exception.
        if (!writer.write(picture)) throw std::runtime_error(writer.errorString().toStdString());
        break;
    }
    case TPictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(w, h));
        // With the view box equal to the size, one SVG unit is one page pixel.
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setResolution(kPixelsPerInch);
        svg.setTitle(title);
        QPainter painter(&svg);
        paint(painter, {w, page});
        if (!footer.isEmpty()) PaintFooter(painter, w, page, footer);
        // Ending the painter completes the document in the buffer before the bytes are returned.
        painter.end();
        break;
    }
    case TPictureFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        // Resolution, page size and margins must be set before the painter opens the first page. A
        // width of 960 pixels becomes 960 * 25.4 / 96 = 254 mm.
        pdf.setResolution(kPixelsPerInch);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Ostrel"));
        // A page of the picture's own size, without margins: one pixel is 1/96 inch.
        pdf.setPageSize(QPageSize(QSizeF(w * 25.4 / kPixelsPerInch, h * 25.4 / kPixelsPerInch),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        // The cell maps go in as they are, never as a JPEG that blurs the classes into many colours.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        paint(painter, {w, page});
        if (!footer.isEmpty()) PaintFooter(painter, w, page, footer);
        painter.end();
        break;
    }
    }
    return bytes;
}

void WritePicture(const QString& fileName, const std::function<QByteArray(TPictureFormat)>& data) {
    const std::optional<TPictureFormat> format = PictureFormatOf(fileName);
    if (!format) Fail(fileName, QStringLiteral("the name must end in .png, .svg or .pdf"));
    // The whole file is built in memory before the target is opened, so a failure while drawing
    // leaves an existing file untouched.
    QByteArray bytes;
    try {
        bytes = data(*format);
    } catch (const std::runtime_error& e) {
        // Rethrown through Fail so that the message also names the file.
        Fail(fileName, QString::fromStdString(e.what()));
    }
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) Fail(fileName, out.errorString());
    if (out.write(bytes) != bytes.size()) Fail(fileName, out.errorString());
    // Only commit puts the new file in place of the old one. When Fail throws earlier, the save
    // file is destroyed uncommitted and its temporary data is dropped.
    if (!out.commit()) Fail(fileName, out.errorString());
}

} // namespace

QByteArray SectionPictureData(TDrawableManager& manager, gfx::TSize size, TPictureFormat format,
                              const QString& title, const QString& footer, int scale) {
    // The scale reaches only the raster callback; the vector formats call the second one at the
    // page's own size.
    return PictureData([&](gfx::TSize s, int k) { return PaintSectionPicture(manager, s, k); },
                       [&](QPainter& p, gfx::TSize s) { PaintSectionOnPainter(manager, p, s); }, size, format,
                       title, footer, scale);
}

void SaveSectionPicture(TDrawableManager& manager, gfx::TSize size, const QString& fileName,
                        const QString& title, const QString& footer, int scale) {
    // The lambda may capture by reference because WritePicture calls it before returning.
    WritePicture(fileName, [&](TPictureFormat f) {
        return SectionPictureData(manager, size, f, title, footer, scale);
    });
}

QImage PaintPagePicture(const TPaintPage& paint, gfx::TSize size, int scale) {
    const int w = std::max(size.cx, 1), h = std::max(size.cy, 1);
    // The image's pixels start undefined and nothing here fills them, so paint has to cover the
    // whole rectangle, background included.
    QImage picture(w * scale, h * scale, QImage::Format_RGB32);
    if (picture.isNull()) return picture;
    QPainter painter(&picture);
    painter.scale(scale, scale);
    paint(painter, {w, h});
    return picture;
}

QByteArray PagePictureData(const TPaintPage& paint, gfx::TSize size, TPictureFormat format,
                           const QString& title, const QString& footer, int scale) {
    return PictureData([&](gfx::TSize s, int k) { return PaintPagePicture(paint, s, k); }, paint, size,
                       format, title, footer, scale);
}

void SavePagePicture(const TPaintPage& paint, gfx::TSize size, const QString& fileName, const QString& title,
                     const QString& footer, int scale) {
    WritePicture(fileName,
                 [&](TPictureFormat f) { return PagePictureData(paint, size, f, title, footer, scale); });
}

QString PictureFooter(const TAllData& data) {
    QDate date = QDate::currentDate();
    bool set = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&set);
    // A variable that is unset or not a whole number leaves set false, and today's local date
    // stands. A valid one is read as seconds in UTC, so the time zone of the machine does not
    // change the date.
    if (set) date = QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc()).date();
    const int model = data.CalculationSetData->ModelOption;
    std::vector<FormatArg> args;
    // The order of these parts is the order in which text 6313 receives its arguments.
    for (const QString& part :
         {data.ProjectData->ProjectName, data.LongwallData->PanelName,
          GetStringTableText(model == 1   ? 308
                             : model == 3 ? 6311
                                          : 6310),
          SectionDistanceText(data), QStringLiteral(OSTREL_VERSION), date.toString(Qt::ISODate)})
        args.emplace_back(part.toStdString());
    return FormatText(6313, args);
}

QString SectionFileName(const TAllData& data, const QString& suffix) {
    const int option = data.CalculationSetData->ModelOption;
    const char* model = option == 1 ? "floor" : option == 2 ? "roof-medium" : "roof-large";
    QString project = data.ProjectData->ProjectName.trimmed();
    // A project name may hold what no file name can.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        project.replace(c, QLatin1Char('-'));
    return QStringLiteral("%1-%2-%3m.%4")
        .arg(project, QLatin1String(model))
        .arg(data.CalculationSetData->Distance)
        .arg(suffix);
}

QString PictureCaption(const QString& projectName, const QString& sectionDescription) {
    // Runs of line breaks count as one separator and blank lines are dropped: "Panel 3", an empty
    // line and "Roof" become "Panel 3, Roof". An empty description leaves the project name
    // followed by the dash.
    QStringList lines;
    for (const QString& line : sectionDescription.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return projectName + QStringLiteral(" \u2014 ") + lines.join(QStringLiteral(", "));
}

void PrintSectionPage(TDrawableManager& manager, gfx::TSize size, QPainter& painter,
                      const QPagedPaintDevice& device, const QString& footer) {
    PrintPage([&](QPainter& p, gfx::TSize s) { PaintSectionOnPainter(manager, p, s); }, size, painter, device,
              footer);
}

void PrintPage(const TPaintPage& paint, gfx::TSize size, QPainter& painter, const QPagedPaintDevice& device,
               const QString& footer) {
    const int w = std::max(size.cx, 1);
    const int h = std::max(size.cy, 1);
    // The printable area in the painter's coordinates (device pixels at the device's resolution).
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    const double dpi = device.logicalDpiY();
    QFont font(QStringLiteral("Liberation Sans"));
    // Nine points in device pixels: 75 at 600 dpi, and never less than 1.
    font.setPixelSize(std::max(1, static_cast<int>(9.0 * dpi / 72.0)));
    const QFontMetricsF metrics(font, &device);
    // Two line heights are reserved: the text takes the lower one and the upper one keeps it apart
    // from the picture.
    const double footerHeight = footer.isEmpty() ? 0.0 : metrics.height() * 2.0;
    const double toDevice = dpi / kPixelsPerInch;
    const double fit = std::min(page.width() / w, (page.height() - footerHeight) / h);
    // At 600 dpi the natural scale is 6.25. On a printable width of 4800, a page 1000 wide is
    // limited to 4.8 or less, while one 400 wide keeps 6.25 if the height allows, is 2500 wide on
    // paper and starts at 1150.
    const double scale = std::min(fit, toDevice);
    const double left = page.left() + (page.width() - w * scale) / 2.0;

    painter.save();
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.translate(left, page.top());
    painter.scale(scale, scale);
    paint(painter, {w, h});
    // Back to device pixels, in which the footer's font and line are measured.
    painter.restore();

    if (footer.isEmpty()) return;
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF line(page.left(), page.bottom() - metrics.height(), page.width(), metrics.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(footer, Qt::ElideRight, line.width()));
    painter.restore();
}

} // namespace ostrel
