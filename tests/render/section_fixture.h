#pragma once

// Sections computed from the demo project as the Goto command computes them, with their static
// drawables arranged on a manager, and hand-made snapshots for the geometry.

#include "app/project_session.h"
#include "common/rounding.h"
#include "data/seed.h"
#include "drawables/drawable_manager.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "platform/gfx/colour_conversion.h"
#include "render/section_picture.h"
#include "render/section_scene.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

namespace test {

enum class EModel { Floor = 1, RoofMedium = 2, RoofLarge = 3 };

// One demo database for the whole test program.
inline const QString& DemoDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
        TCreateOptions options;
        options.Demo = true;
        CreateDatabase(file, options);
        return file;
    }();
    return path;
}

// A computed section of the demo project on the vertical page, arranged as after Goto.
class TSection {
public:
    explicit TSection(EModel model, int distance = 100, TFixedViewports viewports = {})
        : Session(OpenProjectSession(DemoDatabase(), DemoProjectName())), Viewports(viewports),
          Scene(*Session->AllData, &Viewports, &Session->ChildData->Connection) {
        TAllData* data = Session->AllData.get();
        std::unique_ptr<TModel> m;
        if (model == EModel::Floor)
            m = std::make_unique<TFloorModel>(data, Session->Conversion.get());
        else if (model == EModel::RoofMedium)
            m = std::make_unique<TLongwallRoofModel>(data, Session->Conversion.get());
        else
            m = std::make_unique<TLargeWidthRoofModel>(data, Session->Conversion.get());
        EXPECT_EQ(m->CheckData(), 0);
        m->Initialise(distance);
        m->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(m.get())) floor->CalculateLoad();
        m->Calculate();
        Manager.SetView(vwVertical);
        Scene.Arrange(true, false, false);
        Model = std::move(m);
    }

    // The section at another distance, as a step of an animation computes it.
    void Step(int distance) {
        Model->Initialise(distance);
        if (auto* floor = dynamic_cast<TFloorModel*>(Model.get())) floor->CalculateLoad();
        Model->Calculate();
        Scene.Arrange(true, true, false);
    }

    TAllData& Data() { return *Session->AllData; }
    TOptionsData& Options() { return *Session->AllData->OptionsData; }

    // The picture of the current page, as the copy command makes it.
    const QImage& Paint() {
        const TPaintAreaSizes areas = Statics->PaintAreas();
        Picture =
            PaintSectionPicture(Manager, Manager.GetView() == vwVertical ? areas.Vertical : areas.Horizontal);
        return Picture;
    }
    // Marks the result drawables for redrawing and paints again.
    const QImage& Repaint() {
        Statics->RefreshAfterOptions();
        return Paint();
    }
    TColor At(int x, int y) const { return gfx::FromQRgb(Picture.pixel(x, y)); }
    TColor At(const TDrawable* d, int x, int y) const {
        const TPoint o = d->GetDeviceOrigin();
        return At(o.X + x, o.Y + y);
    }
    int CountInRow(const TDrawable* d, int y, int x0, int x1, TColor colour) const {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += At(d, x, y) == colour;
        return n;
    }

    QString StatusAt(int x, int y) {
        TCustomEventInfo info;
        Manager.OnMouseMove(0, x, y, info);
        return info.StatusText;
    }

    std::unique_ptr<TProjectSession> Session;
    TFixedViewports Viewports;
    TSectionScene Scene;
    TDrawableManager& Manager = Scene.Manager();
    TStaticDrawables* Statics = &Scene.Statics();
    QImage Picture;
    std::unique_ptr<TModel> Model;
};

// A snapshot filled by hand for the geometry: W, L, seam, model option and resolution.
struct THandProject {
    TAllData Data{nullptr};
    THandProject(int modelOption, float width = 200, int resolution = 100) {
        Data.LongwallData->LWWidth = width;
        Data.LongwallData->LWLength = 1000;
        Data.WorkingSeamData->SeamDepth = 300;
        Data.WorkingSeamData->SeamThickness = 3;
        Data.CalculationSetData->ModelOption = static_cast<std::uint8_t>(modelOption);
        Data.CalculationSetData->Resolution = resolution;
        Data.CalculationSetData->Distance = 120;
        Data.OptionsData->Units = 1;
    }
};

} // namespace test

} // namespace ostrel
