/*
 * Checks the canvas and bitmap classes by drawing into small in-memory images and reading pixels
 * back. Simple shapes, text and clipping are tested against fixed pixel positions. The faster
 * paths (line batches, repeated pixels, row copies, remembered fonts) are tested by drawing the
 * same thing the plain way on a second canvas and requiring equal images. Those tests call Flush
 * on both canvases before they look at the images directly, whereas GetPixel reads through the
 * canvas. Colours given to the canvas are in 0x00BBGGRR order, those of QImage in Qt's own order.
 */
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/colour_conversion.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

using namespace gfx;

namespace {

// Blue 0x40, green 0x60, red 0x80: three different channels, so a swap of red and blue would be
// noticed, and a colour that none of the tests draws with.
constexpr TColor Background = 0x406080;

// Gives each test a new 60 by 50 image filled with Background and a canvas that draws on it.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image = QImage(60, 50, QImage::Format_RGB32);
        Image.fill(ToQColor(Background));
        Canvas.SetTarget(&Image);
    }
    TColor At(int x, int y) { return Canvas.GetPixel(x, y); }
    // Counts the pixels of exactly this colour from x0 up to but not including x1.
    int CountInRow(int y, int x0, int x1, TColor colour) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += At(x, y) == colour;
        return n;
    }

    // Declared before the canvas, which holds a pointer to it: members are destroyed in reverse
    // order, so the canvas goes first.
    QImage Image;
    TCanvas Canvas;
};

TEST_F(CanvasTest, RectangleExcludesRightAndBottomAndFillsWithBrush) {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clRed;
    // Covers x 10 to 19 and y 10 to 15: the outline lies on the last of these, and x = 20 and y =
    // 16 stay untouched.
    Canvas.Rectangle(10, 10, 20, 16);
    EXPECT_EQ(At(10, 10), clBlack);
    EXPECT_EQ(At(19, 15), clBlack);
    EXPECT_EQ(At(20, 12), Background);
    EXPECT_EQ(At(15, 16), Background);
    EXPECT_EQ(At(15, 13), clRed);
    // Corners given the other way round draw the same rectangle.
    Canvas.Pen.Color = clBlue;
    // The pen is now blue, so these checks can't pass on the black outline left by the first call.
    Canvas.Rectangle(20, 16, 10, 10);
    EXPECT_EQ(At(10, 10), clBlue);
    EXPECT_EQ(At(19, 15), clBlue);
    EXPECT_EQ(At(20, 12), Background);
}

TEST_F(CanvasTest, RectangleWithClearPenFillsOnePixelLess) {
    Canvas.Pen.Style = TPenStyle::Clear;
    Canvas.Brush.Color = clRed;
    // With no outline to draw, the last row and column are not filled either: the red ends at 18,
    // although a visible pen would reach 19.
    Canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(At(10, 10), clRed);
    EXPECT_EQ(At(18, 18), clRed);
    EXPECT_EQ(At(19, 19), Background);
}

TEST_F(CanvasTest, LineToLeavesTheEndPointAndMovesThePen) {
    Canvas.MoveTo(5, 5);
    // Draws x 5 to 14. The end point is left to the line that follows, so in a chain of lines the
    // joint is not drawn twice.
    Canvas.LineTo(15, 5);
    EXPECT_EQ(At(5, 5), clBlack);
    EXPECT_EQ(At(14, 5), clBlack);
    EXPECT_EQ(At(15, 5), Background);
    EXPECT_EQ(Canvas.PenPos, (TPoint{15, 5}));
}

// Marks drawn in one call must give the pixels of drawing each line on its own: crossing, touching,
// diagonal, empty and clipped lines, with thin, wide, dashed and raster-operation pens.
TEST(CanvasLines, SegmentsInOneCallEqualSingleLines) {
    // The same diagonal appears in both directions because the excluded end differs. The line from
    // (12, 12) to itself is empty, two lines run past the edges, and three join end to end from
    // (50, 5) to (50, 15).
    const std::vector<std::pair<TPoint, TPoint>> lines = {
        {{3, 20}, {8, 20}},   {{5, 18}, {5, 23}}, {{10, 10}, {40, 31}}, {{40, 31}, {10, 10}},
        {{12, 12}, {12, 12}}, {{-5, 2}, {70, 2}}, {{30, -4}, {30, 60}}, {{20, 40}, {55, 40}},
        {{21, 40}, {56, 41}}, {{50, 5}, {30, 5}}, {{30, 5}, {30, 15}},  {{30, 15}, {50, 15}},
        {{45, 30}, {45, 8}},  {{45, 8}, {44, 30}}};
    struct TCase {
        TPenStyle Style;
        int Width;
        TPenMode Mode;
    };
    // NotXor is the strictest case for a batch: a pixel where two lines cross must be changed
    // twice, so painting the union of the lines once would give another picture.
    for (const TCase& c :
         {TCase{TPenStyle::Solid, 1, TPenMode::Copy}, TCase{TPenStyle::Solid, 0, TPenMode::Copy},
          TCase{TPenStyle::Solid, 3, TPenMode::Copy}, TCase{TPenStyle::Dash, 1, TPenMode::Copy},
          TCase{TPenStyle::Solid, 1, TPenMode::NotXor}, TCase{TPenStyle::Clear, 1, TPenMode::Copy}}) {
        QImage single(60, 50, QImage::Format_RGB32), batched(60, 50, QImage::Format_RGB32);
        single.fill(ToQColor(Background));
        batched.fill(ToQColor(Background));
        TCanvas one(&single), all(&batched);
        for (TCanvas* canvas : {&one, &all}) {
            canvas->Pen.Color = clRed;
            canvas->Pen.Style = c.Style;
            canvas->Pen.Width = c.Width;
            canvas->Pen.Mode = c.Mode;
            // The origin shifts the lines by (-2, -1), and the clip is smaller than the image, so
            // the batch must honour both.
            canvas->SetWindowOrigin(2, 1);
            canvas->SelectClipRect({0, 0, 50, 45});
        }
        for (const auto& [from, to] : lines) {
            one.MoveTo(from.X, from.Y);
            one.LineTo(to.X, to.Y);
        }
        all.LineSegments(lines);
        // The batch must leave the pen where the last single line does, at (44, 30).
        EXPECT_EQ(all.PenPos, one.PenPos);
        one.Flush();
        all.Flush();
        EXPECT_TRUE(single == batched)
            << "style " << int(c.Style) << " width " << c.Width << " mode " << int(c.Mode);
    }
}

// A picture copied onto a screen of pixel ratio 2 by repeating its pixels must give what the painter
// gives scaling it: scrolled, clipped and partly outside the target.
TEST(CanvasRepeated, RepeatedPixelsEqualThePaintersScaling) {
    // Red grows with x and green with y without passing 255 (22 * 11 = 242, 16 * 13 = 208), so no
    // two pixels are alike and a shift by one pixel is found.
    QImage picture(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 11, y * 13, (x * y) & 0xFF));
    struct TCase {
        TPoint At, Origin;
        std::optional<TRect> Clip;
    };
    // The picture at (30, 20) with origin (4, -3) lands at device (26, 23) and is cut at the right
    // and by the clip. At (50, 40) it lies wholly outside the 45 by 35 target, and in the last
    // case the clip misses it.
    for (const TCase& c :
         {TCase{{3, 4}, {0, 0}, {}}, TCase{{10, 8}, {7, 5}, {}}, TCase{{-6, 30}, {0, 0}, TRect{2, 3, 25, 40}},
          TCase{{30, 20}, {4, -3}, TRect{5, 0, 60, 30}}, TCase{{50, 40}, {0, 0}, {}},
          TCase{{5, 5}, {0, 0}, TRect{40, 40, 45, 45}}}) {
        // 90 by 70 device pixels, which at ratio 2 make 45 by 35 logical ones.
        QImage scaled(2 * 45, 2 * 35, QImage::Format_RGB32), repeated(2 * 45, 2 * 35, QImage::Format_RGB32);
        for (QImage* image : {&scaled, &repeated}) {
            image->setDevicePixelRatio(2);
            image->fill(ToQColor(Background));
        }
        TCanvas painter(&scaled), direct(&repeated);
        for (TCanvas* canvas : {&painter, &direct}) {
            canvas->SetWindowOrigin(c.Origin.X, c.Origin.Y);
            if (c.Clip) canvas->SelectClipRect(*c.Clip);
        }
        painter.Draw(c.At.X, c.At.Y, picture);
        // The result tells whether the direct copy took the job. It must be true even where
        // nothing is visible; false means the caller has to use Draw.
        EXPECT_TRUE(direct.DrawRepeated(c.At.X, c.At.Y, picture));
        painter.Flush();
        direct.Flush();
        int different = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                different += scaled.pixel(x, y) != repeated.pixel(x, y);
        EXPECT_EQ(different, 0) << "at " << c.At.X << ", " << c.At.Y;
    }
    // A target of one pixel per logical pixel is left to the painter.
    QImage plain(20, 20, QImage::Format_RGB32);
    TCanvas canvas(&plain);
    EXPECT_FALSE(canvas.DrawRepeated(0, 0, picture));
}

// A picture copied row by row into the target's pixels must give what the painter's copy gives:
// scrolled, clipped, partly or wholly outside the target, the rows handed out in parts and out of
// order (as threads take them). Pixels whose alpha byte is not set are copied as the painter copies
// them.
TEST(CanvasRows, RowCopiesEqualThePaintersCopy) {
    QImage picture(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 11, y * 13, (x * y) & 0xFF, (x + y) % 3 ? 0xFF : 0x40));
    struct TCase {
        TPoint At, Origin;
        std::optional<TRect> Clip;
    };
    // Plays the part of a thread pool: hands out half-open row ranges of four from the bottom up.
    // A count of 17 gives 13-17, 9-13, 5-9, 1-5 and 0-1; the max keeps the last range from
    // starting below 0. A count of 0 copies nothing.
    auto backwards = [](int count, const std::function<void(int, int)>& copy) {
        for (int to = count; to > 0; to -= 4)
            copy(std::max(to - 4, 0), to);
    };
    // The last case cuts off the top left corner: the first pixel shown is (10, 8) of the picture,
    // so the copy must start inside its rows.
    for (const TCase& c :
         {TCase{{3, 4}, {0, 0}, {}}, TCase{{10, 8}, {7, 5}, {}}, TCase{{-6, 30}, {0, 0}, TRect{2, 3, 25, 40}},
          TCase{{30, 20}, {4, -3}, TRect{5, 0, 60, 30}}, TCase{{50, 40}, {0, 0}, {}},
          TCase{{5, 5}, {0, 0}, TRect{40, 40, 45, 45}}, TCase{{-10, -8}, {0, 0}, {}}}) {
        QImage painted(45, 35, QImage::Format_RGB32), copied(45, 35, QImage::Format_RGB32);
        for (QImage* image : {&painted, &copied})
            image->fill(ToQColor(Background));
        TCanvas painter(&painted), direct(&copied);
        for (TCanvas* canvas : {&painter, &direct}) {
            canvas->SetWindowOrigin(c.Origin.X, c.Origin.Y);
            if (c.Clip) canvas->SelectClipRect(*c.Clip);
        }
        painter.Draw(c.At.X, c.At.Y, picture);
        EXPECT_TRUE(direct.DrawRows(c.At.X, c.At.Y, picture, backwards));
        painter.Flush();
        direct.Flush();
        EXPECT_TRUE(painted == copied) << "at " << c.At.X << ", " << c.At.Y;
    }
    // Other copy modes, pixel ratios and formats are left to the painter.
    QImage plain(20, 20, QImage::Format_RGB32), fine(40, 40, QImage::Format_RGB32);
    fine.setDevicePixelRatio(2);
    TCanvas canvas(&plain), fineCanvas(&fine);
    EXPECT_FALSE(fineCanvas.DrawRows(0, 0, picture, backwards));
    EXPECT_FALSE(canvas.DrawRows(0, 0, picture.convertToFormat(QImage::Format_ARGB32), backwards));
    // Set last because it stays on the canvas: earlier, it could have been the reason for the
    // refusal of the ARGB32 picture.
    canvas.CopyMode = cmSrcInvert;
    EXPECT_FALSE(canvas.DrawRows(0, 0, picture, backwards));
}

TEST_F(CanvasTest, NotXorDrawnTwiceRestoresThePixels) {
    Canvas.Brush.Color = clYellow;
    Canvas.Rectangle(0, 0, 60, 50);
    // A deep copy, since the canvas goes on drawing into the pixels of Image.
    const QImage before = Image.copy();
    // NotXor stores the complement of pen xor pixel. With the black pen that is plain inversion,
    // so the second drawing brings the old value back.
    Canvas.Pen.Mode = TPenMode::NotXor;
    Canvas.Pen.Style = TPenStyle::Dot;
    // Without this the interior would be filled too, and the test would no longer be about the pen
    // alone.
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Rectangle(5, 5, 40, 30);
    Canvas.MoveTo(3, 40);
    Canvas.LineTo(50, 45);
    Canvas.Flush();
    EXPECT_NE(Image, before);
    // The dotted outline inverts every other run of pixels.
    const int inverted = CountInRow(5, 5, 40, 0xFFFFFF ^ clYellow);
    EXPECT_GT(inverted, 10);
    EXPECT_LT(inverted, 30);
    // Same shapes with the same start points, so the dots fall on the same pixels; a shifted
    // pattern would leave traces.
    Canvas.Rectangle(5, 5, 40, 30);
    Canvas.MoveTo(3, 40);
    Canvas.LineTo(50, 45);
    Canvas.Flush();
    EXPECT_EQ(Image, before);
}

TEST_F(CanvasTest, HatchBrushesDrawOnlyTheirLines) {
    const TBrushStyle hatches[] = {TBrushStyle::Horizontal, TBrushStyle::Vertical, TBrushStyle::FDiagonal,
                                   TBrushStyle::BDiagonal,  TBrushStyle::Cross,    TBrushStyle::DiagCross};
    for (TBrushStyle style : hatches) {
        // Wipes the lines of the previous style, which would otherwise be counted for this one.
        Image.fill(ToQColor(Background));
        Canvas.Brush.Color = clRed;
        Canvas.Brush.Style = style;
        Canvas.FillRect({0, 0, 32, 32});
        int red = 0, kept = 0, other = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const TColor p = At(x, y);
                // The conditional yields the counter itself, so the increment goes to exactly one
                // of the three.
                ++(p == clRed ? red : p == Background ? kept : other);
            }
        }
        EXPECT_GT(red, 0) << static_cast<int>(style);
        // Even the crossed styles must leave more background than they paint, and no pixel may
        // hold a blend of the two colours.
        EXPECT_GT(kept, red) << static_cast<int>(style);
        EXPECT_EQ(other, 0) << static_cast<int>(style);
    }
}

TEST_F(CanvasTest, TextOutIsTransparentWithAClearBrush) {
    Canvas.Font.Size = 12;
    const TSize extent = Canvas.TextExtent(QStringLiteral("Wg"));
    EXPECT_GT(extent.cx, Canvas.TextExtent(QStringLiteral("W")).cx);
    // The height belongs to the font and not to the letters: the g reaching below the line adds
    // nothing. A trailing line break must not change the size either.
    EXPECT_EQ(extent.cy, Canvas.TextExtent(QStringLiteral("W")).cy);
    EXPECT_EQ(Canvas.TextExtent(QStringLiteral("W\n")), Canvas.TextExtent(QStringLiteral("W")));

    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.TextOut(2, 2, QStringLiteral("Wg"));
    EXPECT_EQ(At(2, 2), clWhite); // the top row of the cell is background, filled by the brush
    EXPECT_EQ(Canvas.PenPos, (TPoint{2 + extent.cx, 2}));

    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.TextOut(2, 25, QStringLiteral("Wg"));
    EXPECT_EQ(At(2, 25), Background);
    // Counts rows that hold at least one pure black pixel, so softened glyph edges don't matter.
    int ink = 0;
    for (int y = 25; y < 25 + extent.cy; ++y)
        ink += CountInRow(y, 2, 2 + extent.cx, clBlack) > 0;
    EXPECT_GT(ink, 3);
}

// A canvas keeps the measured and shaped texts of the fonts it draws in; a text drawn in fonts by
// turns (more fonts than it keeps, each differing from another in one thing) is measured and drawn as
// a fresh canvas does.
TEST(CanvasText, FontsByTurnsMeasureAndDrawAsAFreshCanvas) {
    // Font 0 keeps the defaults, and fonts 1 and 6 differ in Bold alone, so mixing up two entries
    // that look almost the same would be caught.
    std::vector<TFont> fonts(10);
    fonts[1].Size = 12;
    fonts[2].Bold = true;
    fonts[3].Italic = true;
    fonts[4].Underline = true;
    fonts[5].Name = QStringLiteral("Courier New");
    fonts[6].Size = 12, fonts[6].Bold = true;
    fonts[7].Name = QStringLiteral("Times New Roman"), fonts[7].Size = 10;
    fonts[8].Size = 14, fonts[8].Italic = true;
    fonts[9].Size = 9, fonts[9].Color = clRed; // the colour alone gets no fonts of its own
    const QString texts[] = {QStringLiteral("Wg 150 m"), QStringLiteral("Seam\tgas"), QStringLiteral("ii")};
    // Paints the whole image white before the text, because the kept image is used again for each
    // text and a new one starts with undefined pixels. The brush is cleared afterwards so that the
    // text adds no background of its own.
    const auto draw = [](TCanvas& canvas, const TFont& font, const QString& text, QImage& image) {
        canvas.Brush.Color = clWhite;
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.FillRect({0, 0, image.width(), image.height()});
        canvas.Font = font;
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.TextOut(1, 1, text);
        return canvas.TextExtent(text);
    };
    QImage kept(120, 30, QImage::Format_RGB32);
    TCanvas canvas(&kept);
    // Font 0 comes back after one other font, and later after all nine others, which tries both a
    // remembered font and one that may have been dropped. The second pass starts on a canvas that
    // has already seen them all.
    const int order[] = {0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 0, 2, 9, 1, 3, 0};
    for (int pass = 0; pass < 2; ++pass)
        for (const int f : order)
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message() << "font " << f << ", " << text.toStdString());
                const TSize extent = draw(canvas, fonts[f], text, kept);
                QImage fresh(kept.size(), QImage::Format_RGB32);
                // A new canvas for each text has nothing remembered, so its size and pixels are
                // the reference.
                TCanvas freshCanvas(&fresh);
                EXPECT_EQ(draw(freshCanvas, fonts[f], text, fresh), extent);
                canvas.Flush();
                freshCanvas.Flush();
                EXPECT_EQ(kept, fresh);
            }
}

TEST_F(CanvasTest, WindowOriginTranslatesDrawingAndClipIsInDeviceCoordinates) {
    // Logical (50, 40) becomes device (0, 0); the image is therefore read at (0, 0) below. The
    // mask there drops the unused alpha byte.
    Canvas.SetWindowOrigin(50, 40);
    Canvas.Brush.Color = clRed;
    Canvas.FillRect({50, 40, 52, 42});
    EXPECT_EQ(Image.pixel(0, 0) & 0xFFFFFF, ToQRgb(clRed) & 0xFFFFFF);
    EXPECT_EQ(At(51, 41), clRed); // reads take logical coordinates too

    Canvas.SelectClipRect({10, 10, 20, 20});
    // ClipRect answers in logical coordinates: device 10 to 20 plus the origin gives 60 to 70
    // across and 50 to 60 down.
    EXPECT_EQ(Canvas.ClipRect(), (TRect{60, 50, 70, 60}));
    Canvas.Brush.Color = clBlue;
    Canvas.FillRect({0, 0, 200, 200});
    EXPECT_EQ(At(60, 50), clBlue);
    EXPECT_EQ(At(69, 59), clBlue);
    EXPECT_EQ(At(70, 59), Background);
    EXPECT_EQ(At(59, 55), Background);

    Canvas.RemoveClip();
    EXPECT_EQ(Canvas.ClipRect(), (TRect{50, 40, 110, 90}));
    // An empty rectangle hides everything, unlike RemoveClip, which opens the whole image. (55,
    // 45) lies outside both earlier fills, so it must still be background.
    Canvas.SelectClipRect({});
    Canvas.FillRect({0, 0, 200, 200});
    EXPECT_EQ(At(55, 45), Background);
}

TEST(ColourConversion, SystemColoursComeFromTheProgramsLightPaletteWhateverTheTheme) {
    // The palette is shared by the whole process, so it is saved here and put back below. The
    // checks in between are not fatal, which means the restoring line is reached even when one
    // fails.
    const QPalette desktop = QGuiApplication::palette();
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Highlight, QColor(0x80, 0x40, 0x10));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(ToQColor(clBtnFace), QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(ToQColor(clWindow), QColor(Qt::white));
    EXPECT_EQ(ToQColor(clWindowText), QColor(Qt::black));
    EXPECT_EQ(ToQColor(clHighlight), QColor(0x30, 0x8C, 0xC6));
    QGuiApplication::setPalette(desktop);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0)); // 0x00BBGGRR
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST(Bitmap, DrawStretchMirrorAndCopyModes) {
    TBitmap source(4, 2);
    source.Canvas().Brush.Color = clRed;
    source.Canvas().FillRect({0, 0, 2, 2});
    source.Canvas().Brush.Color = clBlue;
    source.Canvas().FillRect({2, 0, 4, 2});

    TBitmap target(20, 10);
    TCanvas& c = target.Canvas();
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, 20, 10});
    // Doubles the 4 by 2 picture: red takes x 0 to 3 and blue 4 to 7, with a hard edge between
    // them and nothing drawn at 8.
    c.StretchDraw({0, 0, 8, 4}, source);
    EXPECT_EQ(c.GetPixel(3, 3), clRed);
    EXPECT_EQ(c.GetPixel(4, 0), clBlue);
    EXPECT_EQ(c.GetPixel(8, 0), clWhite);
    c.StretchDraw({20, 0, 12, 4}, source); // right < left mirrors
    EXPECT_EQ(c.GetPixel(19, 0), clRed);
    EXPECT_EQ(c.GetPixel(12, 0), clBlue);
    // The source is combined by xor: white 0xFFFFFF with red 0x0000FF gives 0xFFFF00, and the
    // second Draw cancels the first. Row 6 lies below the stretched pictures, so it is still
    // white.
    c.CopyMode = cmSrcInvert;
    c.Draw(0, 6, source);
    EXPECT_EQ(c.GetPixel(0, 6), clWhite ^ clRed);
    c.Draw(0, 6, source);
    EXPECT_EQ(c.GetPixel(0, 6), clWhite);
}

TEST(Bitmap, ResizeKeepsThePictureAndFillsWithTheBrush) {
    TBitmap b(2, 2);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect({0, 0, 2, 2});
    // The brush colour at the time of SetSize fills the added area; the red pixels drawn earlier
    // must stay red.
    b.Canvas().Brush.Color = clLime;
    b.SetSize(4, 3);
    EXPECT_EQ(b.Canvas().GetPixel(1, 1), clRed);
    EXPECT_EQ(b.Canvas().GetPixel(3, 2), clLime);
    EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
    // Scan lines hold Qt's colour order, while GetPixel returns the canvas order, so a blue
    // written here must come back as clBlue and not as red.
    b.ScanLine(0)[0] = qRgb(0, 0, 255);
    EXPECT_EQ(b.Canvas().GetPixel(0, 0), clBlue);
    EXPECT_THROW(b.LoadFromFile(QStringLiteral("/nonexistent/picture.png")), std::runtime_error);
}

} // namespace

} // namespace ostrel
