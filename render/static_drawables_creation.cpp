// Creation of the static drawables, in the order that gives their stacking, with their names,
// contents and settings.

#include "render/static_drawables.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "drawables/drawable_grid.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_text_box.h"
#include "render/static_floor_legend.h"
#include "render/static_floor_map.h"
#include "render/static_headings.h"
#include "render/static_load.h"
#include "render/static_roof_legend.h"
#include "render/static_roof_map.h"
#include "render/static_sonic_velocity.h"

#include <memory>

namespace ostrel {

namespace {

constexpr TColor kGridColour = 0x00A4A0A0;
// Metres between the plan's grid marks.
constexpr float kPlanGridSpacing = 50;
// Metres from the map's left edge to the panel's edge: the heading and 50 m beyond it.
constexpr float kPanelEdgeX = 55;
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
    // The columns count from the panel's edge, where the result cells do.
    grid->SetColumnZero(kPanelEdgeX);
    grid->SetColour(kGridColour);
    grid->SetPlaced(true);
    Prepare(*grid, views, 1, kTabFormat);
    return Manager.Add(std::move(grid));
}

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
        // Its title with the unit of the scale.
        SonicVelocityCaption =
            CreateTextBox(327, GetStringTableText(IsImperialUnits(AllData.OptionsData->Units) ? 6309 : 6308),
                          8, false, vwVertical, sizes.CaptionWidth, sizes.CaptionHeight);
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
    // Rows read the height above the working seam's roof (the roof map's bottom edge) or the depth below
    // its floor (the floor map's top edge).
    const float labelOffset = IsFloor() ? 0.0f : static_cast<float>(AllData.CalculationSetData->Resolution);
    VerticalGrid = CreateGrid(vwVertical, labelOffset);
    VerticalGrid->SetRowsUpward(!IsFloor());
    // The plan's rows read metres behind the face, every 50 m (the plan is drawn at a fifth).
    HorizontalGrid = CreateGrid(vwHorizontal, -kPlanFaceY);
    HorizontalGrid->SetSpacing(kPlanGridSpacing);
}

} // namespace ostrel
