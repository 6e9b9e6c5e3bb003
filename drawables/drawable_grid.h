#pragma once

#include "drawables/dynamic_drawable.h"

#include <QString>

#include <vector>

namespace ostrel {

// Distance marks over its parent: a cross at every node of round values, the row labels down the left
// edge and the column labels along the top edge, each axis's title, and a centre line. Labels sit on a
// light box of their own and keep clear of each other, of the centre line and of the parent's texts.
// Never hit, not movable, not resizable.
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

    // The round steps the ticks may take, in logical units, smallest first: the smallest whose labels
    // keep apart at the present zoom is taken. Without them the ticks are Spacing apart.
    void SetTickSteps(std::vector<float> steps) { TickSteps = std::move(steps); }
    // Where the columns count from: this far (logical units) from the parent's left edge.
    void SetColumnZero(float x) { ColumnZero = x; }
    // The rows' value at the parent's top edge is LabelOffsetY; upward rows decrease down the page.
    void SetRowsUpward(bool upward) { RowsUpward = upward; }
    void SetAxisTitles(const QString& columns, const QString& rows) {
        ColumnTitle = columns;
        RowTitle = rows;
    }

    bool GetShowCentreLine() const { return ShowCentreLine; }
    float GetSpacing() const { return Spacing; }
    float GetOffsetX() const { return OffsetX; }
    float GetLabelOffsetY() const { return LabelOffsetY; }
    float GetColumnZero() const { return ColumnZero; }
    bool GetRowsUpward() const { return RowsUpward; }
    // The step the ticks take on each axis at the parent's present zoom (logical units).
    float ColumnStep(const TCanvas& canvas) const;
    float RowStep(const TCanvas& canvas) const;

    // Colour of the label texts and of their boxes.
    static constexpr TColor kLabelColour = 0x00303030;
    static constexpr TColor kLabelBoxColour = clWhite;

private:
    float Step(float pixelsPerUnit, int minimumPixels) const;

    bool ShowCentreLine = true;
    float Spacing = 0;
    float OffsetX = 0;
    float LabelOffsetY = 0;
    float ColumnZero = 0;
    bool RowsUpward = false;
    std::vector<float> TickSteps;
    QString ColumnTitle, RowTitle;
    TColor CentreLineColour = clRed;
};

} // namespace ostrel
