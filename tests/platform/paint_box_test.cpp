#include "platform/gfx/colour_conversion.h"
#include "platform/ui/caret.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"

#include <QDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel {

using namespace ui;

namespace {

class PaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Box.resize(200, 150);
        Box.SetContentSize(1000, 800);
        Box.OnPaint = [this] {
            ++Paints;
            gfx::TCanvas& c = Box.Canvas();
            c.RemoveClip();
            c.Brush.Color = clWhite;
            c.FillRect(c.ClipRect());
            c.Brush.Color = clRed;
            c.FillRect({300, 200, 310, 210}); // a mark at a fixed paint-box position
        };
        Box.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
            Log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(s) + " " +
                          std::to_string(x) + "," + std::to_string(y));
        };
        Box.OnMouseMove = [this](TShiftState s, int x, int y) {
            Log.push_back("move " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        Box.OnMouseUp = [this](TMouseButton, TShiftState s, int x, int y) {
            Log.push_back("up " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        Box.OnDblClick = [this] { Log.push_back("dblclick"); };
        Box.OnKeyDown = [this](std::uint16_t k, TShiftState s) {
            Log.push_back("keydown " + std::to_string(k) + " " + std::to_string(s));
        };
        Box.OnKeyPress = [this](QChar c) { Log.push_back("keypress " + std::to_string(c.unicode())); };
        Box.show();
    }
    void TearDown() override { DestroyCaret(); }

    void Send(QEvent::Type type, QPoint viewportPos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, viewportPos, Box.viewport()->mapToGlobal(viewportPos), button, buttons,
                          modifiers);
        QCoreApplication::sendEvent(Box.viewport(), &event);
    }

    TPaintBox Box;
    int Paints = 0;
    std::vector<std::string> Log;
};

TEST_F(PaintBoxTest, BackingImageFollowsTheViewportAndScrollingRepaints) {
    EXPECT_EQ(Box.BackingImage().size(), Box.viewport()->size());
    EXPECT_GT(Paints, 0);
    EXPECT_EQ(Box.horizontalScrollBar()->maximum(), 1000 - Box.viewport()->width());

    const int before = Paints;
    Box.horizontalScrollBar()->setValue(250);
    Box.verticalScrollBar()->setValue(180);
    EXPECT_GT(Paints, before);
    EXPECT_EQ(Box.Canvas().WindowOrigin(), (gfx::TPoint{250, 180}));
    // The mark at paint-box (300, 200) now shows at viewport (50, 20).
    EXPECT_EQ(gfx::FromQRgb(Box.BackingImage().pixel(50, 20)), clRed);
    EXPECT_EQ(gfx::FromQRgb(Box.BackingImage().pixel(49, 20)), clWhite);

    Box.resize(260, 190);
    EXPECT_EQ(Box.BackingImage().size(), Box.viewport()->size());
}

TEST_F(PaintBoxTest, PointerEventsArriveInPaintBoxCoordinates) {
    Box.horizontalScrollBar()->setValue(100);
    Box.verticalScrollBar()->setValue(30);
    Log.clear();
    Send(QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(QEvent::MouseMove, {15, 22}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(QEvent::MouseButtonRelease, {15, 22}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0], "down 0 " + std::to_string(ssShift | ssLeft) + " 110,50");
    EXPECT_EQ(Log[1], "move " + std::to_string(ssShift | ssLeft) + " 115,52");
    EXPECT_EQ(Log[2], "up 0 115,52");
}

TEST_F(PaintBoxTest, DoubleClickComesBeforeThePressThatCarriesIt) {
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    Log.clear();
    Send(QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0], "dblclick");
    EXPECT_EQ(Log[1], "down 0 " + std::to_string(ssLeft | ssDouble) + " 5,5");
}

TEST_F(PaintBoxTest, KeysGiveVirtualKeysAndCharacters) {
    Log.clear();
    QTest::keyClick(&Box, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&Box, Qt::Key_F2);
    QTest::keyClick(&Box, Qt::Key_Return);
    QTest::keyClick(&Box, Qt::Key_A);
    // The modifier arrives as a key of its own first, as on a real keyboard.
    const std::vector<std::string> expected = {"keydown 17 4", "keydown 39 4", "keydown 113 0",
                                               "keydown 13 0", "keypress 13",  "keydown 65 0",
                                               "keypress 97"};
    EXPECT_EQ(Log, expected);
}

TEST_F(PaintBoxTest, CaretBlinksOverThePictureAndLeavesNoMarks) {
    const QImage picture = Box.BackingImage().copy();
    ASSERT_TRUE(CreateCaret(&Box, 2, 12));
    EXPECT_FALSE(CaretState().Visible()); // hidden until shown, as a system caret
    SetCaretPos(40, 30);
    ShowCaret();
    HideCaret();
    HideCaret();
    ShowCaret();
    EXPECT_FALSE(CaretState().Visible()); // hide and show nest
    ShowCaret();
    ASSERT_TRUE(CaretState().Drawn());

    QImage shown = Box.viewport()->grab().toImage();
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(40, 30)), clBlack); // white inverted
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(42, 30)), clWhite);
    CaretBlinkTick();
    EXPECT_FALSE(CaretState().Drawn());
    shown = Box.viewport()->grab().toImage();
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(40, 30)), clWhite);
    CaretBlinkTick();
    EXPECT_TRUE(CaretState().Drawn());

    DestroyCaret();
    EXPECT_EQ(CaretState().Owner, nullptr);
    EXPECT_EQ(Box.BackingImage(), picture);
    shown = Box.viewport()->grab().toImage();
    EXPECT_EQ(gfx::FromQRgb(shown.pixel(40, 30)), clWhite);
    EXPECT_FALSE(SetCaretPos(1, 1));
}

TEST(DialogRunner, AnswerersReplaceThePerson) {
    {
        TScopedAnswerer answers(
            [](const TMessageRequest& r) { return r.Buttons == TMessageButtons::YesNo ? mrNo : mrOk; },
            [](QDialog& d) {
                d.setWindowTitle(QStringLiteral("answered"));
                return mrOk;
            });
        EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("Delete?"), QStringLiteral("Ostrel"),
                                 TMessageButtons::YesNo, TMessageIcon::Question),
                  mrNo);
        QDialog dialog;
        EXPECT_EQ(RunModalDialog(dialog), mrOk);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("answered"));
        Beep();
        ASSERT_EQ(answers.Messages().size(), 1u);
        EXPECT_EQ(answers.Messages()[0].Text, QStringLiteral("Delete?"));
        EXPECT_EQ(answers.Dialogs(), 1);
        EXPECT_EQ(answers.Beeps(), 1);
    }
    // Headless without an answerer nothing waits for a person.
    QDialog dialog;
    EXPECT_EQ(RunModalDialog(dialog), mrCancel);
    EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("x"), QStringLiteral("y")), mrCancel);
}

} // namespace

} // namespace ostrel
