#include "drawables/drawable_grid.h"

#include "common/rounding.h"
#include "drawables/drawable_text_rect.h"
#include "platform/gfx/colour_conversion.h"

namespace ostrel {

TDrawableGrid::TDrawableGrid(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfGrid);
    Movable = false;
    Resizable = false;
}

void TDrawableGrid::SetResolution(float rx, float ry) {
    Spacing *= Resolution.x / rx;
    OffsetX *= Resolution.x / rx;
    LabelOffsetY *= Resolution.y / ry;
    TDynamicDrawable::SetResolution(rx, ry);
}

bool TDrawableGrid::HitTestPoint(int, int) const {
    return false;
}

void TDrawableGrid::SetShowCentreLine(bool on) {
    ShowCentreLine = on;
}
void TDrawableGrid::SetCentreLineColour(TColor colour) {
    CentreLineColour = colour;
}
void TDrawableGrid::SetSpacing(float units) {
    Spacing = units;
}
void TDrawableGrid::SetOffset(float x, float y) {
    OffsetX = x;
    LabelOffsetY = y;
}

namespace {

// Perceived brightness 0 ... 255 of a 0x00BBGGRR colour.
int Luminance(TColor colour) {
    const TColor c = gfx::ColorToRGB(colour);
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (299 * r + 587 * g + 114 * b) / 1000;
}

} // namespace

void TDrawableGrid::DrawShape(TCanvas& canvas) {
    if (!Parent || Dragging()) return;
    Parent->GetOrigin(Origin.x, Origin.y);
    Parent->GetExtent(Extent.x, Extent.y);
    float sx = 100, sy = 100;
    Parent->GetScale(sx, sy);
    const float stepX = static_cast<float>(RoundHalfAway(Spacing * Resolution.x) * sx * 0.01);
    const float stepY = static_cast<float>(RoundHalfAway(Spacing * Resolution.y) * sy * 0.01);
    const int offX = TruncToInt(RoundHalfAway(OffsetX * Resolution.x) * 0.01 * sx);
    const int offY = 0;

    gfx::TFont font;
    if (const auto* textRect = dynamic_cast<const TDrawableTextRect*>(Parent)) {
        font.Name = textRect->GetFontName();
        font.Size = textRect->GetFontSize();
    } else {
        font.Size = 8;
    }
    font.Color = Colour;
    canvas.Font = font;
    canvas.Brush.Style = gfx::TBrushStyle::Clear;

    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    const int w = e.X;
    const int h = e.Y;
    // Labels get a one-pixel halo of black or white, whichever is further from the label colour, so
    // that they read on every colour of the map below.
    const TColor halo = Luminance(Colour) > 128 ? clBlack : clWhite;
    auto label = [&canvas, halo, this](int x, int y, int value) {
        const QString text = QString::number(value);
        canvas.Font.Color = halo;
        for (const TPoint d : {TPoint{-1, 0}, TPoint{1, 0}, TPoint{0, -1}, TPoint{0, 1}})
            canvas.TextOut(x + d.X, y + d.Y, text);
        canvas.Font.Color = Colour;
        canvas.TextOut(x, y, text);
    };
    auto rowLabel = [&](int y) {
        const int device = TruncToInt((y - o.Y - offY) * 100 / sy + LabelOffsetY * Resolution.y);
        return RoundHalfAway(device / Resolution.y);
    };
    // The top row's labels start after the label of the top-left corner's row, never running into it.
    const int cornerRight =
        stepY > 0 && sx >= 80 ? o.X + 1 + canvas.TextWidth(QString::number(rowLabel(o.Y + offY))) + 3 : o.X;
    // A spacing that rounds to no pixels would never end the loops; such a grid has no marks.
    if (stepX > 0 && stepY > 0) {
        for (int i = 0; i < w / stepX; ++i) {
            for (int j = 0; j < h / stepY; ++j) {
                const int x = o.X + offX + RoundHalfAway(i * stepX);
                const int y = o.Y + offY + RoundHalfAway(j * stepY);
                canvas.MoveTo(x - 2, y);
                canvas.LineTo(x + 3, y);
                canvas.MoveTo(x, y - 2);
                canvas.LineTo(x, y + 3);
                if (i == 0 && (sx >= 80 || j % 2 == 1)) label(o.X + 1, y + 3, rowLabel(y));
                if (j == 0 && (sy >= 80 || i % 2 == 0) && x + 3 >= cornerRight) {
                    const int device = TruncToInt((x - o.X - offX) * 100 / sx - 200);
                    label(x + 3, y, RoundHalfAway(device / Resolution.x));
                }
            }
        }
    }
    if (ShowCentreLine) {
        // A one-pixel edge of black or white on either side keeps the line apart from a map colour
        // that equals its own.
        canvas.Pen.Color = Luminance(CentreLineColour) > 128 ? clBlack : clWhite;
        canvas.Pen.Width = 5;
        canvas.MoveTo(o.X + w / 2, o.Y);
        canvas.LineTo(o.X + w / 2, o.Y + h);
        canvas.Pen.Color = CentreLineColour;
        canvas.Pen.Width = 3;
        canvas.MoveTo(o.X + w / 2, o.Y);
        canvas.LineTo(o.X + w / 2, o.Y + h);
    }
}

} // namespace ostrel
