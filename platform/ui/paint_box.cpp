#include "platform/ui/paint_box.h"

#include "platform/gfx/colour_conversion.h"
#include "platform/ui/caret.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace ostrel {

namespace ui {

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Left;
    }
}

} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QAbstractScrollArea(parent), Canvas_(&Backing) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);
    // One update request until the next paint: a picture of many drawing calls asks once.
    Canvas_.OnChange = [this] {
        if (UpdateQueued) return;
        UpdateQueued = true;
        viewport()->update();
    };
}

TPaintBox::~TPaintBox() {
    if (CaretState().Owner == this) DestroyCaret();
    Canvas_.Flush();
}

void TPaintBox::SetContentSize(int width, int height) {
    ContentW = width < 0 ? 0 : width;
    ContentH = height < 0 ? 0 : height;
    UpdateScrollBars();
}

const QImage& TPaintBox::BackingImage() {
    Canvas_.Flush();
    return Backing;
}

int TPaintBox::ScrollX() const {
    return horizontalScrollBar()->value();
}
int TPaintBox::ScrollY() const {
    return verticalScrollBar()->value();
}

void TPaintBox::SetCursorId(TCursor cursor) {
    CursorId_ = cursor;
    viewport()->setCursor(ToQCursor(cursor));
}

void TPaintBox::Repaint() {
    SyncBacking();
    if (Backing.isNull()) return;
    if (OnPaint) {
        OnPaint();
    } else {
        Canvas_.Flush();
        Backing.fill(gfx::ToQColor(clBtnFace));
    }
    viewport()->update();
}

void TPaintBox::UpdateScrollBars() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, ContentW - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, ContentH - view.height()));
    Canvas_.SetWindowOrigin(ScrollX(), ScrollY());
}

bool TPaintBox::BackingFits() const {
    const QSize view = viewport()->size();
    const qreal dpr = viewport()->devicePixelRatioF();
    if (dpr == 1.0) return Backing.size() == view && Backing.devicePixelRatio() == 1.0;
    return Backing.devicePixelRatio() == dpr && Backing.size() == (QSizeF(view) * dpr).toSize();
}

void TPaintBox::SyncBacking() {
    if (BackingFits()) return;
    Canvas_.Flush();
    const QSize view = viewport()->size();
    if (view.isEmpty()) {
        Backing = QImage();
    } else {
        // At the screen's pixel density, so that texts and lines are drawn sharp rather than blown up.
        const qreal dpr = viewport()->devicePixelRatioF();
        Backing = QImage((QSizeF(view) * dpr).toSize(), QImage::Format_RGB32);
        Backing.setDevicePixelRatio(dpr);
        Backing.fill(gfx::ToQColor(clBtnFace));
    }
}

QPoint TPaintBox::ToPaintBox(const QPointF& viewportPos) const {
    return viewportPos.toPoint() + QPoint(ScrollX(), ScrollY());
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    UpdateQueued = false;
    Canvas_.Flush();
    QPainter painter(viewport());
    if (Backing.isNull())
        painter.fillRect(event->rect(), gfx::ToQColor(clBtnFace));
    else if (Backing.devicePixelRatio() == 1.0)
        painter.drawImage(event->rect().topLeft(), Backing, event->rect());
    else {
        const QRectF r = event->rect();
        const qreal dpr = Backing.devicePixelRatio();
        painter.drawImage(r.topLeft(), Backing, QRectF(r.topLeft() * dpr, r.size() * dpr));
    }
    PaintCaret(this, painter);
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    if (!BackingFits()) {
        Repaint();
        if (OnResize) OnResize();
    }
}

void TPaintBox::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
    if (!BackingFits()) Repaint();
}

void TPaintBox::scrollContentsBy(int, int) {
    Canvas_.SetWindowOrigin(ScrollX(), ScrollY());
    Repaint();
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = ToPaintBox(event->position());
    if (OnMouseDown)
        OnMouseDown(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
                    p.y());
    event->accept();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = ToPaintBox(event->position());
    if (OnMouseUp)
        OnMouseUp(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
                  p.y());
    event->accept();
}

bool TPaintBox::viewportEvent(QEvent* event) {
    // The scroll area passes no Leave of its viewport on to the handlers.
    if (event->type() == QEvent::Leave && OnMouseLeave) OnMouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ToPaintBox(event->position());
    if (OnMouseMove) OnMouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
    event->accept();
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click takes the place of the second press: the handler first, then that press.
    const QPoint p = ToPaintBox(event->position());
    if (OnDblClick) OnDblClick();
    if (OnMouseDown)
        OnMouseDown(
            ButtonOf(event->button()),
            static_cast<TShiftState>(ShiftStateFromQt(event->modifiers(), event->buttons()) | ssDouble),
            p.x(), p.y());
    event->accept();
}

void TPaintBox::keyPressEvent(QKeyEvent* event) {
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    const std::uint16_t key = VirtualKeyFromQt(event->key());
    if (key != 0 && OnKeyDown) OnKeyDown(key, shift);
    const QChar c = KeyPressCharacter(event->key(), event->text());
    if (!c.isNull() && OnKeyPress) OnKeyPress(c);
    event->accept();
}

void TPaintBox::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        const std::uint16_t key = VirtualKeyFromQt(event->key());
        if (key != 0 && OnKeyUp) OnKeyUp(key, ShiftStateFromQt(event->modifiers()));
    }
    event->accept();
}

} // namespace ui

} // namespace ostrel
