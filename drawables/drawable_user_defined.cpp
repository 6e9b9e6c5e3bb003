#include "drawables/drawable_user_defined.h"

#include <algorithm>
#include <cstdlib>

namespace ostrel {

TDrawableUserDefined::TDrawableUserDefined(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfUserDefined);
    CreateHandles(true);
}

void TDrawableUserDefined::Invalidate() {
    Dirty = true;
}

void TDrawableUserDefined::PreparePicture(TCanvas& canvas) {
    canvas.Pen.Color = Colour;
    canvas.Pen.Style = Style;
    canvas.Pen.Width = Width;
    canvas.Brush.Color = BackColour;
    canvas.Brush.Style = BackStyle;
}

void TDrawableUserDefined::DrawDirect(TCanvas& canvas) {
    // As the cached picture: a new picture starts in the brush colour, then the brush fills it.
    canvas.Brush.Color = BackColour;
    canvas.Brush.Style = gfx::TBrushStyle::Solid;
    canvas.FillRect({0, 0, Picture.Width(), Picture.Height()});
    PreparePicture(canvas);
    if (!ContentCoversPicture) canvas.FillRect({0, 0, Picture.Width(), Picture.Height()});
    DrawContent(canvas);
}

void TDrawableUserDefined::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    if (Dragging()) {
        canvas.Rectangle(o.X, o.Y, o.X + e.X, o.Y + e.Y);
        return;
    }
    if (canvas.DrawsDirectly()) {
        Picture.SetSize(std::abs(e.X), std::abs(e.Y));
        {
            const int left = o.X + std::min(e.X, 0);
            const int top = o.Y + std::min(e.Y, 0);
            gfx::TCanvasArea area(canvas, {left, top, left + std::abs(e.X), top + std::abs(e.Y)});
            DrawDirect(canvas);
        }
        // The picture may now hold only part of the content; the screen draws it anew.
        Dirty = true;
        return;
    }
    if (CurrentView() != PictureView) {
        Dirty = true;
        PictureView = CurrentView();
    }
    if (Dirty) {
        canvas.Pen.Style = Style;
        canvas.Brush.Style = BackStyle;
        TCanvas& picture = Picture.Canvas();
        PreparePicture(picture);
        if (!ContentCoversPicture) picture.FillRect({0, 0, Picture.Width(), Picture.Height()});
        Picture.SetSize(std::abs(e.X), std::abs(e.Y));
        DrawContent(picture);
        Dirty = false;
    }
    canvas.CopyMode = gfx::cmSrcCopy;
    canvas.Draw(o.X + std::min(e.X, 0), o.Y + std::min(e.Y, 0), Picture);
}

} // namespace ostrel
