// The user's drawables on a section map keep their world place relative to the map through zooms and
// re-layouts, in both views and both unit systems.

#include "section_fixture.h"

#include "drawables/drawable_line.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_user_frame.h"
#include "render/view_geometry.h"

#include <cmath>

namespace ostrel {

using namespace test;

namespace {

template <class T> T* AddOnMap(TSection& s, const char* name) {
    auto d = std::make_unique<T>(&s.Manager, s.Statics->Map, QString::fromLatin1(name));
    d->SetPlaced(true);
    d->SetViews(vwAll);
    d->SetDeletable(true);
    const float r = UnitResolution(s.Options().Units);
    d->SetResolution(r, r);
    return s.Manager.Add(std::move(d));
}

// Relative place of a drawable in one view: the two axes that the view shows.
struct TPlace {
    float X, Y;
};
TPlace RelativePlace(TSection& s, TDynamicDrawable* d, int view) {
    const int previous = s.Manager.GetView();
    s.Manager.SetView(view);
    TWorldGeometry g;
    d->GetRelativeWorld(g);
    s.Manager.SetView(previous);
    return view == vwVertical ? TPlace{g.X0, g.Z0} : TPlace{g.X0, g.Y0};
}

// The map's zoom in a view, percent per axis.
TPlace MapZoom(TSection& s, int view) {
    const int previous = s.Manager.GetView();
    s.Manager.SetView(view);
    TPlace z{};
    s.Statics->Map->GetScale(z.X, z.Y);
    s.Manager.SetView(previous);
    return z;
}

TEST(AnnotationPlaces, HoleAndTextBoxKeepTheirWorldPlaceThroughZoomsAndLayouts) {
    struct TCase {
        EModel Model;
        int Units;
    };
    for (const TCase c : {TCase{EModel::RoofMedium, 1}, TCase{EModel::Floor, 1}, TCase{EModel::RoofMedium, 2},
                          TCase{EModel::Floor, 2}}) {
        SCOPED_TRACE(testing::Message() << "model " << static_cast<int>(c.Model) << ", units " << c.Units);
        TSection s(c.Model);
        if (c.Units == 2) {
            s.Options().Units = 2;
            s.Statics->RefreshAfterOptions();
        }
        auto* hole = AddOnMap<TDrawableLine>(s, "hole");
        auto* box = AddOnMap<TDrawableTextBox>(s, "box");
        // On whole pixels of both pages, 10 m into the panel (40 pixels past the panel edge).
        for (int view : {vwVertical, vwHorizontal}) {
            s.Manager.SetView(view);
            const TPoint o = s.Statics->Map->GetDeviceOrigin();
            hole->SetDeviceOrigin(o.X + 260, o.Y + 200);
            hole->SetDeviceExtent(0, 40);
            box->SetDeviceOrigin(o.X + 400, o.Y + 120);
            box->SetDeviceExtent(100, 30);
        }
        s.Manager.SetView(vwVertical);
        std::vector<std::pair<TDynamicDrawable*, int>> items;
        std::vector<TPlace> start;
        for (TDynamicDrawable* d :
             {static_cast<TDynamicDrawable*>(hole), static_cast<TDynamicDrawable*>(box)})
            for (int view : {vwVertical, vwHorizontal}) {
                items.emplace_back(d, view);
                start.push_back(RelativePlace(s, d, view));
            }
        const float r = UnitResolution(c.Units);
        auto expectInPlace = [&](const char* step, float tolerancePixels) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto [d, view] = items[i];
                const TPlace now = RelativePlace(s, d, view);
                const TPlace zoom = MapZoom(s, view);
                // One pixel at the current zoom, in relative units.
                const float px = 100 / (r * zoom.X), py = 100 / (r * zoom.Y);
                EXPECT_NEAR(now.X, start[i].X, tolerancePixels * px)
                    << step << ", " << d->GetName().toStdString() << ", view " << view;
                EXPECT_NEAR(now.Y, start[i].Y, tolerancePixels * py)
                    << step << ", " << d->GetName().toStdString() << ", view " << view;
            }
        };
        for (int round = 0; round < 5; ++round) {
            s.Statics->ZoomSections(50, false, false);
            expectInPlace("50 %", 1);
            s.Statics->ZoomSections(150, false, true);
            expectInPlace("150 % on the horizontal page", 1);
            s.Manager.SetView(vwVertical);
            s.Statics->ZoomSections(100, false, false);
            expectInPlace("100 %", 1);
            s.Statics->ArrangeStaticDrawables(false, false, true);
            expectInPlace("full layout", 1);
        }
        // Back at 100 % after many steps: no error has piled up.
        expectInPlace("after five rounds", 0.01f);
    }
}

TEST(AnnotationPlaces, APointOnAWholePixelAt100PercentHasAnExactPlace) {
    for (const EModel model : {EModel::RoofMedium, EModel::Floor}) {
        TSection s(model);
        auto* hole = AddOnMap<TDrawableLine>(s, "hole");
        const TPoint o = s.Statics->Map->GetDeviceOrigin();
        // 10 m past the panel edge, 50 m below the map's top edge.
        hole->SetDeviceOrigin(o.X + (55 + 10) * 4, o.Y + 50 * 4);
        const double top = model == EModel::Floor
                               ? s.Data().WorkingSeamData->SeamDepth + s.Data().WorkingSeamData->SeamThickness
                               : s.Data().CalculatedFractureData->Items.front().z;
        TWorldGeometry g;
        hole->GetRelativeWorld(g);
        EXPECT_EQ(g.X0, 10.0f);
        EXPECT_EQ(g.Z0, static_cast<float>(top + 50));
    }
}

} // namespace

} // namespace ostrel
