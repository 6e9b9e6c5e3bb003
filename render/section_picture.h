#pragma once

// The picture of the manager's current page, as the copy command makes it: erased, scroll offsets 0.

#include "platform/gfx/rect.h"

#include <QImage>

namespace ostrel {

class TDrawableManager;

// Paints every drawable of the current view onto a new picture of the given size. The manager's canvas
// is given back afterwards; its scroll bars are left unset, so the caller points them back at its page.
QImage PaintSectionPicture(TDrawableManager& manager, gfx::TSize size);

} // namespace ostrel
