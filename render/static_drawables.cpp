#include "render/static_drawables.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_text_box.h"
#include "drawables/frame_support.h"
#include "render/static_floor_legend.h"
#include "render/static_floor_map.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_roof_legend.h"
#include "render/static_roof_map.h"
#include "render/static_sonic_velocity.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ostrel {

namespace {

constexpr TColor kGridColour = 0x00A4A0A0;
// Metres between the plan's grid marks.
constexpr float kPlanGridSpacing = 50;
// Pixels above and below the legend in its row.
constexpr int kLegendMargin = 4;
// Property-dialog page masks.
constexpr int kTabText = 10;
constexpr int kTabFormat = 2;
constexpr int kTabMap = 8;

void SetWorldSize(TDynamicDrawable& d, float width, float height) {
    TWorldGeometry g;
    d.GetWorld(g);
    g.XD = width;
    g.YD = height;
    g.ZD = height;
    d.SetWorld(g);
}

// Computed drawables are placed at once; the fixed ones can neither be moved nor resized.
void Place(TDynamicDrawable& d, bool movable, bool resizable) {
    d.SetPlaced(true);
    d.SetMovable(movable);
    d.SetResizable(resizable);
}

} // namespace

TStaticDrawables::TStaticDrawables(TDrawableManager& manager, TAllData& allData, TSectionViewports* viewports)
    : Manager(manager), AllData(allData), Viewports(viewports) {}

bool TStaticDrawables::IsFloor() const {
    return AllData.CalculationSetData->ModelOption == 1;
}

void TStaticDrawables::Prepare(TDynamicDrawable& d, int views, int zOrder, int propertyPages) {
    d.SetViews(views);
    d.SetZOrder(zOrder);
    d.SetPropertyPages(propertyPages);
    d.SetDeletable(false);
    const float r = UnitResolution(AllData.OptionsData->Units);
    d.SetResolution(r, r);
}

template <class T>
T* TStaticDrawables::AddStatic(std::unique_ptr<T> d, bool movable, bool resizable, int views, int zOrder,
                               int propertyPages) {
    Place(*d, movable, resizable);
    Prepare(*d, views, zOrder, propertyPages);
    return Manager.Add(std::move(d));
}

TDrawableTextBox* TStaticDrawables::CreateTextBox(int nameText, const QString& text, int fontSize, bool solid,
                                                  int views, float width, float height) {
    auto box = std::make_unique<TDrawableTextBox>(&Manager, nullptr, GetStringTableText(nameText));
    box->SetText(text);
    box->SetShowsPlaceholder(false);
    box->SetFontSize(fontSize);
    box->SetStyle(solid ? gfx::TPenStyle::Solid : gfx::TPenStyle::Clear);
    box->SetBackStyle(solid ? gfx::TBrushStyle::Solid : gfx::TBrushStyle::Clear);
    SetWorldSize(*box, width, height);
    return AddStatic(std::move(box), true, true, views, 0, kTabText);
}

TDrawableGrid* TStaticDrawables::CreateGrid(int views, float labelOffsetY) {
    auto grid = std::make_unique<TDrawableGrid>(&Manager, Map, GetStringTableText(323));
    grid->SetSpacing(10);
    grid->SetOffset(5, labelOffsetY);
    grid->SetColour(kGridColour);
    grid->SetPlaced(true);
    Prepare(*grid, views, 1, kTabFormat);
    return Manager.Add(std::move(grid));
}

QString TStaticDrawables::SectionDescription() const {
    return SectionDistanceText(AllData) + QStringLiteral("\r\n") +
           GetStringTableText(AllData.CalculationSetData->ModelOption == 1 ? 308 : 309);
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

// ---- creation ----

TStaticDrawables::TCreated TStaticDrawables::CreateStaticDrawables(bool repaint, bool keepPlots) {
    // In this order, which gives the stacking of equal values; existing result drawables are marked
    // for redrawing.
    const TSectionSizes sizes = SectionSizes(AllData);
    TCreated created;
    CreateTexts(created, sizes, repaint);
    CreateLegend(created, repaint, keepPlots);
    CreateSonicVelocity(created, sizes, repaint, keepPlots);
    CreateLoad(created, repaint);
    CreateHeadings(created, repaint, keepPlots);
    CreateMap(created, repaint);
    return created;
}

void TStaticDrawables::CreateTexts(TCreated& created, const TSectionSizes& sizes, bool repaint) {
    const TProjectData& project = *AllData.ProjectData;
    const QChar lineFeed(10);
    if (!VerticalTitle) {
        VerticalTitle = CreateTextBox(300, GetStringTableText(301) + lineFeed + project.ProjectName, 14, true,
                                      vwVertical, sizes.TitleWidth, sizes.TitleHeight);
        created.Titles = true;
    }
    if (!HorizontalTitle) {
        HorizontalTitle = CreateTextBox(300, GetStringTableText(302) + lineFeed + project.ProjectName, 14,
                                        true, vwHorizontal, sizes.TitleWidth, sizes.TitleHeight);
        created.Titles = true;
    }
    if (!ProjectLabel) {
        ProjectLabel = CreateTextBox(
            303,
            project.MineName + QStringLiteral(", ") + AllData.LongwallData->PanelName +
                QStringLiteral("\r\n") + GetStringTableText(304) + QLatin1Char(' ') + project.BoreName,
            12, false, vwVertical, sizes.ProjectLabelWidth, sizes.ProjectLabelHeight);
        created.ProjectLabel = true;
    }
    if (!SectionLabel) {
        SectionLabel = CreateTextBox(305, SectionDescription(), 12, false, vwVertical,
                                     sizes.SectionLabelWidth, sizes.SectionLabelHeight);
        created.SectionLabel = true;
    } else {
        SectionLabel->SetText(SectionDescription());
        if (repaint) Repaint(SectionLabel, true);
    }
}

void TStaticDrawables::CreateLegend(TCreated& created, bool repaint, bool keepPlots) {
    if (!Legend) {
        std::unique_ptr<TDrawableTextRect> legend;
        if (IsFloor())
            legend =
                std::make_unique<TStaticFloorLegend>(&AllData, &Manager, nullptr, GetStringTableText(310));
        else
            legend =
                std::make_unique<TStaticRoofLegend>(&AllData, &Manager, nullptr, GetStringTableText(311));
        legend->SetFontSize(10);
        Legend = AddStatic(std::move(legend), true, false, vwVertical, 100, kTabText);
        FitLegend();
        created.Legend = true;
    } else if (!keepPlots) {
        Legend->Invalidate();
        FitLegend();
        if (repaint) Repaint(Legend, false);
    }
}

void TStaticDrawables::CreateSonicVelocity(TCreated& created, const TSectionSizes& sizes, bool repaint,
                                           bool keepPlots) {
    if (!SonicVelocityPlot) {
        SonicVelocityPlot = AddStatic(
            std::make_unique<TStaticSonicVelocity>(&AllData, &Manager, nullptr, GetStringTableText(312)),
            true, false, vwVertical, 1, kTabFormat);
        created.Plot = true;
    } else if (!keepPlots) {
        Refresh(SonicVelocityPlot, repaint);
    }
    if (!SonicVelocityCaption)
        SonicVelocityCaption = CreateTextBox(327, GetStringTableText(312), 8, false, vwVertical,
                                             sizes.CaptionWidth, sizes.CaptionHeight);
}

void TStaticDrawables::CreateLoad(TCreated& created, bool repaint) {
    if (IsFloor() && !LoadPlot) {
        auto load = std::make_unique<TStaticLoad>(&AllData, &Manager, nullptr, GetStringTableText(313));
        load->SetBackColour(clBtnFace);
        LoadPlot = AddStatic(std::move(load), true, false, vwVertical, 1, kTabFormat);
        created.Load = true;
    } else if (LoadPlot) {
        Refresh(LoadPlot, repaint);
    }
}

void TStaticDrawables::CreateHeadings(TCreated& created, bool repaint, bool keepPlots) {
    if (!Headings) {
        Headings =
            AddStatic(std::make_unique<TStaticHeadings>(&AllData, &Manager, nullptr, GetStringTableText(321)),
                      false, false, vwVertical, 1, kTabFormat);
        created.Headings = true;
    } else if (!keepPlots) {
        // The headings follow the project and the scale alone, which an animation step leaves as
        // they are.
        Refresh(Headings, repaint);
    }
}

void TStaticDrawables::CreateMap(TCreated& created, bool repaint) {
    if (Map) {
        Refresh(Map, repaint);
        return;
    }
    std::unique_ptr<TDrawableUserFrame> map;
    if (IsFloor())
        map = std::make_unique<TStaticFloorMap>(&AllData, &Manager, nullptr, GetStringTableText(314));
    else
        map = std::make_unique<TStaticRoofMap>(&AllData, &Manager, nullptr, GetStringTableText(315));
    Map = AddStatic(std::move(map), false, false, vwHorizontal | vwVertical, -1, kTabMap);
    created.Map = true;
    const float labelOffset = IsFloor() ? AllData.WorkingSeamData->SeamThickness
                                        : -static_cast<float>(AllData.CalculationSetData->Resolution);
    VerticalGrid = CreateGrid(vwVertical, labelOffset);
    // The plan's rows read metres behind the face, every 50 m (the plan is drawn at a fifth).
    HorizontalGrid = CreateGrid(vwHorizontal, -kPlanFaceY);
    HorizontalGrid->SetSpacing(kPlanGridSpacing);
}

// ---- layout ----

namespace {

TPoint O(const TDrawable* d) {
    return d->GetDeviceOrigin();
}
TPoint E(const TDrawable* d) {
    return d->GetDeviceExtent();
}

} // namespace

// Positions the drawables due (those just created, or all of them) and keeps them in that order.
struct TStaticDrawables::TPlacement {
    const TCreated& Created;
    bool Full;
    std::vector<TDynamicDrawable*> Positioned;

    bool Due(bool created) const { return created || Full; }
    void At(TDynamicDrawable* d, int x, int y) {
        d->SetDeviceOrigin(x, y);
        Positioned.push_back(d);
    }
};

std::vector<TDynamicDrawable*> TStaticDrawables::LayOut(const TCreated& created, bool fullLayout) {
    TPlacement p{created, fullLayout, {}};
    // Titles beside the sonic-velocity plot, at the top.
    if (p.Due(created.Titles)) {
        p.At(VerticalTitle, E(SonicVelocityPlot).X, 0);
        p.At(HorizontalTitle, E(SonicVelocityPlot).X, 0);
    }
    const TLegendRow row = LegendRow();
    LayOutMapColumn(p, row);
    LayOutTitleRow(p);
    // The legend in its row, centred over the map (at the map's left edge when it is the wider).
    if (p.Due(created.Legend)) p.At(Legend, O(Map).X + std::max(0, (E(Map).X - E(Legend).X) / 2), row.Top);
    LayOutSonicVelocity(p);
    return std::move(p.Positioned);
}

TStaticDrawables::TLegendRow TStaticDrawables::LegendRow() const {
    // The legend has a row of its own between the title and the rest, so that it covers no result at
    // any zoom; the row is there whether or not the user has moved the legend away.
    // Taken from the world boxes, so that an arrangement on the horizontal page gives the same.
    float rx = 1, ry = 1;
    Map->GetResolution(rx, ry);
    TWorldGeometry verticalTitle, legend;
    VerticalTitle->GetWorld(verticalTitle);
    Legend->GetWorld(legend);
    const int top = RoundHalfAway((verticalTitle.Z0 + verticalTitle.ZD) * ry) + kLegendMargin;
    return {top, top + std::abs(RoundHalfAway(legend.ZD * ry)) + kLegendMargin};
}

void TStaticDrawables::LayOutMapColumn(TPlacement& p, const TLegendRow& row) {
    // Floor: the load plot under the legend row, the seam with its headings under the load plot.
    if (LoadPlot && p.Due(p.Created.Load)) p.At(LoadPlot, O(VerticalTitle).X, row.Below);
    if (LoadPlot && p.Due(p.Created.Headings)) p.At(Headings, O(LoadPlot).X, O(LoadPlot).Y + E(LoadPlot).Y);
    if (p.Due(p.Created.Map)) PlaceMap(row);
    // Roofs: the seam with its headings directly below the map.
    if (!LoadPlot && p.Due(p.Created.Headings)) p.At(Headings, O(Map).X, O(Map).Y + E(Map).Y);
}

void TStaticDrawables::PlaceMap(const TLegendRow& row) {
    // Below what lies above it on the vertical page and below the title in plan, on whole pixels, so
    // that places measured from it are exact; what the user put on it moves with it.
    float rx = 1, ry = 1;
    Map->GetResolution(rx, ry);
    TWorldGeometry verticalTitle, title, headings, map;
    VerticalTitle->GetWorld(verticalTitle);
    HorizontalTitle->GetWorld(title);
    Headings->GetWorld(headings);
    Map->GetWorld(map);
    auto onPixel = [](float v, float r) { return RoundHalfAway(v * r) / r; };
    map.X0 = onPixel(verticalTitle.X0, rx);
    map.Y0 = onPixel(title.Y0 + title.YD, ry);
    map.Z0 = LoadPlot ? onPixel(headings.Z0 + headings.ZD, ry) : static_cast<float>(row.Below) / ry;
    MoveFrameWorld(*Map, map);
}

void TStaticDrawables::LayOutTitleRow(TPlacement& p) {
    // Project identification right-aligned, section description left-aligned in the title row.
    if (p.Due(p.Created.ProjectLabel))
        p.At(ProjectLabel, O(VerticalTitle).X + E(VerticalTitle).X - E(ProjectLabel).X,
             O(VerticalTitle).Y + (E(VerticalTitle).Y - E(ProjectLabel).Y) / 2);
    if (p.Due(p.Created.SectionLabel))
        p.At(SectionLabel, O(VerticalTitle).X,
             O(VerticalTitle).Y + (E(VerticalTitle).Y - E(SectionLabel).Y) / 2);
}

void TStaticDrawables::LayOutSonicVelocity(TPlacement& p) {
    // Down the left edge beside the map, its caption below it; its scale stands above the map's top
    // edge, in the legend row's margin beside the map.
    if (!p.Due(p.Created.Plot)) return;
    float zx = 100, zy = 100;
    SonicVelocityPlot->GetScale(zx, zy);
    const int profile = RoundHalfAway(
        static_cast<float>(AllData.CalculationSetData->Resolution * kMetricResolution * zy / 100));
    SonicVelocityPlot->SetDeviceExtent(E(SonicVelocityPlot).X, profile + TStaticSonicVelocity::kScaleHeight);
    p.At(SonicVelocityPlot, 0, O(Map).Y - TStaticSonicVelocity::kScaleHeight);
    p.At(SonicVelocityCaption, 0, O(SonicVelocityPlot).Y + E(SonicVelocityPlot).Y);
}

// ---- size ----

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
