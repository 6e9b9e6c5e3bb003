#pragma once

#include "drawables/dynamic_drawable.h"
#include "platform/gfx/bitmap.h"

namespace ostrel {

// A picture read from a file, stretched into its rectangle. The constructor throws std::runtime_error
// when the file cannot be read.
class TDrawableBitmap : public TDynamicDrawable {
public:
    TDrawableBitmap(TDrawableManager* manager, TDrawable* parent, const QString& name,
                    const QString& fileName);
    void DrawShape(TCanvas& canvas) override;
    const gfx::TBitmap& GetPicture() const { return Picture; }

private:
    gfx::TBitmap Picture;
};

} // namespace ostrel
