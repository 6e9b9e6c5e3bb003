#include "drawables/drawable_text_box.h"

#include "drawables/drawable_manager.h"
#include "platform/ui/caret.h"

#include <cstdlib>

namespace ostrel {

namespace {

const QChar LineFeed(10);
const QChar Space(0x20);

} // namespace

TDrawableTextBox::TDrawableTextBox(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfTextBox);
    CreateHandles(true);
    Font.Color = clBlack;
}

TDrawableTextBox::~TDrawableTextBox() {
    // The caret belongs to the box being edited; it must not outlive it.
    EndEditing();
}

void TDrawableTextBox::SetScale(float sx, float sy) {
    TDynamicDrawable::SetScale(sx, sy);
    LayoutDirty = true;
}

void TDrawableTextBox::SetSelected(bool value) {
    if (!value && Editing) EndEditing();
    TDynamicDrawable::SetSelected(value);
}

void TDrawableTextBox::SetText(const QString& text) {
    Text = text;
    LayoutDirty = true;
}
void TDrawableTextBox::SetWordWrap(bool on) {
    WordWrap = on;
}
void TDrawableTextBox::SetShowBorder(bool on) {
    ShowBorder = on;
}
void TDrawableTextBox::SetFontName(const QString& name) {
    Font.Name = name;
}
void TDrawableTextBox::SetFontSize(int points) {
    Font.Size = points;
}
void TDrawableTextBox::SetTextFormat(std::uint8_t value) {
    TextFormat = value;
    LayoutDirty = true;
}
void TDrawableTextBox::SetFontColour(TColor colour) {
    Font.Color = colour;
}
void TDrawableTextBox::SetShowsPlaceholder(bool on) {
    ShowsPlaceholder = on;
}

void TDrawableTextBox::EndEditing() {
    if (!Editing) return;
    Editing = false;
    ui::DestroyCaret();
}

void TDrawableTextBox::Layout(TCanvas& canvas) {
    if (!LayoutDirty) return;
    canvas.Font = Font;
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    const int w = std::abs(e.X);
    const int h = std::abs(e.Y);
    // The lines depend on nothing else: the measures come from the font alone, whatever the canvas.
    TLaidOut from{Text, Font, w, h, TextFormat};
    LayoutDirty = false;
    if (from == LaidOut) return;
    LaidOut = std::move(from);
    Lines.clear();
    int y = o.Y + 1;
    qsizetype i = 0;
    const qsizetype length = Text.size();
    QString buffer;
    while (i < length) {
        if (o.Y + h <= y + canvas.TextExtent(buffer).cy) break;
        buffer.clear();
        qsizetype breakAt = -1;
        while (i < length) {
            const QChar c = Text.at(i);
            if (canvas.TextExtent(buffer + c).cx >= w) break;
            if (c == Space || c == LineFeed) breakAt = i;
            buffer.append(c);
            if (c == LineFeed) break;
            ++i;
        }
        if (i < length && breakAt >= 0) {
            while (i > breakAt) {
                buffer.chop(1);
                --i;
            }
            ++i;
        }
        if (buffer.isEmpty()) break;
        Lines.append(buffer);
        y += canvas.TextExtent(buffer).cy;
    }
    if (TextFormat == tfJustified || TextFormat == tfRight || TextFormat == tfCentred) PadLines(canvas, w);
    LayoutDirty = false;
}

void TDrawableTextBox::PadLines(TCanvas& canvas, int w) {
    const int s = canvas.TextWidth(QString(Space));
    if (Lines.isEmpty()) return;
    const QString last = Lines.last();
    for (QString& line : Lines) {
        if (TextFormat == tfJustified && line == last) break;
        int t = 0;           // spaces counted on the right while centring
        qsizetype p = 0;     // where justification looks for the next gap
        bool atStart = true; // centring alternates between the two sides
        // A font without a space width could never widen a line.
        while (s > 0 && canvas.TextWidth(line) + s * t < w - 2 - s) {
            // A space does not always widen a line by one space's width (shaping joins it to its
            // neighbours: a mark at the start of a line takes it as its base, a cluster broken by it
            // gains a placeholder glyph), so each step is measured before it is kept.
            QString next = line;
            int nextT = t;
            if (TextFormat == tfJustified) {
                if (next.endsWith(LineFeed)) {
                    next.insert(next.size() - 1, Space);
                } else {
                    qsizetype q = next.indexOf(Space, p);
                    if (q < 0) q = next.indexOf(Space, 0);
                    if (q < 0) break;
                    next.insert(q + 1, Space);
                    p = q + 2;
                }
            } else if (TextFormat == tfRight || atStart) {
                next.prepend(Space);
            } else {
                ++nextT;
            }
            if (canvas.TextWidth(next) + s * nextT >= w - 2) break;
            line = std::move(next);
            t = nextT;
            atStart = !atStart;
        }
        if (line.endsWith(LineFeed)) line.chop(1);
    }
}

void TDrawableTextBox::DrawShape(TCanvas& canvas) {
    const TRect r = GetDeviceRect();
    if (Dragging()) {
        LayoutDirty = true;
        canvas.Pen.Style = gfx::TPenStyle::Dot;
        canvas.Rectangle(r);
        return;
    }
    if (ShowBorder) {
        canvas.Pen.Style = Style;
        canvas.Rectangle(r);
    }
    canvas.Font = Font;
    Layout(canvas);
    int y = r.Top + 1;
    for (const QString& line : Lines) {
        canvas.TextOut(r.Left + 2, y, line + LineFeed);
        if (!(WordWrap || Editing)) break;
        y += canvas.TextExtent(line).cy;
    }
}

bool TDrawableTextBox::OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    if (Editing && !EditJustStarted)
        EndEditing();
    else
        EditJustStarted = false;
    return TDynamicDrawable::OnLeftDown(shift, x, y, info);
}

bool TDrawableTextBox::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    if (Editing) info.SetCursor(ui::crIBeam);
    return TDynamicDrawable::OnMouseMove(shift, x, y, info);
}

void TDrawableTextBox::StartEditing() {
    const TRect r = GetDeviceRect();
    Editing = true;
    EditJustStarted = true;
    if (ShowsPlaceholder) {
        ShowsPlaceholder = false;
        LayoutDirty = true;
        Text.clear();
        RepaintClip();
    }
    if (!Manager) return;
    // The caret takes the height of this box's font.
    if (TCanvas* canvas = Manager->GetCanvas()) canvas->Font = Font;
    Manager->ShowCaretAt(r.Left, r.Top);
    Manager->PlaceTextCaret(this, r.Left, r.Top);
}

bool TDrawableTextBox::OnKeyDown(std::uint16_t key, TShiftState, TCustomEventInfo&) {
    LayoutDirty = true;
    if (Editing) return true; // keeps the arrow keys from moving the box while typing
    if (key != ui::VK_F2) return false;
    StartEditing();
    return true;
}

bool TDrawableTextBox::OnKeyPress(QChar character, TCustomEventInfo&) {
    if (!Editing) return false;
    LayoutDirty = true;
    const char16_t c = character.unicode();
    if (c == 13 || c == 27) {
        EndEditing();
        RepaintClip();
        return true;
    }
    if (c == 8) {
        if (!Text.isEmpty()) Text.chop(1);
    } else if (MaxLength <= 0 || Text.size() < MaxLength) {
        Text.append(character);
    }
    // The caret follows the top-left corner, whichever way the extent points.
    const TRect r = GetDeviceRect();
    if (Manager) Manager->PlaceTextCaret(this, r.Left, r.Top);
    RepaintClip();
    return true;
}

} // namespace ostrel
