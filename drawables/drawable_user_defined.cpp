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

void TDrawableUserDefined::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    if (Dragging()) {
        canvas.Rectangle(o.X, o.Y, o.X + e.X, o.Y + e.Y);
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
