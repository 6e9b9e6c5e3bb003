#include "drawables/drawable_grid.h"

#include "common/rounding.h"
#include "drawables/drawable_text_rect.h"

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
                if (i == 0 && (sx >= 80 || j % 2 == 1)) {
                    const int device = TruncToInt((y - o.Y - offY) * 100 / sy + LabelOffsetY * Resolution.y);
                    canvas.TextOut(o.X + 1, y + 3, QString::number(RoundHalfAway(device / Resolution.y)));
                }
                if (j == 0 && (sy >= 80 || i % 2 == 0)) {
                    const int device = TruncToInt((x - o.X - offX) * 100 / sx - 200);
                    canvas.TextOut(x + 3, y, QString::number(RoundHalfAway(device / Resolution.x)));
                }
            }
        }
    }
    if (ShowCentreLine) {
        canvas.Pen.Color = CentreLineColour;
        canvas.Pen.Width = 3;
        canvas.MoveTo(o.X + w / 2, o.Y);
        canvas.LineTo(o.X + w / 2, o.Y + h);
    }
}

} // namespace ostrel
