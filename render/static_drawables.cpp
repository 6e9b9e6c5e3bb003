#include "render/static_drawables.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_user_frame.h"
#include "render/static_floor_legend.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_roof_legend.h"
#include "render/static_sonic_velocity.h"

#include <cstdlib>
#include <vector>

namespace ostrel {

TStaticDrawables::TStaticDrawables(TDrawableManager& manager, TAllData& allData, TSectionViewports* viewports)
    : Manager(manager), AllData(allData), Viewports(viewports) {}

bool TStaticDrawables::IsFloor() const {
    return AllData.CalculationSetData->ModelOption == 1;
}

QString TStaticDrawables::SectionDescription() const {
    // The heading names the roof model's variant, so that a printed section tells medium from large.
    const int model = AllData.CalculationSetData->ModelOption;
    return SectionDistanceText(AllData) + QStringLiteral("\r\n") +
           GetStringTableText(model == 1   ? 308
                              : model == 3 ? 6311
                                           : 6310);
}

void TStaticDrawables::Repaint(TDynamicDrawable* d, bool erase) {
    // The rectangle, not the drawable alone, so that whatever lies over it is drawn again on top.
    if (d) Manager.PaintRect(d->GetClipRect(), erase);
}

void TStaticDrawables::Refresh(TDrawableUserDefined* d, bool repaint) {
    d->Invalidate();
    if (repaint) Repaint(d, false);
}

void TStaticDrawables::SyncGrids() {
    // A grid follows its map whenever it draws, but clips itself before that with the geometry it had:
    // give it the map's world box so that its first paint in either view is not cut short.
    if (!Map) return;
    TWorldGeometry g;
    Map->GetWorld(g);
    for (TDrawableGrid* grid : {VerticalGrid, HorizontalGrid})
        if (grid) grid->SetWorld(g);
}

void TStaticDrawables::ArrangeStaticDrawables(bool repaint, bool keepPlots, bool fullLayout) {
    const TCreated created = CreateStaticDrawables(repaint, keepPlots);
    const std::vector<TDynamicDrawable*> positioned = LayOut(created, fullLayout);
    SyncGrids();
    if (repaint) {
        for (TDynamicDrawable* d : positioned)
            Repaint(d, false);
        if (created.Map || fullLayout) Repaint(Map, true);
    }
    SizePaintAreas();
    ApplyUnitResolution();
}

void TStaticDrawables::SizePaintAreas() {
    // A drawing with nothing visible in a view leaves the viewports' sizes. Each page is sized to its
    // own drawing, so the plan is as long as the panel it shows.
    const int view = Manager.GetView();
    auto boundsIn = [this](int v) {
        Manager.SetView(v);
        bool any = false;
        for (const TDynamicDrawable* d : Manager.GetDrawables())
            any = any || d->IsVisible();
        return any ? Manager.GetTotalBounds() : gfx::TRect{};
    };
    const gfx::TRect vertical = boundsIn(vwVertical);
    const gfx::TRect horizontal = boundsIn(vwHorizontal);
    Manager.SetView(view);
    Areas = PaintAreaSizes(vertical, horizontal, Viewports ? Viewports->VerticalViewport() : gfx::TSize{},
                           Viewports ? Viewports->HorizontalViewport() : gfx::TSize{});
    if (Viewports) {
        Viewports->SetVerticalArea(Areas.Vertical);
        Viewports->SetHorizontalArea(Areas.Horizontal);
    }
}

void TStaticDrawables::ForgetStaticDrawables() {
    VerticalTitle = HorizontalTitle = ProjectLabel = SectionLabel = SonicVelocityCaption = nullptr;
    Legend = nullptr;
    SonicVelocityPlot = nullptr;
    LoadPlot = nullptr;
    Headings = nullptr;
    Map = nullptr;
    VerticalGrid = HorizontalGrid = nullptr;
}

void TStaticDrawables::DiscardStaticDrawables() {
    Manager.DeleteDrawables(false, false);
    ForgetStaticDrawables();
}

void TStaticDrawables::ApplyUnitResolution() {
    const float r = UnitResolution(AllData.OptionsData->Units);
    for (TDynamicDrawable* d : Manager.GetDrawables())
        d->SetResolution(r, r);
    LabelGrids();
}

void TStaticDrawables::LabelGrids() {
    // Round steps in the shown unit; the grid takes the smallest whose labels keep apart.
    const bool imperial = IsImperialUnits(AllData.OptionsData->Units);
    const std::vector<float> steps = imperial ? std::vector<float>{25, 50, 100, 250, 500, 1000, 2500}
                                              : std::vector<float>{5, 10, 20, 50, 100, 200, 500, 1000};
    const int unit = imperial ? 1 : 0;
    const QString distance = GetStringTableText(6304 + unit);
    if (VerticalGrid) {
        VerticalGrid->SetTickSteps(steps);
        VerticalGrid->SetAxisTitles(distance, GetStringTableText((IsFloor() ? 6302 : 6300) + unit));
    }
    if (HorizontalGrid) {
        HorizontalGrid->SetTickSteps(steps);
        HorizontalGrid->SetAxisTitles(distance, GetStringTableText(6306 + unit));
    }
    // The caption follows a change of units; a text the user wrote stays.
    if (SonicVelocityCaption && SonicVelocityCaption->GetText() == GetStringTableText(6308 + 1 - unit))
        SonicVelocityCaption->SetText(GetStringTableText(6308 + unit));
}

void TStaticDrawables::ZoomSections(int percent, bool fit, bool horizontalPage) {
    if (!Map) return;
    int p = percent;
    if (fit) {
        const gfx::TSize viewport =
            Viewports ? (horizontalPage ? Viewports->HorizontalViewport() : Viewports->VerticalViewport())
                      : gfx::TSize{};
        const TPoint e = Map->GetDeviceExtent();
        p = FitZoomPercent(viewport, SonicVelocityCaption ? SonicVelocityCaption->GetDeviceExtent().X : 0,
                           {std::abs(e.X), std::abs(e.Y)});
    }
    // Fit zooms relative to each drawable's own zoom; a percentage replaces it.
    auto zoomed = [fit, p](float current) { return fit ? current * p / 100.0f : static_cast<float>(p); };

    if (horizontalPage) Manager.SetView(vwVertical);
    float mx = 100, my = 100;
    Map->GetScale(mx, my);
    const float mapX = zoomed(mx);
    // What lies over the map's columns (load plot, headings, title) takes the map's horizontal zoom, so
    // that it stays as wide as the map; the title keeps its height, which its lines of text need; the
    // sonic-velocity plot keeps its width.
    struct TZoomed {
        TDynamicDrawable* Drawable;
        bool Across, Down;
    };
    for (const TZoomed& z : {TZoomed{SonicVelocityPlot, false, true}, TZoomed{LoadPlot, true, true},
                             TZoomed{Headings, true, true}, TZoomed{VerticalTitle, true, false}}) {
        if (!z.Drawable) continue;
        float zx = 100, zy = 100;
        z.Drawable->GetScale(zx, zy);
        z.Drawable->SetScale(z.Across ? mapX : zx, z.Down ? zoomed(zy) : zy);
        if (auto* u = dynamic_cast<TDrawableUserDefined*>(z.Drawable)) u->Invalidate();
    }
    Map->SetScale(mapX, zoomed(my));
    Map->Invalidate();
    ArrangeStaticDrawables(false, false, true);

    Manager.SetView(vwHorizontal);
    if (HorizontalTitle) {
        float tx = 100, ty = 100;
        HorizontalTitle->GetScale(tx, ty);
        HorizontalTitle->SetScale(zoomed(tx), ty);
    }
    Map->GetScale(mx, my);
    Map->SetScale(mx, fit ? zoomed(my) : kPlanScalePercent * p / 100.0f);
    Map->Invalidate();
    if (!horizontalPage) Manager.SetView(vwVertical);

    ArrangeStaticDrawables(true, false, true);
    Manager.PaintAll(true);
}

void TStaticDrawables::FitLegend() {
    if (auto* roof = dynamic_cast<TStaticRoofLegend*>(Legend)) roof->FitToTexts();
    if (auto* floor = dynamic_cast<TStaticFloorLegend*>(Legend)) floor->FitToTexts();
}

void TStaticDrawables::RefreshAfterOptions() {
    for (TDrawableUserDefined* d :
         std::initializer_list<TDrawableUserDefined*>{Map, SonicVelocityPlot, LoadPlot, Legend, Headings})
        if (d) d->Invalidate();
    if (SectionLabel) SectionLabel->SetText(SectionDescription());
    ApplyUnitResolution();
    FitLegend(); // the unit note changed with the units
    Manager.PaintAll(true);
}

void TStaticDrawables::ToggleGrid() {
    if (!VerticalGrid || !HorizontalGrid) return;
    const bool visible = !VerticalGrid->GetVisible();
    for (TDrawableGrid* grid : {VerticalGrid, HorizontalGrid}) {
        grid->SetVisible(visible);
        Manager.PaintRect(grid->GetClipRect(), true);
    }
}

} // namespace ostrel
