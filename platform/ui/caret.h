#pragma once

class QPainter;
class QWidget;

namespace ostrel {

// The text caret. There is one per application, as the toolkit gives none: it belongs to one window,
// blinks, and is drawn by that window over what it shows, never into its picture, so it leaves no marks.
// Like a system caret it is hidden after creation; ShowCaret and HideCaret nest.
namespace ui {

struct TCaretState {
    QWidget* Owner = nullptr;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    int HideLevel = 0;
    bool BlinkOn = false; // phase of the blink while shown
    bool Visible() const { return Owner && HideLevel == 0; }
    bool Drawn() const { return Visible() && BlinkOn; }
};

// Replaces any caret; false when owner is null or the size is not positive.
bool CreateCaret(QWidget* owner, int width, int height);
bool DestroyCaret();
// Position in the owner's client coordinates (for a scroll area: its viewport).
bool SetCaretPos(int x, int y);
bool ShowCaret();
bool HideCaret();
TCaretState CaretState();

// One blink step (the timer calls it; tests may call it to step the blink).
void CaretBlinkTick();

// For the owning window's paint handler: inverts the caret's pixels when it is drawn.
void PaintCaret(const QWidget* owner, QPainter& painter);

} // namespace ui

} // namespace ostrel
