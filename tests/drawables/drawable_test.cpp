#include "drawables/drawable_cylinder.h"
#include "drawables/drawable_ellipse.h"
#include "drawables/drawable_frame.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_line.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_rectangle.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_user_frame.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/colour_conversion.h"

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

namespace {

// A small off-screen drawing area with a manager in the vertical view.
class DrawableTest : public ::testing::Test {
protected:
    DrawableTest() : Bitmap(300, 300), Manager(nullptr, nullptr, &Bitmap.Canvas()) {
        Manager.SetView(vwVertical);
    }
    template <class T> T* Make(TDrawable* parent, int x, int y, int w, int h) {
        auto d = std::make_unique<T>(&Manager, parent, QStringLiteral("d"));
        d->SetPlaced(true);
        d->SetDeviceOrigin(x, y);
        d->SetDeviceExtent(w, h);
        return Manager.Add(std::move(d));
    }
    TColor Pixel(int x, int y) { return Bitmap.Canvas().GetPixel(x, y); }
    TColor Background() { return gfx::ColorToRGB(clBtnFace); }

    gfx::TBitmap Bitmap;
    TDrawableManager Manager;
};

class TCountingPicture : public TDrawableUserFrame {
public:
    using TDrawableUserFrame::TDrawableUserFrame;
    void DrawContent(TCanvas& canvas) override {
        ++Draws;
        canvas.Brush.Color = clLime;
        canvas.FillRect({0, 0, GetPicture().Width(), GetPicture().Height()});
    }
    int Draws = 0;
};

TEST_F(DrawableTest, TypeFlagsHoldOneBitPerClassOfTheAncestry) {
    const struct {
        std::unique_ptr<TDynamicDrawable> D;
        std::int32_t Flags;
    } cases[] = {
        {std::make_unique<TDrawableLine>(&Manager, nullptr, "l"), 0x13},
        {std::make_unique<TDrawableRectangle>(&Manager, nullptr, "r"), 0x23},
        {std::make_unique<TDrawableCylinder>(&Manager, nullptr, "c"), 0x2003},
        {std::make_unique<TDrawableEllipse>(&Manager, nullptr, "e"), 0x83},
        {std::make_unique<TDrawableTextBox>(&Manager, nullptr, "t"), 0x103},
        {std::make_unique<TDrawableFrame>(&Manager, nullptr, "f"), 0x7},
        {std::make_unique<TDrawableGrid>(&Manager, nullptr, "g"), 0xB},
        {std::make_unique<TCountingPicture>(&Manager, nullptr, "u"), 0x1C03},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.D->GetTypeFlags(), c.Flags) << c.D->GetName().toStdString();
    EXPECT_TRUE(cases[0].D->IsResizing()); // a new shape follows the pointer from its first corner
    EXPECT_EQ(cases[0].D->GetActiveHandle()->GetKind(), hkExtent);
    EXPECT_EQ(cases[0].D->GetViews(), vwVertical);
    TDrawableLine orphan(nullptr, nullptr, "o");
    EXPECT_EQ(orphan.GetViews(), vwHorizontal);
    EXPECT_FALSE(orphan.Enabled);
}

TEST_F(DrawableTest, DeviceValuesRoundHalfAwayAndLogicalValuesDoNot) {
    TDrawableRectangle d(&Manager, nullptr, "d");
    d.SetOrigin(2.625f, -2.625f); // 10.5 and -10.5 pixels
    EXPECT_EQ(d.GetDeviceOrigin(), (TPoint{11, -11}));
    d.SetDeviceExtent(7, -6);
    EXPECT_FLOAT_EQ(d.GetExtentX(), 1.75f);
    EXPECT_FLOAT_EQ(d.GetExtentY(), -1.5f);
    d.MoveBy(1, 2);
    EXPECT_FLOAT_EQ(d.GetOriginX(), 2.875f);
    d.ResizeBy(-7, 6);
    EXPECT_EQ(d.GetDeviceExtent(), (TPoint{0, 0}));
    EXPECT_EQ(d.GetDeviceOrigin(), (TPoint{12, -9}));
    EXPECT_EQ(d.GetBounds(), (TRect{9, -12, 15, -6})); // grown by the handle margin of 3
}

TEST_F(DrawableTest, FrameScaleMovesAndSizesChildrenAndRoundTrips) {
    auto* frame = Make<TDrawableFrame>(nullptr, 40, 40, 200, 200);
    auto* child = Make<TDrawableRectangle>(frame, 80, 120, 32, 16);
    auto* grandchild = Make<TDrawableFrame>(child, 88, 124, 8, 4);
    float x = 0, y = 0;
    child->GetRelativeOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);

    frame->SetScale(200, 200);
    EXPECT_EQ(child->GetDeviceOrigin(), (TPoint{120, 200}));
    EXPECT_EQ(child->GetDeviceExtent(), (TPoint{64, 32}));
    child->GetScale(x, y);
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_EQ(grandchild->GetDeviceExtent(), (TPoint{16, 8}));
    child->GetRelativeOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 10); // relative values do not depend on the zoom
    frame->SetScale(100, 100);
    EXPECT_EQ(child->GetDeviceOrigin(), (TPoint{80, 120}));
    EXPECT_EQ(child->GetDeviceExtent(), (TPoint{32, 16}));
    EXPECT_NEAR(child->GetOriginX(), 20, 1e-4);
    auto* late = new TDrawableLine(&Manager, frame, "late");
    late->GetScale(x, y);
    EXPECT_FLOAT_EQ(x, 100); // copied from the parent
    delete late;
}

TEST_F(DrawableTest, ResolutionRoundTripKeepsPixelsAndConvertsValues) {
    auto* d = Make<TDrawableRectangle>(nullptr, 100, 60, 40, -20);
    TWorldGeometry before;
    d->GetWorld(before);
    const float imperial = 1.2192148f;
    d->SetResolution(imperial, imperial);
    EXPECT_EQ(d->GetDeviceOrigin(), (TPoint{100, 60}));
    EXPECT_EQ(d->GetDeviceExtent(), (TPoint{40, -20}));
    EXPECT_NEAR(d->GetOriginX(), 25 * 4 / imperial, 1e-3);
    TWorldGeometry converted;
    d->GetWorld(converted);
    EXPECT_NEAR(converted.YD, 48 * 4 / imperial, 1e-3); // an axis this view does not show
    d->SetResolution(4, 4);
    TWorldGeometry after;
    d->GetWorld(after);
    EXPECT_NEAR(after.X0, before.X0, 1e-4);
    EXPECT_NEAR(after.YD, before.YD, 1e-4);
    EXPECT_NEAR(after.ZD, before.ZD, 1e-4);
}

TEST_F(DrawableTest, NegativeExtentIsDrawnAndHitLikeThePositiveRectangle) {
    auto* a = Make<TDrawableRectangle>(nullptr, 20, 20, 40, 30);
    auto* b = Make<TDrawableRectangle>(nullptr, 140, 50, -40, -30);
    EXPECT_EQ(b->GetBounds(), (TRect{97, 17, 143, 53}));
    Manager.PaintAll(true);
    for (int y = 15; y < 55; ++y)
        for (int x = 15; x < 65; ++x)
            ASSERT_EQ(Pixel(x, y), Pixel(x + 80, y)) << x << "," << y;
    for (int y = 15; y < 55; y += 3)
        for (int x = 15; x < 65; x += 3)
            ASSERT_EQ(a->HitTest(x, y), b->HitTest(x + 80, y)) << x << "," << y;
}

TEST_F(DrawableTest, ChildrenAreClippedToTheParentsInterior) {
    auto* frame = Make<TDrawableFrame>(nullptr, 50, 50, 100, 100);
    auto* child = Make<TDrawableRectangle>(frame, 120, 120, 60, 60);
    EXPECT_EQ(child->GetClipRect(), (TRect{117, 117, 149, 149}));
    Manager.PaintAll(true);
    EXPECT_EQ(Pixel(150, 130), clBlack); // the frame's own outline, untouched by the child
    EXPECT_EQ(Pixel(149, 130), clWhite); // the child, inside the interior only
    EXPECT_EQ(Pixel(151, 130), Background());
    EXPECT_TRUE(child->HitTest(148, 148));
    EXPECT_FALSE(child->HitTest(149, 130));
    EXPECT_FALSE(child->HitTest(160, 160));

    auto* outside = Make<TDrawableRectangle>(frame, 200, 200, 20, 20);
    EXPECT_TRUE(outside->GetClipRect().IsZero());
    EXPECT_FALSE(outside->HitTest(210, 210));
    // Clipped away by its parent, a grandchild stays clipped away, whatever its grandparent holds.
    auto* inner = Make<TDrawableFrame>(frame, 60, 60, 20, 20);
    auto* lost = Make<TDrawableRectangle>(inner, 100, 100, 10, 10);
    EXPECT_TRUE(lost->GetClipRect().IsZero());
    EXPECT_FALSE(lost->HitTest(105, 105));
    Manager.PaintAll(true);
    EXPECT_EQ(Pixel(105, 105), Background());
    EXPECT_EQ(Pixel(0, 0), Background());
}

TEST_F(DrawableTest, LineIsHitInABandOfFivePixels) {
    struct TCase {
        int X, Y, W, H;
        int Px, Py;
        bool Hit;
    };
    const TCase cases[] = {
        // A horizontal or vertical line: the band is cut by the clip rectangle (margin 3).
        {50, 100, 100, 0, 100, 102, true},
        {50, 100, 100, 0, 100, 97, true},
        {50, 100, 100, 0, 100, 103, false},
        {50, 100, 100, 0, 100, 96, false},
        {150, 100, -100, 0, 100, 102, true},
        {150, 100, -100, 0, 100, 103, false},
        {100, 50, 0, 100, 102, 90, true},
        {100, 50, 0, 100, 96, 90, false},
        // Diagonals: the band of 5 pixels on each axis.
        {50, 50, 100, 100, 105, 95, true},
        {50, 50, 100, 100, 112, 90, false},
        {150, 150, -100, -100, 95, 105, true},
        {50, 150, 100, -100, 100, 100, true},
        {50, 150, 100, -100, 106, 106, false},
        {50, 100, 100, 0, 40, 100, false}, // beyond the end and its handle margin
    };
    for (const TCase& c : cases) {
        auto line = std::make_unique<TDrawableLine>(&Manager, nullptr, "l");
        line->SetPlaced(true);
        line->SetDeviceOrigin(c.X, c.Y);
        line->SetDeviceExtent(c.W, c.H);
        EXPECT_EQ(line->HitTest(c.Px, c.Py), c.Hit)
            << c.X << "," << c.Y << " " << c.W << "x" << c.H << " at " << c.Px << "," << c.Py;
    }
}

TEST_F(DrawableTest, ChildRingLinksInOrderAndDestructionHandsChildrenOn) {
    auto top = std::make_unique<TDrawableFrame>(&Manager, nullptr, "top");
    auto mid = std::make_unique<TDrawableFrame>(&Manager, top.get(), "mid");
    auto a = std::make_unique<TDrawableLine>(&Manager, mid.get(), "a");
    auto b = std::make_unique<TDrawableLine>(&Manager, mid.get(), "b");
    auto c = std::make_unique<TDrawableLine>(&Manager, mid.get(), "c");
    EXPECT_EQ(mid->GetLastChild(), c.get());
    EXPECT_EQ(c->GetNextSibling(), a.get());
    EXPECT_EQ(a->GetNextSibling(), b.get());
    b.reset();
    EXPECT_EQ(a->GetNextSibling(), c.get());
    c.reset();
    EXPECT_EQ(mid->GetLastChild(), a.get());
    EXPECT_EQ(a->GetNextSibling(), a.get());
    auto d = std::make_unique<TDrawableLine>(&Manager, mid.get(), "d");
    mid.reset();
    EXPECT_EQ(a->GetParent(), top.get());
    EXPECT_EQ(d->GetParent(), top.get());
    EXPECT_EQ(top->GetLastChild(), d.get());
    EXPECT_EQ(d->GetNextSibling(), a.get());
    top.reset();
    EXPECT_EQ(a->GetParent(), nullptr);
}

TEST_F(DrawableTest, ViewChangeStoresAndLoadsTheWorldPairs) {
    auto* d = Make<TDrawableRectangle>(nullptr, 40, 80, 20, 12);
    d->SetViews(vwAll);
    Manager.SetView(vwHorizontal);
    // X carries over; Y comes from the defaults.
    EXPECT_FLOAT_EQ(d->GetOriginX(), 10);
    EXPECT_FLOAT_EQ(d->GetOriginY(), 0);
    EXPECT_FLOAT_EQ(d->GetExtentY(), 48);
    d->SetDeviceOrigin(60, 8);
    Manager.SetView(vwVertical);
    EXPECT_EQ(d->GetDeviceOrigin(), (TPoint{60, 80}));
    EXPECT_EQ(d->GetDeviceExtent(), (TPoint{20, 12}));
    TWorldGeometry w;
    d->GetWorld(w);
    EXPECT_FLOAT_EQ(w.X0, 15);
    EXPECT_FLOAT_EQ(w.Y0, 2);
    EXPECT_FLOAT_EQ(w.Z0, 20);
}

TEST_F(DrawableTest, CylinderIsACircleInPlanAndARectangleInSection) {
    auto* c = Make<TDrawableCylinder>(nullptr, 100, 100, 40, 40);
    c->SetViews(vwAll);
    Manager.PaintAll(true);
    EXPECT_EQ(Pixel(100, 100), clBlack);
    Manager.SetView(vwHorizontal);
    c->SetDeviceOrigin(100, 100);
    c->SetDeviceExtent(40, 40);
    Manager.PaintAll(true);
    EXPECT_EQ(Pixel(100, 100), Background());
    EXPECT_EQ(Pixel(120, 120), clWhite);
}

TEST_F(DrawableTest, GridDrawsMarksLabelsOnBoxesAndCentreLine) {
    auto* map = Make<TDrawableFrame>(nullptr, 20, 20, 200, 160);
    map->SetZOrder(-1);
    auto owned = std::make_unique<TDrawableGrid>(&Manager, map, "grid");
    owned->SetTickSteps({10, 20}); // 40 or 80 pixels at 4 pixels per unit
    owned->SetColour(clBlue);
    TDrawableGrid* grid = Manager.Add(std::move(owned));
    Manager.PaintAll(true);
    EXPECT_EQ(Pixel(60, 60), clBlue); // a node cross
    EXPECT_EQ(Pixel(62, 60), clBlue);
    EXPECT_EQ(Pixel(63, 60), Background());
    EXPECT_EQ(Pixel(120, 100), clRed); // centre line at 20 + 200 / 2
    EXPECT_EQ(Pixel(121, 150), clRed);
    EXPECT_FALSE(grid->HitTest(60, 60));

    // Row labels stand on their light boxes at the left edge, level with their ticks; the step grows
    // with a smaller zoom so that labels keep apart.
    auto label = [&](int tickY) {
        int ink = 0, box = 0;
        for (int y = tickY - 4; y <= tickY + 4; ++y)
            for (int x = 21; x < 36; ++x) {
                const TColor c = Pixel(x, y); // text is antialiased
                box += c == TDrawableGrid::kLabelBoxColour;
                ink += c != TDrawableGrid::kLabelBoxColour && c != Background() && c != clBlue;
            }
        return ink > 0 && box > 0;
    };
    EXPECT_TRUE(label(60));
    EXPECT_TRUE(label(100));
    map->SetScale(50, 50);
    Manager.PaintAll(true);
    // Now 10 units are 20 pixels, too close: the ticks are 20 units (40 pixels) apart.
    EXPECT_FALSE(label(40));
    EXPECT_TRUE(label(60));
    EXPECT_FALSE(label(80));
}

TEST_F(DrawableTest, UserDefinedPictureIsDrawnOnceUntilInvalidatedOrTheViewChanges) {
    auto* p = Make<TCountingPicture>(nullptr, 30, 40, -20, 10); // negative extent: drawn from its left
    p->SetViews(vwAll);
    Manager.PaintAll(true);
    Manager.PaintAll(true);
    EXPECT_EQ(p->Draws, 1);
    EXPECT_EQ(Pixel(10, 40), clLime);
    EXPECT_EQ(Pixel(29, 49), clLime);
    EXPECT_EQ(Pixel(30, 45), Background());
    EXPECT_EQ(p->GetPicture().Width(), 20);
    p->Invalidate();
    Manager.PaintAll(true);
    EXPECT_EQ(p->Draws, 2);
    Manager.SetView(vwHorizontal);
    Manager.PaintAll(true);
    EXPECT_EQ(p->Draws, 3);
}

} // namespace

} // namespace ostrel
