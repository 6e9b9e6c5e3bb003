#include "scene.h"

#include "drawables/drawable_bitmap.h"
#include "drawables/drawable_cylinder.h"
#include "drawables/drawable_ellipse.h"
#include "drawables/drawable_line.h"
#include "drawables/drawable_text_box.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

using namespace test;

namespace {

TRect Rect(const TDrawable* d) {
    return d->GetDeviceRect();
}

class ManagerTest : public ::testing::Test {
protected:
    TScene S;
};

TEST_F(ManagerTest, ClickSelectsAloneAndShiftClickToggles) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* b = S.Add(200, 150, 40, 30);
    EXPECT_EQ(S.Pixel(97, 97), S.Background());

    S.Click(120, 115);
    EXPECT_TRUE(a->GetSelected());
    EXPECT_EQ(S.Pixel(97, 97), clBlack); // origin handle drawn
    S.Click(220, 165);
    EXPECT_FALSE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());
    EXPECT_EQ(S.Pixel(97, 97), S.Background());

    S.Click(120, 115, Qt::ShiftModifier);
    EXPECT_TRUE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());
    S.Click(120, 115, Qt::ShiftModifier);
    EXPECT_FALSE(a->GetSelected());
    EXPECT_TRUE(b->GetSelected());

    S.Click(60, 250); // on the map, away from everything
    EXPECT_EQ(S.Manager.GetSelected(), nullptr);
    EXPECT_EQ(S.Manager.GetCaptured(), nullptr);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, DragStartsAtSixPixelsAndJumpsToThePointer) {
    auto* a = S.Add(100, 100, 40, 30);
    S.Press(120, 115);
    EXPECT_EQ(S.Manager.GetCaptured(), a);
    S.Move(123, 117); // Manhattan distance 5
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{100, 100}));
    EXPECT_TRUE(a->IsPending());
    S.Move(123, 118); // 6
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{103, 103}));
    EXPECT_TRUE(a->GetSelected());
    S.Move(300, 250); // far outside the drawable: the capture keeps it following
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{280, 235}));
    S.Release(300, 250);
    EXPECT_EQ(S.Manager.GetCaptured(), nullptr);
    EXPECT_FALSE(a->IsMoving());
    EXPECT_FALSE(S.Changed.empty());
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, GroupMoveShowsOneOutlinePerDrawableAndNoneAfterTheRelease) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* b = S.Add(200, 150, 40, 30);
    auto* other = S.Add(150, 60, 40, 60); // unselected, in a's path
    S.Click(120, 115);
    S.Click(220, 165, Qt::ShiftModifier);

    S.Press(120, 115, Qt::ShiftModifier);
    const int steps[][2] = {{126, 115}, {140, 130}, {161, 122}, {150, 160}};
    TPoint previousA{100, 100}, previousB{200, 150};
    for (const auto& step : steps) {
        S.Move(step[0], step[1], Qt::ShiftModifier);
        const int dx = step[0] - 120, dy = step[1] - 115;
        ASSERT_EQ(a->GetDeviceOrigin(), (TPoint{100 + dx, 100 + dy}));
        ASSERT_EQ(b->GetDeviceOrigin(), (TPoint{200 + dx, 150 + dy}));
        // The bottom edge of each outline lies on the background; the last positions are clean.
        EXPECT_GT(S.InvertedInRow(129 + dy, 100 + dx, 140 + dx), 8);
        EXPECT_GT(S.InvertedInRow(179 + dy, 200 + dx, 240 + dx), 8);
        // Where the new outline does not cross it, the last bottom edge is background again.
        auto staleOutline = [&](TPoint was, TPoint now) {
            int n = 0;
            for (int x = was.X; x < was.X + 40; ++x)
                if (x < now.X || x > now.X + 40) n += S.InvertedInRow(was.Y + 29, x, x + 1);
            return n;
        };
        if (previousA.Y != 100 + dy) {
            EXPECT_EQ(staleOutline(previousA, a->GetDeviceOrigin()), 0);
        }
        if (previousB.Y != 150 + dy) {
            EXPECT_EQ(staleOutline(previousB, b->GetDeviceOrigin()), 0);
        }
        EXPECT_FALSE(a->IsVisible() &&
                     S.Pixel(120 + dx, 115 + dy) == clWhite); // body not drawn while dragged
        previousA = a->GetDeviceOrigin();
        previousB = b->GetDeviceOrigin();
    }
    S.Release(150, 160, Qt::ShiftModifier);
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
    EXPECT_TRUE(a->GetSelected() && b->GetSelected());
    EXPECT_FALSE(other->GetSelected());
    EXPECT_EQ(other->GetDeviceOrigin(), (TPoint{150, 60}));
    EXPECT_EQ(S.Pixel(130 + 30, 115 + 45), clWhite); // a is drawn at its new place
}

TEST_F(ManagerTest, OriginHandleDraggedPastTheOppositeCornerLeavesANegativeExtent) {
    auto* a = S.Add(100, 100, 40, 30);
    S.Press(100, 100); // on the origin handle
    EXPECT_TRUE(a->IsResizing());
    S.Move(110, 110);
    S.Move(160, 150);
    S.Release(160, 150);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{160, 150}));
    EXPECT_EQ(a->GetDeviceExtent(), (TPoint{-20, -20}));
    EXPECT_EQ(Rect(a), (TRect{140, 130, 160, 150}));
    EXPECT_EQ(S.Pixel(145, 130), clBlack); // top edge, clear of the handles
    EXPECT_EQ(S.Pixel(159, 140), clBlack); // right edge
    EXPECT_EQ(S.Pixel(150, 140), clWhite);
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, LineOriginHandleMovesTheStartAndKeepsTheEnd) {
    auto* line = S.Add<TDrawableLine>(100, 200, 80, 0);
    S.Press(100, 200);
    S.Move(95, 210);
    S.Move(90, 220);
    S.Release(90, 220);
    EXPECT_EQ(line->GetDeviceOrigin(), (TPoint{90, 220}));
    const TPoint e = line->GetDeviceExtent();
    EXPECT_EQ((TPoint{90 + e.X, 220 + e.Y}), (TPoint{180, 200}));
}

TEST_F(ManagerTest, HandleDragResizesEverySelectedDrawableAtTheSameCorner) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* b = S.Add(200, 150, 40, 30);
    S.Click(120, 115);
    S.Click(220, 165, Qt::ShiftModifier);
    // First corner: bottom-left (origin.x, origin.y + extent.y).
    S.Press(100, 130, Qt::ShiftModifier);
    S.Move(95, 135, Qt::ShiftModifier);
    S.Move(90, 140, Qt::ShiftModifier);
    EXPECT_EQ(S.InvertedInRow(140, 90, 140), S.InvertedInRow(190, 190, 240)); // one outline each
    S.Release(90, 140, Qt::ShiftModifier);
    EXPECT_EQ(Rect(a), (TRect{90, 100, 140, 140}));
    EXPECT_EQ(Rect(b), (TRect{190, 150, 240, 190}));
    // Both are unflipped afterwards: the origin is the top-left corner again.
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{90, 100}));
    EXPECT_EQ(b->GetDeviceOrigin(), (TPoint{190, 150}));
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, ClickOnAHandleWithoutDragLeavesTheGeometry) {
    auto* a = S.Add(100, 100, 40, 30);
    S.Click(140, 100); // second corner handle
    EXPECT_TRUE(a->GetSelected());
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{100, 100}));
    EXPECT_EQ(a->GetDeviceExtent(), (TPoint{40, 30}));
}

struct TCreationCase {
    std::int8_t Mode;
    std::int32_t Flags;
    std::int32_t Views;
};

class CreationTest : public ::testing::TestWithParam<TCreationCase> {};

TEST_P(CreationTest, DragInsideTheMapCreatesTheShapeOfTheMode) {
    TScene s;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage(8, 6, QImage::Format_RGB32).save(picture);
    s.Manager.SetMode(GetParam().Mode, picture);
    auto* a = s.Add(200, 200, 40, 30);
    s.Click(220, 215); // in a drawing mode a press selects nothing
    EXPECT_FALSE(a->GetSelected());

    const std::size_t before = s.Manager.GetDrawables().size();
    s.Press(50, 50);
    s.Move(55, 45); // 5 pixels on each axis: not yet
    EXPECT_EQ(s.Manager.GetDrawables().size(), before);
    s.Move(56, 50); // 6 on one axis
    ASSERT_EQ(s.Created.size(), 1u);
    TDynamicDrawable* d = s.Created[0];
    EXPECT_EQ(s.Manager.GetCaptured(), d);
    EXPECT_EQ(d->GetDeviceOrigin(), (TPoint{50, 50}));
    EXPECT_EQ(d->GetParent(), s.Map);
    const TPoint start = d->GetDeviceExtent(); // a picture starts at its own size
    s.Move(70, 60);
    s.Move(90, 80);
    s.Release(90, 80);
    EXPECT_EQ(d->GetDeviceExtent(), (TPoint{start.X + 40, start.Y + 30}));
    EXPECT_EQ(d->GetTypeFlags(), GetParam().Flags);
    EXPECT_EQ(d->GetViews(), GetParam().Views);
    EXPECT_TRUE(d->GetSelected());
    EXPECT_FALSE(d->IsResizing());
    EXPECT_EQ(s.Manager.GetCaptured(), nullptr);
    EXPECT_EQ(s.Manager.GetDrawables().size(), before + 1);
    EXPECT_EQ(s.InvertedAnywhere(), 0);
    EXPECT_TRUE(s.MatchesFreshPaint());

    // Shown in the horizontal section only when created for every view.
    s.Manager.SetView(vwHorizontal);
    EXPECT_EQ(d->IsVisible(), GetParam().Views == vwAll);
    s.Manager.SetView(vwVertical);
    EXPECT_EQ(d->GetDeviceOrigin(), (TPoint{50, 50}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CreationTest,
    ::testing::Values(TCreationCase{dmLine, 0x13, vwVertical}, TCreationCase{dmRectangle, 0x23, vwVertical},
                      TCreationCase{dmGasWell, 0x2003, vwAll}, TCreationCase{dmEllipse, 0x83, vwVertical},
                      TCreationCase{dmBitmap, 0x43, vwVertical}, TCreationCase{dmTextBox, 0x103, vwVertical},
                      TCreationCase{dmFrame, 0x07, vwVertical}, TCreationCase{dmHole, 0x13, vwAll},
                      TCreationCase{dmBox, 0x23, vwAll}));

TEST(ManagerCreation, NewFramesAndTextBoxesLeaveTheMapInSightAndGasWellsShow) {
    struct TCase {
        std::int8_t Mode;
        bool Filled;
    };
    for (const TCase c :
         {TCase{dmRectangle, false}, TCase{dmBox, false}, TCase{dmTextBox, false}, TCase{dmGasWell, true}}) {
        TScene s;
        const TColor under = s.Pixel(75, 75);
        s.Manager.SetMode(c.Mode);
        s.Press(50, 50);
        s.Move(70, 70);
        s.Move(100, 100);
        s.Release(100, 100);
        ASSERT_EQ(s.Created.size(), 1u) << int(c.Mode);
        s.Manager.SetAllSelected(true, false, nullptr);
        s.Manager.PaintAll(true);
        EXPECT_EQ(s.Pixel(75, 75) != under, c.Filled) << int(c.Mode);
        EXPECT_EQ(s.Pixel(50, 75), s.Created[0]->GetColour()) << int(c.Mode); // the outline
    }
}

TEST_F(ManagerTest, UnreadablePictureCreatesNothing) {
    S.Manager.SetMode(dmBitmap, QStringLiteral("/nonexistent.png"));
    S.Press(50, 50);
    S.Move(60, 50);
    S.Release(60, 50);
    EXPECT_TRUE(S.Created.empty());
    EXPECT_EQ(S.Manager.GetCaptured(), nullptr);
}

TEST_F(ManagerTest, ArrowKeysMoveTheSelectionByOneOrTwentyFive) {
    auto* a = S.Add(100, 100, 40, 30);
    S.Key(Qt::Key_Right);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{100, 100}));
    S.Click(120, 115);
    S.Key(Qt::Key_Right);
    S.Key(Qt::Key_Down);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{101, 101}));
    S.Key(Qt::Key_Left, Qt::ControlModifier);
    S.Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{76, 76}));
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, EnterCyclesThroughAllDrawablesAndWraps) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* b = S.Add(200, 150, 40, 30);
    const std::vector<TDynamicDrawable*> expected = {S.Map, a, b, S.Map};
    for (TDynamicDrawable* d : expected) {
        S.Key(Qt::Key_Return);
        EXPECT_EQ(S.Manager.GetSelected(), d);
        int selected = 0;
        for (auto* x : S.Manager.GetDrawables())
            selected += x->GetSelected();
        EXPECT_EQ(selected, 1);
    }
}

TEST_F(ManagerTest, FixedAndLockedDrawablesStayPutUnderKeysAndGroupDrags) {
    // Enter with nothing selected selects the bottom drawable, the fixed map; Ctrl+arrow leaves it.
    S.Key(Qt::Key_Return);
    ASSERT_EQ(S.Manager.GetSelected(), S.Map);
    S.Key(Qt::Key_Right, Qt::ControlModifier);
    S.Key(Qt::Key_Down);
    EXPECT_EQ(S.Map->GetDeviceOrigin(), (TPoint{10, 10}));
    EXPECT_TRUE(S.MatchesFreshPaint());

    // A Shift-drag of a mixed selection moves the movable ones only: a locked one and the map stay.
    auto* a = S.Add(100, 100, 40, 30);
    auto* locked = S.Add(200, 150, 40, 30);
    locked->SetMovable(false);
    S.Click(120, 115);
    S.Click(220, 165, Qt::ShiftModifier); // a press on a locked drawable still toggles its selection
    S.Manager.SetAllSelected(false, true, nullptr);
    S.Press(120, 115, Qt::ShiftModifier);
    S.Move(150, 135, Qt::ShiftModifier);
    EXPECT_EQ(S.InvertedInRow(150, 200, 241), 0); // no outline for the locked one
    S.Release(150, 135, Qt::ShiftModifier);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{130, 120}));
    EXPECT_EQ(locked->GetDeviceOrigin(), (TPoint{200, 150}));
    EXPECT_EQ(S.Map->GetDeviceOrigin(), (TPoint{10, 10}));
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST(ManagerZOrder, StepsSwapNeighboursAndKeepTheOrderSorted) {
    gfx::TBitmap bitmap(300, 300);
    TDrawableManager m(nullptr, nullptr, &bitmap.Canvas());
    std::vector<TDrawableRectangle*> r;
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_unique<TDrawableRectangle>(&m, nullptr, QString::number(i));
        d->SetPlaced(true);
        d->SetZOrder(i + 1);
        r.push_back(m.Add(std::move(d)));
    }
    auto order = [&] {
        std::vector<TDynamicDrawable*> o = m.GetDrawables();
        return o;
    };
    using V = std::vector<TDynamicDrawable*>;

    r[3]->SetSelected(true);
    m.ChangeZOrder(true, +1); // already on top
    EXPECT_EQ(order(), (V{r[0], r[1], r[2], r[3]}));
    r[3]->SetSelected(false);

    r[0]->SetSelected(true);
    r[1]->SetSelected(true);
    m.ChangeZOrder(true, +1); // neighbours move up together, one step each
    EXPECT_EQ(order(), (V{r[2], r[0], r[1], r[3]}));
    m.ChangeZOrder(true, -1);
    EXPECT_EQ(order(), (V{r[0], r[1], r[2], r[3]}));

    r[1]->SetSelected(false);
    m.ChangeZOrder(true, -1); // the lowest, value 1, goes to 0 and stays at the bottom
    EXPECT_EQ(r[0]->GetZOrder(), 0);
    EXPECT_EQ(order(), (V{r[0], r[1], r[2], r[3]}));

    // A newcomer without a value goes on top; one with an equal value above the existing one.
    auto* fresh = m.Add(std::make_unique<TDrawableRectangle>(&m, nullptr, QStringLiteral("fresh")));
    EXPECT_EQ(order().back(), fresh);
    auto twinned = std::make_unique<TDrawableRectangle>(&m, nullptr, QStringLiteral("twin"));
    twinned->SetZOrder(2);
    auto* twin = m.Add(std::move(twinned));
    EXPECT_EQ(order()[2], twin);
}

TEST_F(ManagerTest, DeleteRemovesSelectedDeletableDrawablesFromTheScreen) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* b = S.Add(200, 150, 40, 30);
    b->SetDeletable(false);
    EXPECT_FALSE(S.Manager.DeleteDrawables(true, true));
    S.Click(120, 115);
    S.Click(220, 165, Qt::ShiftModifier);
    EXPECT_TRUE(S.Manager.DeleteDrawables(true, true));
    EXPECT_EQ(S.Pixel(120, 115), S.Background());
    EXPECT_EQ(S.Pixel(220, 165), clWhite);
    EXPECT_EQ(S.Manager.GetDrawables().size(), 2u);
    (void)a;
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, MouseMoveReportsNameAndCursor) {
    S.Add(100, 100, 40, 30);
    S.Move(120, 115);
    EXPECT_EQ(S.LastMove.StatusText, QStringLiteral("R"));
    EXPECT_EQ(S.LastMove.Cursor, ui::crSizeAll);
    EXPECT_EQ(S.Box.CursorId(), ui::crSizeAll);
    S.Move(140, 130);
    EXPECT_EQ(S.LastMove.Cursor, ui::crCross);
    S.Move(5, 5); // outside every drawable
    EXPECT_TRUE(S.LastMove.StatusText.isEmpty());
    EXPECT_EQ(S.LastMove.Cursor, ui::crDefault);
}

TEST_F(ManagerTest, ScrolledBoxWorksInPaintBoxCoordinates) {
    S.Box.SetContentSize(1280, 1024);
    S.Map->SetDeviceExtent(1000, 800);
    S.Box.horizontalScrollBar()->setValue(100);
    S.Box.verticalScrollBar()->setValue(50);
    auto* a = S.Add(150, 100, 40, 30);
    EXPECT_EQ(gfx::FromQRgb(S.Box.BackingImage().pixel(50, 50)), clBlack); // device = paint box - scroll
    S.Press(160, 110);
    S.Move(170, 110);
    S.Move(190, 130);
    S.Release(190, 130);
    EXPECT_EQ(a->GetDeviceOrigin(), (TPoint{180, 120}));
    EXPECT_EQ(S.Pixel(185, 120), clBlack);
    EXPECT_EQ(S.InvertedAnywhere(), 0);
    EXPECT_TRUE(S.MatchesFreshPaint());
}

TEST_F(ManagerTest, PaintingTwiceGivesTheSamePixelsAndViewsRoundTrip) {
    auto* a = S.Add(100, 100, 40, 30);
    auto* e = S.Add<TDrawableEllipse>(200, 120, 50, 40);
    auto* c = S.Add<TDrawableCylinder>(60, 200, 30, 60);
    c->SetViews(vwAll);
    S.Manager.PaintAll(true);
    const QImage first = S.Box.BackingImage().copy();
    S.Manager.PaintAll(true);
    EXPECT_EQ(S.Box.BackingImage(), first);

    S.Manager.SetView(vwHorizontal);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(a->HitTest(120, 115));
    EXPECT_TRUE(c->IsVisible());
    S.Manager.SetView(vwVertical);
    EXPECT_EQ(Rect(a), (TRect{100, 100, 140, 130}));
    EXPECT_EQ(Rect(e), (TRect{200, 120, 250, 160}));
    S.Manager.PaintAll(true);
    EXPECT_EQ(S.Box.BackingImage(), first);
    EXPECT_EQ(S.Manager.GetTotalBounds(), (TRect{7, 7, 393, 293})); // the map with its handle margin
}

TEST_F(ManagerTest, WalkCursorVisitsEveryDrawableOnce) {
    S.Add(100, 100, 40, 30);
    S.Add(200, 150, 40, 30);
    std::vector<TDynamicDrawable*> seen;
    TDynamicDrawable* first = S.Manager.FirstCurrent();
    TDynamicDrawable* d = first;
    do {
        seen.push_back(d);
        d = S.Manager.NextCurrent();
    } while (d != first);
    EXPECT_EQ(seen, S.Manager.GetDrawables());
}

} // namespace

} // namespace ostrel
