#pragma once

#include "drawables/drawable_user_frame.h"
#include "platform/gfx/graphics_objects.h"
#include "render/map_painting.h"

#include <QString>

namespace ostrel {

class TAllData;

// What the roof and floor result maps share: their world box, the reference point of the annotations
// drawn on them, the pointer readout, and the order in which a page is drawn: the cells on the
// vertical page (into the picture, then the seams and labels over it), the panel in plan on the
// horizontal one.
class TStaticResultMap : public TDrawableUserFrame {
public:
    ~TStaticResultMap() override;

    void GetChildOrigin(float& x, float& y) const override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawContent(TCanvas& canvas) override;
    // The cells go in as a picture at their native resolution; seams and labels stay lines and text.
    void DrawDirect(TCanvas& canvas) override;

    // The cells are drawn again at the next paint (the results, the options or the zoom changed).
    void Invalidate() override;

    // The readout for a pointer offset from the map's device origin, in the current view.
    QString Readout(int mx, int my) const;

    TAllData* AllData; // not owned

protected:
    // depthExtent: the world box's depth, in the map's rows.
    TStaticResultMap(TAllData* allData, TDrawableManager* manager, TDrawable* parent, const QString& name,
                     float depthExtent);

    virtual EMapKind Kind() const = 0;
    // The colour of a cell with no result, which is the picture's background.
    virtual TColor Background() const = 0;
    // The depth of the map's top edge in metres, the annotations' reference.
    virtual double TopDepth() const = 0;
    // The readout of the vertical page, at a and b pixels per metre across and down.
    virtual QString SectionReadout(int mx, int my, double a, double b) const = 0;
    // The cells of the vertical page into the picture, whose canvas is given.
    virtual void DrawCells(TCanvas& picture, int w, int h, double a, double b) = 0;

    // The map's picture is the largest of a page: its rows are copied on the worker threads.
    void CopyPicture(TCanvas& canvas, int x, int y) override;

private:
    // direct: onto the given canvas, not into the picture.
    void DrawPage(TCanvas& canvas, bool direct);

    // What the picture holds after a direct drawing: the cells alone, at this size and scale. A screen
    // finer than one pixel per logical pixel draws the map directly at every repaint; the cells, which
    // take most of the time, are drawn once until they change.
    struct TCellsPicture {
        bool Valid = false;
        int Width = 0, Height = 0;
        double A = 0, B = 0;
        bool operator==(const TCellsPicture&) const = default;
    };
    TCellsPicture Cells;
};

} // namespace ostrel
