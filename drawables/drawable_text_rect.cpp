/*
 * Adds a font to the user-defined drawable and puts it on the canvas after the base has set pen
 * and brush.
 */
#include "drawables/drawable_text_rect.h"

namespace ostrel {

TDrawableTextRect::TDrawableTextRect(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDrawableUserDefined(manager, parent, name) {
    AddTypeFlags(dfTextRect);
}

void TDrawableTextRect::PreparePicture(TCanvas& canvas) {
    TDrawableUserDefined::PreparePicture(canvas);
    canvas.Font = Font;
}

// The cached picture keeps its old look until the content is next redrawn.
void TDrawableTextRect::SetFontName(const QString& name) {
    Font.Name = name;
}
void TDrawableTextRect::SetFontSize(int points) {
    Font.Size = points;
}
void TDrawableTextRect::SetFontColour(TColor colour) {
    Font.Color = colour;
}

} // namespace ostrel
