#pragma once

#include "drawables/dynamic_drawable.h"
#include "platform/gfx/bitmap.h"

#include <vector>

namespace ostrel {

// Base of the result drawables: the subclass paints its content once into a cached picture, which is
// copied to the canvas at every draw until Invalidate or a change of view.
class TDrawableUserDefined : public TDynamicDrawable {
public:
    TDrawableUserDefined(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void DrawShape(TCanvas& canvas) override;
    // The picture goes in whole as a source copy: on an image of one pixel per logical pixel it covers
    // the drawable's rectangle within its clip.
    bool PaintsOpaque(const TCanvas& canvas, int scrollX, int scrollY, TRect& area) const override;
    virtual void Invalidate();
    virtual void DrawContent(TCanvas& canvas) = 0;
    virtual void PreparePicture(TCanvas& canvas);
    // Paints the content straight onto a canvas that draws directly (a vector picture or a printer
    // page), its logical (0, 0) at the picture's top-left; the cached picture already has the size.
    // Content that writes pixels overrides it and puts those parts in as pictures.
    virtual void DrawDirect(TCanvas& canvas);

    gfx::TBitmap& GetPicture() { return Picture; }
    // Where the last drawing of the content put its texts, in picture pixels: what lies over the
    // drawable (its grid) keeps its own texts off them.
    std::vector<TRect> TextAreas;
    // Where it drew bars across or down (the coal seams, the plan's ribs), in picture pixels: the grid's
    // labels keep off them.
    std::vector<TRect> LineAreas;
    bool IsDirty() const { return Dirty; }

protected:
    // Puts the cached picture on the canvas with its top-left at (x, y); a large picture may be copied
    // on several threads.
    virtual void CopyPicture(TCanvas& canvas, int x, int y);

    gfx::TBitmap Picture;
    bool Dirty = true;
    // Set by content that writes every pixel of the picture itself, which makes the clearing fill
    // before each redraw wasted work.
    bool ContentCoversPicture = false;
    int PictureView = 0;
};

} // namespace ostrel
