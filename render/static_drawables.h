#pragma once

// The eleven static drawables of a project's sections (titles, labels, legend, plots, headings, map and
// grids): their creation with names, contents and settings, their arrangement on the two pages, the
// zoom and the unit resolution. The section scene holds them, for the project window and the headless
// picture alike; creation and layout are in static_drawables_creation.cpp and _layout.cpp.

#include "platform/gfx/rect.h"
#include "render/view_geometry.h"

#include <QString>

#include <memory>
#include <vector>

namespace ostrel {

class TAllData;

class TDrawableManager;
class TDrawableTextBox;
class TDrawableTextRect;
class TDrawableUserFrame;
class TDrawableGrid;
class TDynamicDrawable;
class TDrawableUserDefined;
class TStaticSonicVelocity;
class TStaticLoad;
class TStaticHeadings;

// The scroll boxes and paint boxes of the two pages, as far as the arrangement needs them.
class TSectionViewports {
public:
    virtual ~TSectionViewports() = default;
    virtual gfx::TSize VerticalViewport() const = 0;     // VScrollBox
    virtual gfx::TSize HorizontalViewport() const = 0;   // HScrollBox
    virtual void SetVerticalArea(gfx::TSize size) = 0;   // VOutputArea
    virtual void SetHorizontalArea(gfx::TSize size) = 0; // HOutputArea
};

// Fixed viewport sizes (none by default) that keep the paint-area sizes given to them: the headless
// picture is as large as its paint area.
class TFixedViewports : public TSectionViewports {
public:
    TFixedViewports(gfx::TSize vertical = {}, gfx::TSize horizontal = {})
        : Vertical(vertical), Horizontal(horizontal) {}
    gfx::TSize VerticalViewport() const override { return Vertical; }
    gfx::TSize HorizontalViewport() const override { return Horizontal; }
    void SetVerticalArea(gfx::TSize size) override { VerticalArea = size; }
    void SetHorizontalArea(gfx::TSize size) override { HorizontalArea = size; }

    gfx::TSize Vertical, Horizontal;
    gfx::TSize VerticalArea, HorizontalArea;
};

class TStaticDrawables {
public:
    // The drawables are added to (and owned by) the manager; viewports may be null.
    TStaticDrawables(TDrawableManager& manager, TAllData& allData, TSectionViewports* viewports);
    TStaticDrawables(const TStaticDrawables&) = delete;
    TStaticDrawables& operator=(const TStaticDrawables&) = delete;

    // Creates the missing drawables, marks the others for redrawing, positions what was created (or
    // everything with fullLayout), sizes the paint areas and applies the unit resolution. keepPlots
    // leaves the legend, the sonic-velocity plot and the headings as they are (animation steps).
    void ArrangeStaticDrawables(bool repaint, bool keepPlots, bool fullLayout);
    // Deletes every drawable of the manager (the user's annotations too) and forgets the static ones.
    void DiscardStaticDrawables();
    // Every drawable of the manager gets the resolution of the project's unit system.
    void ApplyUnitResolution();
    // The zoom command after its dialog: an absolute percentage, or with fit a relative zoom that fits
    // the map into the page's viewport. horizontalPage: the horizontal page is the active one.
    void ZoomSections(int percent, bool fit, bool horizontalPage);
    // After the options changed: the result drawables redraw, the description follows the units.
    void RefreshAfterOptions();
    // Grids on or off on both pages, repainting their rectangles.
    void ToggleGrid();

    // The section description: distance, unit, side of the face, model.
    QString SectionDescription() const;
    TPaintAreaSizes PaintAreas() const { return Areas; }

    TDrawableTextBox* VerticalTitle = nullptr;
    TDrawableTextBox* HorizontalTitle = nullptr;
    TDrawableTextBox* ProjectLabel = nullptr;
    TDrawableTextBox* SectionLabel = nullptr;
    TDrawableTextBox* SonicVelocityCaption = nullptr;
    TDrawableTextRect* Legend = nullptr; // TStaticRoofLegend or TStaticFloorLegend
    TStaticSonicVelocity* SonicVelocityPlot = nullptr;
    TStaticLoad* LoadPlot = nullptr; // floor model only
    TStaticHeadings* Headings = nullptr;
    TDrawableUserFrame* Map = nullptr; // TStaticRoofMap or TStaticFloorMap
    TDrawableGrid* VerticalGrid = nullptr;
    TDrawableGrid* HorizontalGrid = nullptr;

private:
    // What one arrangement created: those are positioned even without a full layout.
    struct TCreated {
        bool Titles = false, ProjectLabel = false, SectionLabel = false, Legend = false, Plot = false,
             Load = false, Headings = false, Map = false;
    };
    // The legend's row under the title: its top and the first pixel row below it.
    struct TLegendRow {
        int Top = 0, Below = 0;
    };
    struct TPlacement;

    // The three steps of an arrangement: create (or mark for redrawing), lay out, size the pages.
    TCreated CreateStaticDrawables(bool repaint, bool keepPlots);
    std::vector<TDynamicDrawable*> LayOut(const TCreated& created, bool fullLayout);
    void SizePaintAreas();

    void CreateTexts(TCreated& created, const TSectionSizes& sizes, bool repaint);
    void CreateLegend(TCreated& created, bool repaint, bool keepPlots);
    void CreateSonicVelocity(TCreated& created, const TSectionSizes& sizes, bool repaint, bool keepPlots);
    void CreateLoad(TCreated& created, bool repaint);
    void CreateHeadings(TCreated& created, bool repaint, bool keepPlots);
    void CreateMap(TCreated& created, bool repaint);
    TLegendRow LegendRow() const;
    void LayOutMapColumn(TPlacement& p, const TLegendRow& row);
    void PlaceMap(const TLegendRow& row);
    void LayOutTitleRow(TPlacement& p);
    void LayOutSonicVelocity(TPlacement& p);

    bool IsFloor() const;
    void ForgetStaticDrawables();
    template <class T>
    T* AddStatic(std::unique_ptr<T> d, bool movable, bool resizable, int views, int zOrder,
                 int propertyPages);
    TDrawableTextBox* CreateTextBox(int nameText, const QString& text, int fontSize, bool solid, int views,
                                    float width, float height);
    TDrawableGrid* CreateGrid(int views, float labelOffsetY);
    void Prepare(TDynamicDrawable& d, int views, int zOrder, int propertyPages);
    void SyncGrids();
    void LabelGrids();
    void FitLegend();
    void Repaint(TDynamicDrawable* d, bool erase);
    void Refresh(TDrawableUserDefined* d, bool repaint);

    TDrawableManager& Manager;
    TAllData& AllData;
    TSectionViewports* Viewports;
    TPaintAreaSizes Areas;
};

} // namespace ostrel
