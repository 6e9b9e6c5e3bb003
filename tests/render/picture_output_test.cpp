// The picture that leaves the program: the same under any desktop theme, on a white page, at twice
// the pixels when asked, with the cell map lossless in a PDF and hatches that other SVG viewers show.

#include "drawables/drawable_user_defined.h"
#include "drawables/drawable_user_frame.h"
#include "render/section_picture.h"
#include "render/static_roof_legend.h"
#include "tests/render/section_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace test {
namespace {

// A desktop with a dark theme, for as long as it lives.
struct TDarkDesktop {
    TDarkDesktop() {
        QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        QGuiApplication::setPalette(dark);
    }
    ~TDarkDesktop() { QGuiApplication::setPalette(Desktop); }
    QPalette Desktop = QGuiApplication::palette();
};

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Whether a pixel is the colour, give or take what an antialiased line blends in.
bool Near(QRgb pixel, TColor colour) {
    return std::abs(qRed(pixel) - RedOf(colour)) < 48 && std::abs(qGreen(pixel) - GreenOf(colour)) < 48 &&
           std::abs(qBlue(pixel) - BlueOf(colour)) < 48;
}

int CountNear(const QImage& image, const QRect& area, TColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Near(image.pixel(x, y), colour);
    return n;
}

TEST(PictureOutput, ADarkDesktopGivesTheSamePictureOnAWhitePage) {
    QImage light;
    {
        TSection s(EModel::Floor);
        light = s.Paint().copy();
    }
    QImage dark;
    {
        const TDarkDesktop desktop;
        TSection s(EModel::Floor);
        dark = s.Paint().copy();
    }
    ASSERT_FALSE(light.isNull());
    EXPECT_TRUE(dark == light);
    // Above the sonic-velocity plot, beside the title row: the page itself.
    EXPECT_EQ(light.pixel(1, 1), qRgb(255, 255, 255));
}

// A depth label at a seam's level moves off the seam's bar: a solid bar shows none of the labels'
// light boxes beside the row ticks, where the labels stand (the seam's own name stands further in).
TEST(PictureOutput, DepthLabelsLeaveTheSeamBarsWhole) {
    for (const EModel model : {EModel::RoofLarge, EModel::RoofMedium, EModel::Floor}) {
        TSection s(model);
        const QImage picture = s.Paint().copy();
        const auto* map = dynamic_cast<const TDrawableUserDefined*>(s.Statics->Map);
        ASSERT_TRUE(map);
        const TPoint o = map->GetDeviceOrigin();
        const int w = map->GetDeviceExtent().X;
        int solid = 0;
        for (const gfx::TRect& bar : map->LineAreas) {
            const QRect right(o.X + w - 33, o.Y + bar.Top, 32, bar.Height());
            if (CountNear(picture, right, clWhite) > 0) continue; // hatched
            ++solid;
            const QRect left(o.X, o.Y + bar.Top, 32, bar.Height());
            EXPECT_EQ(CountNear(picture, left, clWhite), 0) << int(model) << ": bar at " << bar.Top;
        }
        EXPECT_GT(solid, 0) << int(model);
    }
}

// On the plan, the ribs' outlines run whole through the row of the column labels and titles: no
// label's light box cuts them.
TEST(PictureOutput, PlanLabelsLeaveTheRibsWhole) {
    TSection s(EModel::RoofMedium);
    s.Manager.SetView(vwHorizontal);
    const QImage picture = s.Paint().copy();
    const auto* map = dynamic_cast<const TDrawableUserDefined*>(s.Statics->Map);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->LineAreas.size(), 4u);
    const TPoint o = map->GetDeviceOrigin();
    for (const gfx::TRect& rib : map->LineAreas)
        for (const int x : {rib.Left + 1, rib.Right - 2}) {
            const QRect line(o.X + x, o.Y + 1, 1, 40);
            EXPECT_EQ(CountNear(picture, line, clWhite), 0) << "rib at " << x;
        }
}

TEST(PictureOutput, ScaleTwoGivesTwiceThePixelsEachWay) {
    TSection s(EModel::RoofMedium);
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    const QImage once = PaintSectionPicture(s.Manager, size);
    const QImage twice = PaintSectionPicture(s.Manager, size, 2);
    EXPECT_EQ(twice.size(), QSize(2 * size.cx, 2 * size.cy));
    // A flat area keeps its colour on all four of its pixels: the legend's first swatch.
    const TPoint o = s.Statics->Legend->GetDeviceOrigin();
    const QPoint p(o.X + 95 + 9, o.Y + 17);
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        EXPECT_EQ(twice.pixel(2 * p + d), once.pixel(p));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roof.png"));
    SaveSectionPicture(s.Manager, size, file, QStringLiteral("roof"), QString(), 2);
    EXPECT_EQ(QImage(file).size(), twice.size());
}

TEST(PictureOutput, PdfKeepsTheCellMapLossless) {
    TSection s(EModel::RoofMedium);
    const QImage screen = s.Paint();
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roof.pdf"));
    SaveSectionPicture(s.Manager, size, file, QStringLiteral("roof"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("/DCTDecode")); // no JPEG inside

    if (Tool("pdfimages").isEmpty()) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    QProcess p;
    p.start(Tool("pdfimages"), {QStringLiteral("-png"), file, dir.filePath(QStringLiteral("image"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The largest picture in the file is the cell map: no more colours than the screen's map has.
    QImage map;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("image*.png")})) {
        const QImage image(dir.filePath(name));
        if (image.width() * image.height() > map.width() * map.height()) map = image;
    }
    ASSERT_FALSE(map.isNull());
    const auto colours = [](const QImage& image, const QRect& area) {
        QSet<QRgb> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                seen.insert(image.pixel(x, y) | 0xFF000000u);
        return seen.size();
    };
    const TPoint o = s.Statics->Map->GetDeviceOrigin();
    const TPoint e = s.Statics->Map->GetDeviceExtent();
    EXPECT_LE(colours(map, map.rect()), colours(screen, QRect(o.X, o.Y, e.X, e.Y)));
}

TEST(PictureOutput, SvgHatchesShowInOtherViewersAsInQts) {
    TSection s(EModel::RoofMedium);
    TOptionsData& o = s.Options();
    o.CoalSeamColour = 0x0000C0;
    o.MinedCoalSeamPattern = 3; // vertical lines
    s.Repaint();
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    const QByteArray svg = SectionPictureData(s.Manager, size, TPictureFormat::Svg, QStringLiteral("roof"));
    // The mined seam's sample in the legend.
    const TPoint l = s.Statics->Legend->GetDeviceOrigin();
    const QRect swatch(l.X + 122, l.Y + 65, 19, 13);

    QImage qt(size.cx, size.cy, QImage::Format_RGB32);
    qt.fill(Qt::white);
    QPainter painter(&qt);
    QSvgRenderer(svg).render(&painter);
    painter.end();
    const int inQt = CountNear(qt, swatch, o.CoalSeamColour);
    EXPECT_GE(inQt, swatch.height()); // at least one line down the swatch

    if (Tool("rsvg-convert").isEmpty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("roof.svg")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(svg);
    out.close();
    QProcess p;
    p.start(Tool("rsvg-convert"),
            {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-w"), QString::number(size.cx),
             QStringLiteral("-h"), QString::number(size.cy), QStringLiteral("-o"),
             dir.filePath(QStringLiteral("roof.png")), out.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage other(dir.filePath(QStringLiteral("roof.png")));
    ASSERT_EQ(other.size(), qt.size());
    EXPECT_GE(CountNear(other, swatch, o.CoalSeamColour), inQt / 2);
}

} // namespace
} // namespace test

} // namespace ostrel
