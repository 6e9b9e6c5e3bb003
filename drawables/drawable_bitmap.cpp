/*
 * Stretches the loaded picture over the device rectangle, or draws only a rectangle while
 * Dragging() holds.
 */
#include "drawables/drawable_bitmap.h"

namespace ostrel {

TDrawableBitmap::TDrawableBitmap(TDrawableManager* manager, TDrawable* parent, const QString& name,
                                 const QString& fileName)
    : TDynamicDrawable(manager, parent, name) {
    AddTypeFlags(dfBitmap);
    CreateHandles(true);
    Picture.LoadFromFile(fileName);
    // Has to follow the loading, which supplies the size; the picture starts at one device pixel
    // per picture pixel.
    SetDeviceExtent(Picture.Width(), Picture.Height());
}

void TDrawableBitmap::DrawShape(TCanvas& canvas) {
    const TPoint o = GetDeviceOrigin();
    const TPoint e = GetDeviceExtent();
    if (Dragging()) {
        canvas.Rectangle(o.X, o.Y, o.X + e.X, o.Y + e.Y);
        return;
    }
    canvas.CopyRect({o.X, o.Y, o.X + e.X, o.Y + e.Y}, Picture.Image(),
                    {0, 0, Picture.Width(), Picture.Height()});
}

} // namespace ostrel
