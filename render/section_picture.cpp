#include "render/section_picture.h"

#include "drawables/drawable_manager.h"

namespace ostrel {

QImage PaintSectionPicture(TDrawableManager& manager, gfx::TSize size) {
    QImage picture(std::max(size.cx, 1), std::max(size.cy, 1), QImage::Format_RGB32);
    TCanvas canvas(&picture);
    TCanvas* previous = manager.GetCanvas();
    manager.SetCanvas(&canvas);
    manager.SetScrollBars(nullptr, nullptr);
    manager.PaintAll(true);
    canvas.Flush();
    manager.SetCanvas(previous);
    return picture;
}

} // namespace ostrel
