/*
 * Extends the user-defined drawable with a font that subclasses find already selected when they
 * draw their content.
 */
#pragma once

#include "drawables/drawable_user_defined.h"

namespace ostrel {

// A user-defined drawable with a font for its content.
class TDrawableTextRect : public TDrawableUserDefined {
public:
    TDrawableTextRect(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void PreparePicture(TCanvas& canvas) override;
    virtual void SetFontName(const QString& name);
    virtual void SetFontSize(int points);
    virtual void SetFontColour(TColor colour);

    const gfx::TFont& GetFont() const { return Font; }
    QString GetFontName() const { return Font.Name; }
    int GetFontSize() const { return Font.Size; }
    TColor GetFontColour() const { return Font.Color; }

protected:
    // PreparePicture copies it to the canvas; the setters change only this member and do not mark
    // the picture dirty.
    gfx::TFont Font;
};

} // namespace ostrel
