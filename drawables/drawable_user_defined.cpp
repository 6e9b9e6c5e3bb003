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

bool TDrawableUserDefined::PaintsOpaque(const TCanvas& canvas, int scrollX, int scrollY, TRect& area) const {
    // A direct drawing (a vector picture, a finer screen) draws the content itself, which is not known
    // to cover the rectangle.
    if (!canvas.Target() || canvas.DrawsDirectly() || !IsVisible() || Dragging()) return false;
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    const int w = std::abs(e.X), h = std::abs(e.Y);
    // A picture kept from before has the size it was drawn at; one drawn anew takes the extent's.
    const bool redrawn = Dirty || CurrentView() != PictureView;
    if (!redrawn && (Picture.Width() != w || Picture.Height() != h)) return false;
    const int left = o.X + std::min(e.X, 0), top = o.Y + std::min(e.Y, 0);
    area = {left, top, left + w, top + h};
    if (GetClipToParent() && GetParent()) {
        // The clip of Paint, from the page's pixels to the canvas's logical ones.
        const TRect clip = GetClipRect();
        if (clip.IsZero()) return false;
        const TPoint origin = canvas.WindowOrigin();
        area = gfx::Intersection(area,
                                 {clip.Left - scrollX + origin.X, clip.Top - scrollY + origin.Y,
                                  clip.Right + 1 - scrollX + origin.X, clip.Bottom + 1 - scrollY + origin.Y});
    }
    return area.Right > area.Left && area.Bottom > area.Top;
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
    CopyPicture(canvas, o.X + std::min(e.X, 0), o.Y + std::min(e.Y, 0));
}

void TDrawableUserDefined::CopyPicture(TCanvas& canvas, int x, int y) {
    canvas.Draw(x, y, Picture);
}

} // namespace ostrel
