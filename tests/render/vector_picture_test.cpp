// The page as SVG and PDF: Qt's own reader opens the SVG, both hold the title as text, and drawn back
// into pixels they show what the screen picture shows where the colours are flat.

#include "data/seed.h"
#include "data/string_table.h"
#include "render/section_picture.h"
#include "render/static_headings.h"
#include "render/static_roof_map.h"
#include "tests/render/section_fixture.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace ostrel {

namespace test {
namespace {

// The texts of every <text> element of an SVG document, joined by spaces.
QString SvgTexts(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    QString texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char(' ');
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

int CountElements(const QByteArray& svg, QLatin1String name) {
    QXmlStreamReader xml(svg);
    int n = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) ++n;
    return n;
}

// The text of a PDF as poppler reads it; empty with a reason when the tool is missing.
bool PdfText(const QString& file, QString& text) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return false;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    text = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// The first page of a PDF at 96 dpi, as poppler draws it; a null image when the tool is missing.
QImage PdfPage(const QString& file, const QString& dir) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return {};
    const QString stem = dir + QStringLiteral("/page");
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), file, stem});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QImage(stem + QStringLiteral(".png"));
}

// Points well inside flat areas of the roof page: the middle of the map's upper part (one relaxation
// class wide), the first legend colour, the working seam between the headings.
std::vector<QPoint> FlatPoints(TSection& s) {
    std::vector<QPoint> points;
    auto at = [&](const TDrawable* d, int x, int y) {
        const TPoint o = d->GetDeviceOrigin();
        points.emplace_back(o.X + x, o.Y + y);
    };
    at(s.Statics->Map, s.Statics->Map->GetDeviceExtent().X / 2, 3);
    at(s.Statics->Legend, 95 + 9, 17);
    at(s.Statics->Headings, s.Statics->Headings->GetDeviceExtent().X / 2,
       s.Statics->Headings->GetDeviceExtent().Y / 2);
    return points;
}

const QString kTitle = QStringLiteral("Demo - roof");

TEST(VectorPicture, SvgOpensInQtsReaderAndKeepsTextsAsText) {
    TSection s(EModel::RoofMedium);
    const QImage screen = s.Paint();
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    const QByteArray svg = SectionPictureData(s.Manager, size, TPictureFormat::Svg, kTitle);

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, size.cx, size.cy));
    const QString texts = SvgTexts(svg);
    EXPECT_TRUE(texts.contains(GetStringTableText(301))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(DemoProjectName())) << texts.toStdString();
    // Legend texts, which the screen draws through a cached picture, are text as well.
    EXPECT_TRUE(texts.contains(GetStringTableText(417))) << texts.toStdString();
    // The cell map is the one picture in it.
    EXPECT_EQ(CountElements(svg, QLatin1String("image")), 1);

    QImage back(size.cx, size.cy, QImage::Format_RGB32);
    back.fill(Qt::magenta);
    QPainter painter(&back);
    renderer.render(&painter);
    painter.end();
    for (const QPoint& p : FlatPoints(s))
        EXPECT_EQ(back.pixel(p), screen.pixel(p)) << p.x() << "," << p.y();
    // The screen's cached pictures are rebuilt after drawing straight into the SVG.
    EXPECT_EQ(s.Paint().pixel(FlatPoints(s)[1]), screen.pixel(FlatPoints(s)[1]));
}

// Read back from the PDF as a reader finds them: each page's ticks are round, positive heights and
// depths, the axes carry titles with their unit, the heading names the model's variant, and every
// label is written once (a halo drawn as text wrote each number twice), and the title line is there.
TEST(VectorPicture, PdfPagesReadRoundTicksAxisTitlesAndTheModelOnce) {
    struct TCase {
        EModel Model;
        int RowTitle, ModelName;
        std::vector<QString> Ticks;
    };
    const TCase cases[] = {
        {EModel::Floor, 6302, 308, {"10", "20", "30", "40"}},
        {EModel::RoofMedium, 6300, 6310, {"10", "50", "90"}},
        {EModel::RoofLarge, 6300, 6311, {"10", "50", "90"}},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        TSection s(c.Model);
        const QString file = dir.filePath(QStringLiteral("page.pdf"));
        SaveSectionPicture(s.Manager, s.Statics->PaintAreas().Vertical, file, kTitle,
                           PictureFooter(s.Data()));
        QString text;
        if (!PdfText(file, text)) GTEST_SKIP() << "pdftotext is not installed";
        SCOPED_TRACE(text.toStdString());
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const int title : {6304, c.RowTitle})
            EXPECT_EQ(text.count(GetStringTableText(title)), 1) << title;
        // The heading and the title line under the page.
        EXPECT_EQ(text.count(GetStringTableText(c.ModelName)), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Ostrel ")));
        for (const QString& tick : c.Ticks)
            EXPECT_TRUE(words.contains(tick)) << tick.toStdString();
        for (qsizetype i = 0; i < words.size(); ++i) {
            bool number = false;
            const int value = words[i].toInt(&number);
            if (!number) continue;
            // Ticks count up from the seam in round steps; no height reads negative.
            EXPECT_GE(value, -50) << words[i].toStdString();
            if (value < 0) {
                EXPECT_EQ(value % 10, 0) << words[i].toStdString();
            }
            if (i + 1 < words.size()) {
                EXPECT_NE(words[i], words[i + 1]) << "written twice";
            }
        }
    }
}

TEST(VectorPicture, PdfHoldsTheTitleAsTextAndShowsTheScreensColours) {
    TSection s(EModel::RoofMedium);
    const QImage screen = s.Paint();
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roof.pdf"));
    SaveSectionPicture(s.Manager, size, file, kTitle);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    QString text;
    if (!PdfText(file, text)) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(GetStringTableText(301))) << text.toStdString();
    EXPECT_TRUE(text.contains(DemoProjectName())) << text.toStdString();
    EXPECT_TRUE(text.contains(GetStringTableText(417))) << text.toStdString();

    const QImage page = PdfPage(file, dir.path());
    ASSERT_FALSE(page.isNull());
    // One pixel of the picture is one pixel of the page at 96 dpi (give or take the rounding of the
    // page size to points).
    EXPECT_LE(std::abs(page.width() - size.cx), 1);
    EXPECT_LE(std::abs(page.height() - size.cy), 1);
    for (const QPoint& p : FlatPoints(s))
        EXPECT_EQ(gfx::FromQRgb(page.pixel(p)), gfx::FromQRgb(screen.pixel(p))) << p.x() << "," << p.y();
}

TEST(VectorPicture, PrintedPageFitsThePaperAndHasTheFooter) {
    TSection s(EModel::RoofMedium);
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    const QString footer = PictureCaption(DemoProjectName(), s.Statics->SectionDescription());
    EXPECT_FALSE(footer.contains(QLatin1Char('\n')));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        QPainter painter(&printer);
        ASSERT_TRUE(painter.isActive());
        PrintSectionPage(s.Manager, size, painter, printer, footer);
    }
    QString text;
    if (!PdfText(file, text)) GTEST_SKIP() << "pdftotext is not installed";
    // The footer is the last line of the page's text.
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.back().trimmed(), footer) << text.toStdString();
    EXPECT_TRUE(text.contains(GetStringTableText(301))) << text.toStdString();

    // A4 portrait is narrower than the page: the picture is shrunk to the paper's width, so its map
    // colour appears at the same fraction of the printed width.
    const QImage page = PdfPage(file, dir.path());
    ASSERT_FALSE(page.isNull());
    const double scale = static_cast<double>(page.width()) / size.cx;
    EXPECT_LT(scale, 1.0);
    const QImage screen = s.Paint();
    const QPoint legend = FlatPoints(s)[1];
    // The printable area starts at the printer's margin; look a little around the scaled point.
    bool found = false;
    for (int dy = -12; dy <= 12 && !found; ++dy)
        for (int dx = -12; dx <= 12 && !found; ++dx) {
            const QPoint p(static_cast<int>(legend.x() * scale) + dx,
                           static_cast<int>(legend.y() * scale) + dy);
            found = page.valid(p) && page.pixel(p) == screen.pixel(legend);
        }
    EXPECT_TRUE(found);
}

TEST(VectorPicture, FormatFollowsTheExtension) {
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a/b.PNG")), TPictureFormat::Png);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("b.svg")), TPictureFormat::Svg);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("b.Pdf")), TPictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("b.jpg")), std::nullopt);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("pdf")), std::nullopt);
    TSection s(EModel::Floor);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("floor.bmp"));
    EXPECT_THROW(SaveSectionPicture(s.Manager, s.Statics->PaintAreas().Vertical, file, kTitle),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
} // namespace test

} // namespace ostrel
