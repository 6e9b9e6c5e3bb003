// The section scene: the page that the project window and `ostrel render` assemble, with the user's
// annotations stored through it.

#include "section_fixture.h"

#include "drawables/drawable_rectangle.h"
#include "drawables/drawable_user_frame.h"
#include "render/section_scene.h"

#include <QTemporaryDir>

namespace ostrel {

namespace {

// The rectangles of the scene's annotations with their places relative to the map, vertical view.
std::vector<TWorldGeometry> Annotations(TSectionScene& scene) {
    std::vector<TWorldGeometry> out;
    for (const TDynamicDrawable* d : scene.Manager().GetDrawables()) {
        if (!IsAnnotation(*d, scene.Statics())) continue;
        TWorldGeometry g;
        d->GetRelativeWorld(g);
        out.push_back(g);
    }
    return out;
}

TEST(SectionScene, AnnotationsSavedFromOneSceneComeBackInTheNext) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    TCreateOptions options;
    options.Demo = true;
    CreateDatabase(file, options);
    const std::unique_ptr<TProjectSession> session =
        OpenProjectSession(file, DemoProjectName(), schema::TOpenIntent::ReadWrite);
    TAllData& data = *session->AllData;
    TFixedViewports viewports;
    auto open = [&](TSectionScene& scene) {
        scene.Manager().SetView(vwVertical);
        scene.Arrange(false, false, false);
        scene.LoadAnnotations();
    };

    TWorldGeometry saved;
    {
        TSectionScene scene(data, &viewports, &session->ChildData->Connection);
        open(scene);
        const std::size_t before = Annotations(scene).size();
        auto box =
            std::make_unique<TDrawableRectangle>(&scene.Manager(), scene.Statics().Map, QStringLiteral("R"));
        box->SetPlaced(true);
        const float r = UnitResolution(data.OptionsData->Units);
        box->SetResolution(r, r);
        const TPoint map = scene.Statics().Map->GetDeviceOrigin();
        box->SetDeviceOrigin(map.X + 40, map.Y + 80);
        box->SetDeviceExtent(24, 12);
        scene.Manager().Add(std::move(box))->GetRelativeWorld(saved);
        ASSERT_EQ(Annotations(scene).size(), before + 1);
        scene.SaveAnnotations();
    }
    TSectionScene next(data, &viewports, &session->ChildData->Connection);
    open(next);
    const std::vector<TWorldGeometry> loaded = Annotations(next);
    ASSERT_FALSE(loaded.empty());
    EXPECT_TRUE(next.HasAnnotations());
    // Stored in stacking order: the new one is on top.
    EXPECT_FLOAT_EQ(loaded.back().X0, saved.X0);
    EXPECT_FLOAT_EQ(loaded.back().Z0, saved.Z0);
    EXPECT_FLOAT_EQ(loaded.back().XD, saved.XD);
    EXPECT_FLOAT_EQ(loaded.back().ZD, saved.ZD);

    // A scene without a connection arranges the same page and stores nothing.
    TSectionScene headless(data, &viewports, nullptr);
    open(headless);
    EXPECT_FALSE(headless.HasAnnotations());
    EXPECT_EQ(headless.Statics().Map->GetDeviceOrigin(), next.Statics().Map->GetDeviceOrigin());
}

} // namespace

namespace {

// The page's erase leaves out what the result pictures paint over whole, so nothing of what the page
// held before may show: painted over two different leftovers the pages are the same, when the
// pictures are drawn anew, when they are kept, in a shifted window, and when a kept picture is smaller
// than its drawable has become.
TEST(PageErase, NothingOfTheOldPageShowsThrough) {
    test::TSection s(test::EModel::Floor);
    const gfx::TSize size = s.Statics->PaintAreas().Vertical;
    auto paint = [&](QRgb leftover, TPoint origin) {
        QImage page(size.cx, size.cy, QImage::Format_RGB32);
        page.fill(leftover);
        gfx::TCanvas canvas(&page);
        canvas.SetWindowOrigin(origin.X, origin.Y);
        s.Manager.SetCanvas(&canvas);
        s.Manager.PaintAll(true);
        canvas.Flush();
        s.Manager.SetCanvas(nullptr);
        return page;
    };
    auto compare = [&](const char* what, TPoint origin = {}) {
        const QImage first = paint(0xFF00FF, origin);
        EXPECT_TRUE(paint(0x00FF00, origin) == first) << what;
    };
    s.Statics->RefreshAfterOptions();
    compare("drawn anew");
    compare("kept");
    compare("shifted", {13, -9});
    TDrawable* map = s.Statics->Map;
    const TPoint e = map->GetDeviceExtent();
    map->SetDeviceExtent(e.X + 40, e.Y + 30);
    paint(0, {}); // the children follow the new size
    const gfx::TBitmap& picture = static_cast<TDrawableUserDefined*>(map)->GetPicture();
    ASSERT_EQ(picture.Width(), e.X); // kept, at the size it was drawn at
    compare("grown");
}

} // namespace

} // namespace ostrel
