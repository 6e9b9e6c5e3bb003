#include "platform/ui/caret.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace ostrel {

namespace ui {

namespace {

struct TCaret {
    QPointer<QWidget> Owner;
    TCaretState State;
    QTimer* Timer = nullptr;
};

TCaret& Caret() {
    static TCaret caret;
    return caret;
}

// The widget whose pixels show the caret: a scroll area's viewport, otherwise the owner itself.
QWidget* Surface(QWidget* owner) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(owner)) return area->viewport();
    return owner;
}

void Refresh() {
    TCaret& c = Caret();
    if (!c.Owner) return;
    Surface(c.Owner)->update(QRect(c.State.X, c.State.Y, c.State.Width, c.State.Height));
}

void RestartBlink() {
    TCaret& c = Caret();
    if (!c.Timer && QApplication::instance()) {
        c.Timer = new QTimer(QApplication::instance());
        QObject::connect(c.Timer, &QTimer::timeout, [] { CaretBlinkTick(); });
    }
    c.State.BlinkOn = true;
    if (!c.Timer) return;
    const int flash = QApplication::cursorFlashTime();
    if (c.State.Visible() && flash > 0)
        c.Timer->start(flash / 2);
    else
        c.Timer->stop();
}

bool Alive() {
    TCaret& c = Caret();
    if (!c.Owner && c.State.Owner) c.State = {}; // the owner was destroyed
    return c.Owner != nullptr;
}

} // namespace

bool CreateCaret(QWidget* owner, int width, int height) {
    DestroyCaret();
    if (!owner || width <= 0 || height <= 0) return false;
    TCaret& c = Caret();
    c.Owner = owner;
    c.State = {owner, 0, 0, width, height, 1, false};
    RestartBlink();
    return true;
}

bool DestroyCaret() {
    TCaret& c = Caret();
    if (!Alive()) return false;
    Refresh();
    c.Owner = nullptr;
    c.State = {};
    if (c.Timer) c.Timer->stop();
    return true;
}

bool SetCaretPos(int x, int y) {
    TCaret& c = Caret();
    if (!Alive()) return false;
    Refresh();
    c.State.X = x;
    c.State.Y = y;
    RestartBlink();
    Refresh();
    return true;
}

bool ShowCaret() {
    TCaret& c = Caret();
    if (!Alive()) return false;
    if (c.State.HideLevel > 0) --c.State.HideLevel;
    RestartBlink();
    Refresh();
    return true;
}

bool HideCaret() {
    TCaret& c = Caret();
    if (!Alive()) return false;
    ++c.State.HideLevel;
    RestartBlink();
    Refresh();
    return true;
}

TCaretState CaretState() {
    Alive();
    return Caret().State;
}

void CaretBlinkTick() {
    TCaret& c = Caret();
    if (!Alive() || !c.State.Visible()) return;
    c.State.BlinkOn = !c.State.BlinkOn;
    Refresh();
}

void PaintCaret(const QWidget* owner, QPainter& painter) {
    TCaret& c = Caret();
    if (!Alive() || c.Owner != owner || !c.State.Drawn()) return;
    painter.save();
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(c.State.X, c.State.Y, c.State.Width, c.State.Height), Qt::white);
    painter.restore();
}

} // namespace ui

} // namespace ostrel
