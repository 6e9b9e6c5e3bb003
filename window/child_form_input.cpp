// The pointer and keys of the two pages, turned into event records for the drawable manager; the
// hand tool pans the page itself.

#include "window/child_form.h"

#include "drawables/drawable_manager.h"
#include "drawables/drawable_text_box.h"
#include "platform/ui/paint_box.h"
#include "window/child_form_host.h"

#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>

namespace ostrel {

void TChildForm::OutputAreaMouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    if (Busy || !DrawableManager) return;
    if (HandTool) {
        Panning = true;
        const QPoint screen = QCursor::pos();
        PanX = screen.x();
        PanY = screen.y();
        return;
    }
    TCustomEventInfo info;
    if (button == ui::TMouseButton::Left) {
        LastButton = 0;
        DrawableManager->OnLeftDown(shift, x, y, info);
    } else if (button == ui::TMouseButton::Right) {
        LastButton = 1;
        DrawableManager->OnRightDown(shift, x, y, info);
    } else {
        LastButton = 2;
    }
    LastDownX = x;
    LastDownY = y;
    LastShift = shift;
    ActiveOutputArea()->update();
}

void TChildForm::OutputAreaMouseMove(ui::TShiftState shift, int x, int y) {
    if (Busy || !DrawableManager) return;
    // A repeated move to the same point reaches the manager once.
    if (x == LastMoveX && y == LastMoveY) return;
    LastMoveX = x;
    LastMoveY = y;
    ui::TPaintBox* area = ActiveOutputArea();
    if (Panning) {
        const QPoint screen = QCursor::pos();
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + PanX - screen.x());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + PanY - screen.y());
        PanX = screen.x();
        PanY = screen.y();
        return;
    }
    TCustomEventInfo info;
    DrawableManager->OnMouseMove(shift, x, y, info);
    SetStatus(0, info.StatusText);
    if (area->CursorId() != info.Cursor) area->SetCursorId(info.Cursor);
    area->update();
}

void TChildForm::OutputAreaMouseLeave() {
    // A readout of a place the pointer has left would mislead; a return to that place reads it again.
    LastMoveX = LastMoveY = -1;
    SetStatus(0, QString());
}

void TChildForm::OutputAreaMouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    if (Busy || !DrawableManager) return;
    if (Panning) {
        Panning = false;
        return;
    }
    TCustomEventInfo info;
    if (button == ui::TMouseButton::Left)
        DrawableManager->OnLeftUp(shift, x, y, info);
    else if (button == ui::TMouseButton::Right)
        DrawableManager->OnRightUp(shift, x, y, info);
    ActiveOutputArea()->update();
    UpdateActions();
}

void TChildForm::OutputAreaDblClick() {
    // A page without a section has nothing to show properties of.
    if (Busy || !DrawableManager || !Statics() || !Statics()->Map) return;
    TCustomEventInfo info;
    if (LastButton == 0)
        DrawableManager->OnLeftDblClick(LastShift, LastDownX, LastDownY, info);
    else if (LastButton == 1)
        DrawableManager->OnRightDblClick(LastShift, LastDownX, LastDownY, info);
    // Shown and bound to what was clicked, never hidden by a double click.
    ShowAndBindPropertyForm();
    ActiveOutputArea()->update();
}

void TChildForm::FormKeyDown(std::uint16_t key, ui::TShiftState shift) {
    if (Busy || !DrawableManager) return;
    TCustomEventInfo info;
    // An arrow key moves the selection; the manager reports the end of the move, which stores it.
    DrawableManager->OnKeyDown(key, shift, info);
    ActiveOutputArea()->update();
}

void TChildForm::FormKeyUp(std::uint16_t key, ui::TShiftState shift) {
    if (Busy || !DrawableManager) return;
    TCustomEventInfo info;
    DrawableManager->OnKeyUp(key, shift, info);
}

void TChildForm::FormKeyPress(QChar key) {
    if (Busy) {
        // Escape is the one key that counts while busy: it ends the animation after the current step.
        if (key.unicode() == 27) StopAnimation();
        return;
    }
    if (!DrawableManager) return;
    TCustomEventInfo info;
    DrawableManager->OnKeyPress(key, info);
    ActiveOutputArea()->update();
    // Typing into a text box changes an annotation; the end of the typing stores it.
    if (key.unicode() == 13 || key.unicode() == 27) StoreAnnotations();
}

void TChildForm::FormMouseMove() {
    SetStatus(0, QString());
    if (cursor().shape() != Qt::ArrowCursor) unsetCursor();
}

void TChildForm::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(ui::VirtualKeyFromQt(event->key()), ui::ShiftStateFromQt(event->modifiers()));
    const QChar c = ui::KeyPressCharacter(event->key(), event->text());
    if (!c.isNull()) FormKeyPress(c);
}

void TChildForm::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(ui::VirtualKeyFromQt(event->key()), ui::ShiftStateFromQt(event->modifiers()));
}

void TChildForm::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

} // namespace ostrel
