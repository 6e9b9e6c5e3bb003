/*
 * Feeds real Qt mouse and key events to a paint box and lets tests read back what the drawables
 * made of them. Input sent by the helpers reaches the box's callbacks, which hand it to the
 * manager; the manager paints on the box's canvas, from which the pixel helpers read. The
 * constructor installs the callbacks before it shows the box and adds the map frame last, and that
 * frame then parents whatever is added without a parent of its own.
 */
#pragma once

// A drawing area as the project window sets it up: a paint box whose events go to a manager, with a
// frame standing in for the section map that parents the annotations.

#include "drawables/drawable_frame.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_rectangle.h"
#include "platform/gfx/colour_conversion.h"
#include "platform/ui/paint_box.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QTest>

#include <vector>

namespace ostrel {

namespace test {

// The callbacks capture this, so a scene has to stay at the address where it was built.
class TScene {
public:
    TScene() : Manager(Box.horizontalScrollBar(), Box.verticalScrollBar(), &Box.Canvas()) {
        Box.resize(400, 300);
        Box.SetContentSize(1280, 1024);
        Box.OnPaint = [this] { Manager.PaintAll(true); };
        Box.OnMouseDown = [this](ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
            TCustomEventInfo info;
            if (button == ui::TMouseButton::Left) Manager.OnLeftDown(shift, x, y, info);
        };
        // LastMove is reset before the call, so it holds the outcome of the latest move alone and
        // no leftovers from an earlier one.
        Box.OnMouseMove = [this](ui::TShiftState shift, int x, int y) {
            LastMove = TCustomEventInfo();
            Manager.OnMouseMove(shift, x, y, LastMove);
            if (LastMove.Cursor != Box.CursorId()) Box.SetCursorId(LastMove.Cursor);
        };
        Box.OnMouseUp = [this](ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
            TCustomEventInfo info;
            if (button == ui::TMouseButton::Left) Manager.OnLeftUp(shift, x, y, info);
        };
        Box.OnKeyDown = [this](std::uint16_t key, ui::TShiftState shift) {
            TCustomEventInfo info;
            Manager.OnKeyDown(key, shift, info);
        };
        Box.OnKeyPress = [this](QChar c) {
            TCustomEventInfo info;
            Manager.OnKeyPress(c, info);
        };
        Manager.SetCaretWindow(&Box);
        Manager.SetView(vwVertical);
        Manager.SetOnChanged([this](TDynamicDrawable* d) { Changed.push_back(d); });
        Manager.SetOnCreated([this](TDynamicDrawable* d) { Created.push_back(d); });
        Box.show();

        // The frame spans 10 to 390 across and 10 to 290 down, which leaves a margin of 10 pixels
        // on each side of the 400 by 300 box. Being fixed in place and size, it is not dragged by
        // a press on empty ground.
        auto map = std::make_unique<TDrawableFrame>(&Manager, nullptr, QStringLiteral("Map"));
        map->SetPlaced(true);
        map->SetDeviceOrigin(10, 10);
        map->SetDeviceExtent(380, 280);
        map->SetMovable(false);
        map->SetResizable(false);
        map->SetZOrder(-1);
        Map = Manager.Add(std::move(map));
        Manager.PaintAll(true);
    }

    // T needs a constructor taking manager, parent and name. The manager takes ownership, so the
    // returned pointer is good only as long as the manager keeps the drawable.
    template <class T = TDrawableRectangle> T* Add(int x, int y, int w, int h, TDrawable* parent = nullptr) {
        auto owned = std::make_unique<T>(&Manager, parent ? parent : Map, QStringLiteral("R"));
        owned->SetPlaced(true);
        owned->SetDeviceOrigin(x, y);
        owned->SetDeviceExtent(w, h);
        T* d = Manager.Add(std::move(owned));
        Manager.PaintRect(d->GetClipRect(), true);
        return d;
    }

    // Pointer positions are paint-box coordinates; they are sent at the matching viewport position.
    void Press(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Set before sending, so that the press and the moves after it report the left button as
        // held. Release clears it first, because Qt leaves the released button out of the held
        // ones.
        Buttons = Qt::LeftButton;
        Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, m);
    }
    void Move(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Send(QEvent::MouseMove, x, y, Qt::NoButton, m);
    }
    void Release(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Buttons = Qt::NoButton;
        Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, m);
    }
    void Click(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(x, y, m);
        Release(x, y, m);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&Box, key, m); }

    TColor Pixel(int x, int y) { return Box.Canvas().GetPixel(x, y); }
    static TColor Background() { return gfx::ColorToRGB(clBtnFace); }
    // With a background of 0xF0F0F0, for example, this is 0x0F0F0F.
    static TColor Inverted() { return 0xFFFFFF ^ Background(); }
    // Pixels of a row that a not-xor outline over the background has inverted.
    int InvertedInRow(int y, int x0, int x1) {
        // x0 is counted, x1 is not.
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += Pixel(x, y) == Inverted();
        return n;
    }
    int InvertedAnywhere() {
        const QImage& image = Box.BackingImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += gfx::FromQRgb(image.pixel(x, y)) == Inverted();
        return n;
    }
    // Whether the picture on screen is what painting everything afresh gives.
    bool MatchesFreshPaint() {
        // A deep copy, as the repaint below draws into the same image. Afterwards the canvas holds
        // the fresh picture.
        const QImage shown = Box.BackingImage().copy();
        Manager.PaintAll(true);
        return Box.BackingImage() == shown;
    }

    // Declared before Manager, whose constructor takes pointers to this box's scroll bars and
    // canvas.
    ui::TPaintBox Box;
    TDrawableManager Manager;
    TDrawableFrame* Map = nullptr;
    TCustomEventInfo LastMove;
    std::vector<TDynamicDrawable*> Changed;
    std::vector<TDynamicDrawable*> Created;

private:
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers m) {
        // With the box scrolled by (100, 40), position (150, 130) is sent as (50, 90). sendEvent
        // delivers at once, so the callbacks have run when Send returns.
        const QPoint viewport(x - Box.ScrollX(), y - Box.ScrollY());
        QMouseEvent event(type, viewport, Box.viewport()->mapToGlobal(viewport), button, Buttons, m);
        QCoreApplication::sendEvent(Box.viewport(), &event);
    }
    Qt::MouseButtons Buttons = Qt::NoButton;
};

} // namespace test

} // namespace ostrel
