#pragma once

#include "drawables/dynamic_drawable.h"

namespace ostrel {

// Distance marks over its parent: a cross at every grid node, row and column labels along the first
// column and row, and a centre line. Never hit, not movable, not resizable.
class TDrawableGrid : public TDynamicDrawable {
public:
    TDrawableGrid(TDrawableManager* manager, TDrawable* parent, const QString& name);
    void SetResolution(float rx, float ry) override;
    bool HitTestPoint(int x, int y) const override;
    void DrawShape(TCanvas& canvas) override;
    virtual void SetShowCentreLine(bool on);
    virtual void SetCentreLineColour(TColor colour);
    virtual void SetSpacing(float units);
    virtual void SetOffset(float x, float y);

    bool GetShowCentreLine() const { return ShowCentreLine; }
    float GetSpacing() const { return Spacing; }
    float GetOffsetX() const { return OffsetX; }
    float GetLabelOffsetY() const { return LabelOffsetY; }

private:
    bool ShowCentreLine = true;
    float Spacing = 0;
    float OffsetX = 0;
    float LabelOffsetY = 0;
    TColor CentreLineColour = clRed;
};

} // namespace ostrel
