#include "platform/gfx/colour_conversion.h"
#include "platform/ui/paint_box.h"

#include <QApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ostrel {

using namespace ui;

namespace {

// A label and a mark drawn on a paint box of a screen at twice the density.
class HighDensityPaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Box.resize(200, 150);
        Box.SetContentSize(400, 300);
        Box.OnPaint = [this] {
            gfx::TCanvas& c = Box.Canvas();
            c.Brush.Style = gfx::TBrushStyle::Solid;
            c.Brush.Color = clWhite;
            c.FillRect(c.ClipRect());
            c.Brush.Color = clRed;
            c.FillRect({100, 50, 110, 60});
            c.Brush.Style = gfx::TBrushStyle::Clear;
            c.Font.Size = 10;
            c.Font.Color = clBlack;
            c.TextOut(10, 10, QStringLiteral("80 m"));
        };
        Box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
    }
    TPaintBox Box;
};

TEST_F(HighDensityPaintBoxTest, DrawsAtTheScreensPixelsAndKeepsLogicalCoordinates) {
    ASSERT_DOUBLE_EQ(Box.viewport()->devicePixelRatioF(), 2.0);
    const QImage& image = Box.BackingImage();
    EXPECT_EQ(image.size(), Box.viewport()->size() * 2);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    // The mark covers 20 x 20 image pixels from (200, 100); reading and writing pixels keep logical
    // coordinates.
    EXPECT_EQ(gfx::FromQRgb(image.pixel(200, 100)), clRed);
    EXPECT_EQ(gfx::FromQRgb(image.pixel(219, 119)), clRed);
    EXPECT_EQ(gfx::FromQRgb(image.pixel(199, 100)), clWhite);
    EXPECT_EQ(gfx::FromQRgb(image.pixel(220, 119)), clWhite);
    EXPECT_EQ(Box.Canvas().GetPixel(109, 59), clRed);
    EXPECT_EQ(Box.Canvas().ClipRect().Right, Box.viewport()->width());
    Box.Canvas().SetPixel(0, 0, clBlue);
    const QImage& after = Box.BackingImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        EXPECT_EQ(gfx::FromQRgb(after.pixel(p)), clBlue);
    EXPECT_EQ(gfx::FromQRgb(after.pixel(2, 0)), clWhite);
}

TEST_F(HighDensityPaintBoxTest, TextIsDrawnAtTheScreensPixelsNotBlownUp) {
    // A picture of logical pixels blown up to the screen is made of uniform 2 x 2 blocks; a sharp
    // label has edges inside the blocks.
    const QImage image = Box.BackingImage().copy(0, 0, 160, 80);
    int split = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a)
                ++split;
        }
    EXPECT_GT(split, 20);
}

} // namespace

} // namespace ostrel

// The screen's density is fixed before the application starts.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
