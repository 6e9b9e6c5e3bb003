#pragma once

#include "platform/gfx/canvas.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <cstdint>
#include <functional>

namespace ostrel {

// A paint box inside its scroll box. The viewport holds a backing image of its own size (at the
// screen's device pixel ratio), the canvas
// draws on it with the scroll offsets as window origin, so drawing takes paint-box coordinates. Anyone
// may draw at any time; the viewport shows the image at its next paint, and the picture is only ever
// shown complete, which keeps it free of flicker. Scrolling and resizing ask OnPaint for a new picture.
// Pointer positions given to the handlers are paint-box coordinates (viewport position + scroll offset).
namespace ui {

class TPaintBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override;

    // Size of the paint box itself; the scroll bars range over what exceeds the viewport.
    void SetContentSize(int width, int height);
    int ContentWidth() const { return ContentW; }
    int ContentHeight() const { return ContentH; }

    gfx::TCanvas& Canvas() { return Canvas_; }
    const QImage& BackingImage();
    int ScrollX() const;
    int ScrollY() const;

    void SetCursorId(TCursor cursor);
    TCursor CursorId() const { return CursorId_; }

    // Asks OnPaint for a complete picture now (without a handler the picture is button face).
    void Repaint();

    std::function<void()> OnPaint;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseUp;
    std::function<void(TShiftState, int x, int y)> OnMouseMove;
    std::function<void()> OnDblClick;   // before the press that carries ssDouble
    std::function<void()> OnMouseLeave; // the pointer left the visible part of the paint box
    std::function<void(std::uint16_t key, TShiftState)> OnKeyDown;
    std::function<void(std::uint16_t key, TShiftState)> OnKeyUp;
    std::function<void(QChar)> OnKeyPress;
    std::function<void()> OnResize;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void SyncBacking();
    bool BackingFits() const;
    void UpdateScrollBars();
    QPoint ToPaintBox(const QPointF& viewportPos) const;

    QImage Backing;
    gfx::TCanvas Canvas_;
    int ContentW = 0;
    int ContentH = 0;
    TCursor CursorId_ = crDefault;
    bool UpdateQueued = false; // a drawing call asked for the viewport's next paint
};

} // namespace ui

} // namespace ostrel
