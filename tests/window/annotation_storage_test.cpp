#include "tests/window/window_fixture.h"

#include "common/number_format.h"
#include "drawables/drawable_text_box.h"
#include "render/static_drawables.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace test {
namespace {

struct TStored {
    QString Name;
    std::int32_t Type;
    TWorldGeometry Geometry;
    std::int32_t Views;
    TColor Colour, BackColour;
    int Style, BackStyle, Width;
    bool Movable;
    QString Text;
};

class AnnotationStorageTest : public TWindowTest {
protected:
    // Draws one annotation of every kind, then changes colours and styles of some.
    void DrawEveryKind() {
        Draw(dmLine, 20, 20, 120, 60);
        Draw(dmHole, 40, 10, 40, 140);
        TDynamicDrawable* box = Draw(dmBox, 150, 30, 220, 90);
        box->SetColour(0x000000FF);
        box->SetBackStyle(gfx::TBrushStyle::Cross);
        Draw(dmGasWell, 250, 20, 280, 120);
        auto* text = static_cast<TDrawableTextBox*>(Draw(dmTextBox, 60, 100, 200, 150));
        text->SetText(QStringLiteral("seam gas"));
        text->SetStyle(gfx::TPenStyle::Dash);
        text->SetName(QStringLiteral("note"));
    }
    std::vector<TStored> Snapshot(int view) {
        Form->Manager()->SetView(view);
        std::vector<TStored> out;
        for (TDynamicDrawable* d : Annotations()) {
            TStored s{d->GetName(),
                      d->GetTypeFlags(),
                      {},
                      d->GetViews(),
                      d->GetColour(),
                      d->GetBackColour(),
                      static_cast<int>(d->GetStyle()),
                      static_cast<int>(d->GetBackStyle()),
                      d->GetWidth(),
                      d->GetMovable(),
                      {}};
            d->GetRelativeWorld(s.Geometry);
            if (auto* t = dynamic_cast<TDrawableTextBox*>(d)) s.Text = t->GetText();
            out.push_back(s);
        }
        Form->Manager()->SetView(vwVertical);
        return out;
    }
    // Compares the places in one view: its two axes relative to the map (the other axis of a
    // drawable's world holds the other view's absolute place, which follows the zoom).
    static void ExpectSame(int view, const std::vector<TStored>& a, const std::vector<TStored>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i].Name.toStdString());
            EXPECT_EQ(a[i].Name, b[i].Name);
            EXPECT_EQ(a[i].Type, b[i].Type);
            EXPECT_EQ(a[i].Views, b[i].Views);
            EXPECT_EQ(a[i].Colour, b[i].Colour);
            EXPECT_EQ(a[i].BackColour, b[i].BackColour);
            EXPECT_EQ(a[i].Style, b[i].Style);
            EXPECT_EQ(a[i].BackStyle, b[i].BackStyle);
            EXPECT_EQ(a[i].Width, b[i].Width);
            EXPECT_EQ(a[i].Movable, b[i].Movable);
            EXPECT_EQ(a[i].Text, b[i].Text);
            const TWorldGeometry& g = a[i].Geometry;
            const TWorldGeometry& h = b[i].Geometry;
            const bool plan = view == vwHorizontal;
            for (auto [x, y] : {std::pair{g.X0, h.X0},
                                {plan ? g.Y0 : g.Z0, plan ? h.Y0 : h.Z0},
                                {g.XD, h.XD},
                                {plan ? g.YD : g.ZD, plan ? h.YD : h.ZD}})
                EXPECT_NEAR(x, y, 0.05);
        }
    }
    std::vector<double> StoredGeometry() {
        TConnection c;
        c.Open(File);
        TStatement st(
            c, QStringLiteral("SELECT [X0], [Z0], [XD], [ZD] FROM [DRAW_OBJECT] ORDER BY [Draw Object ID]"));
        std::vector<double> v;
        while (st.Step())
            for (int i = 0; i < 4; ++i)
                v.push_back(st.Column(i).toDouble());
        return v;
    }
    void Zoom(int percent) {
        ui::TScopedAnswerer answer({}, [percent](QDialog& d) {
            static_cast<TZoomForm&>(d).ZoomTrack->setValue(percent);
            return int(ui::mrOk);
        });
        Form->ZoomSections();
    }
};

TEST_F(AnnotationStorageTest, DrawingsComeBackAfterCloseAndReopenInBothViews) {
    Goto(100);
    DrawEveryKind();
    // Stored at every gesture: the rows exist before closing.
    EXPECT_EQ(StoredRows(), 5);
    EXPECT_EQ(StoredRows("DRAW_TEXTBOX"), 1);
    const std::vector<double> unzoomed = StoredGeometry();
    // A zoom changes no stored place: the rows hold metres relative to the map.
    Zoom(150);
    const std::vector<double> zoomed = StoredGeometry();
    ASSERT_EQ(zoomed.size(), unzoomed.size());
    for (std::size_t i = 0; i < zoomed.size(); ++i)
        EXPECT_NEAR(zoomed[i], unzoomed[i], 0.3) << i;
    // One more drawn at 150 %.
    Draw(dmRectangle, 30, 40, 90, 120);
    const auto vertical = Snapshot(vwVertical);
    const auto horizontal = Snapshot(vwHorizontal);
    Reopen();
    Goto(100);
    ExpectSame(vwVertical, Snapshot(vwVertical), vertical);
    ExpectSame(vwHorizontal, Snapshot(vwHorizontal), horizontal);
    EXPECT_EQ(StoredRows(), 6);
    EXPECT_EQ(StoredRows("DRAW_TEXTBOX"), 1);
    // Zoomed again, they sit where they were drawn: the same pixels from the map's corner.
    Zoom(150);
    const TPoint map = Form->Statics()->Map->GetDeviceOrigin();
    const TDynamicDrawable* last = Annotations().back();
    EXPECT_NEAR(last->GetDeviceOrigin().X - map.X, 30, 2);
    EXPECT_NEAR(last->GetDeviceOrigin().Y - map.Y, 40, 2);
    // Each child takes its parent's zoom in both views.
    for (int view : {vwVertical, vwHorizontal}) {
        Form->Manager()->SetView(view);
        float mx = 0, my = 0;
        Form->Statics()->Map->GetScale(mx, my);
        for (const TDynamicDrawable* d : Annotations()) {
            float sx = 0, sy = 0;
            d->GetScale(sx, sy);
            EXPECT_FLOAT_EQ(sx, mx) << view;
            EXPECT_FLOAT_EQ(sy, my) << view;
        }
    }
    Form->Manager()->SetView(vwVertical);
}

TEST_F(AnnotationStorageTest, ImperialUnitsStoreMetres) {
    Goto(100);
    DrawEveryKind();
    const std::vector<double> metric = StoredGeometry();
    const auto places = Snapshot(vwVertical);
    ASSERT_TRUE(Close());
    Sql(QStringLiteral("DELETE FROM DRAW_OBJECT; UPDATE OPTIONS SET [Units] = 2"));
    Open();
    Goto(100);
    DrawEveryKind();
    const std::vector<double> imperial = StoredGeometry();
    ASSERT_EQ(metric.size(), imperial.size());
    // Feet turned into metres are stored as the shortest decimals of their floats, for other tools.
    for (const double v : imperial)
        EXPECT_EQ(v, ShortestDecimal(static_cast<float>(v))) << v;
    for (std::size_t i = 0; i < metric.size(); ++i)
        EXPECT_NEAR(imperial[i], metric[i], 0.5) << i;
    // The drawing kept its imperial resolution.
    float rx = 0, ry = 0;
    Annotations().front()->GetResolution(rx, ry);
    EXPECT_FLOAT_EQ(rx, 1.2192148f);
    // Shown in metric units again, the drawing is where the metric one was.
    ASSERT_TRUE(Close());
    Sql(QStringLiteral("UPDATE OPTIONS SET [Units] = 1"));
    Open();
    Goto(100);
    const auto back = Snapshot(vwVertical);
    ASSERT_EQ(back.size(), places.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].Geometry.X0, places[i].Geometry.X0, 0.5) << i;
        EXPECT_NEAR(back[i].Geometry.Z0, places[i].Geometry.Z0, 0.5) << i;
    }
}

TEST_F(AnnotationStorageTest, AStoreThatFailsHalfWayLeavesThePreviousAnnotations) {
    Goto(100);
    DrawEveryKind();
    EXPECT_EQ(StoredRows(), 5);
    Draw(dmEllipse, 10, 10, 60, 60);
    TAnnotationStorage storage(Form->Data()->Connection, *Form->Manager(), *Form->Statics(),
                               *Form->Snapshot());
    storage.BeforeRow = [](int row) {
        if (row == 3) throw EDatabaseError(QStringLiteral("forced"));
    };
    EXPECT_THROW(storage.SaveDrawables(), EDatabaseError);
    EXPECT_EQ(StoredRows(), 6);
    // A database refusal half way (a row the file rejects) is the same.
    Sql(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON DRAW_OBJECT WHEN (SELECT count(*) FROM DRAW_OBJECT) "
        ">= 2 BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    storage.BeforeRow = {};
    EXPECT_THROW(storage.SaveDrawables(), EDatabaseError);
    EXPECT_EQ(StoredRows(), 6);
    EXPECT_EQ(StoredRows("DRAW_TEXTBOX"), 1);
    // Resolutions and views are as before.
    float rx = 0, ry = 0;
    Form->Statics()->Map->GetResolution(rx, ry);
    EXPECT_FLOAT_EQ(rx, 4.0f);
}

TEST_F(AnnotationStorageTest, StackingOrderAndLockPositionSurviveAReopening) {
    Goto(100);
    TDynamicDrawable* first = Draw(dmRectangle, 20, 20, 120, 80);
    Draw(dmEllipse, 40, 30, 140, 90);
    // The first goes on top and is locked.
    Form->Manager()->SetAllSelected(false, false, nullptr);
    first->SetSelected(true);
    Form->BringForward();
    first->SetMovable(false);
    Form->SaveDrawables();
    Reopen();
    Goto(100);
    const auto kept = Annotations();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->GetName(), QStringLiteral("Ellipse"));
    EXPECT_EQ(kept[1]->GetName(), QStringLiteral("Rectangle"));
    EXPECT_FALSE(kept[1]->GetMovable());
    EXPECT_TRUE(kept[0]->GetMovable());
}

TEST_F(AnnotationStorageTest, TitlesAreNeverStoredAndNoRowsMeansNone) {
    Goto(100);
    Form->SaveDrawables();
    EXPECT_EQ(StoredRows(), 0);
    Draw(dmTextBox, 30, 30, 160, 80);
    auto* box = dynamic_cast<TDrawableTextBox*>(Newest());
    ASSERT_NE(box, nullptr);
    box->SetText(QString());
    Form->SaveDrawables();
    EXPECT_EQ(StoredRows(), 1);
    {
        TConnection c;
        c.Open(File);
        TStatement st(c, QStringLiteral("SELECT [User Text] FROM [DRAW_TEXTBOX]"));
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.Column(0).toString(), QString());
    }
    ASSERT_TRUE(Close());
    Sql(QStringLiteral("UPDATE DRAW_OBJECT SET [Name] = NULL"));
    Open();
    Goto(100);
    ASSERT_EQ(Annotations().size(), 1u);
    auto* loaded = dynamic_cast<TDrawableTextBox*>(Annotations().front());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetText(), QString());
    EXPECT_EQ(loaded->GetName(), QString());
}

// A damaged file's places far beyond the section (UB in the pixel sums before): loaded and stored at
// the bound, said once for the window, in a window that stores and in one that only views.
TEST_F(AnnotationStorageTest, PlacesBeyondTheBoundAreMovedToItStoredAndSaidOnce) {
    const QString said = QStringLiteral("1 annotations lay beyond 1000000 m of the section and were moved to "
                                        "that bound.");
    for (const bool viewOnly : {true, false}) {
        SCOPED_TRACE(viewOnly);
        ASSERT_TRUE(Close());
        Sql(QStringLiteral("DELETE FROM DRAW_OBJECT; INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object "
                           "Type], X0, Y0, Z0, XD, YD, ZD, Views) VALUES (1, 32, 3.5e38, -3.5e38, 3.5e38, "
                           "-3.5e38, 3.5e38, -3.5e38, 3), (1, 16, 10, 10, 10, 20, 20, 20, 3);"));
        Host.StatusHistory.clear();
        Form = std::make_unique<TChildForm>(Host, File);
        Form->SetViewOnly(viewOnly);
        ASSERT_TRUE(Form->LoadProject(ProjectId()));
        Goto(100);
        Form->Manager()->SetView(vwHorizontal);
        Form->Manager()->SetView(vwVertical);
        Goto(200);
        ASSERT_EQ(Annotations().size(), 2u);
        for (int view : {vwVertical, vwHorizontal}) {
            Form->Manager()->SetView(view);
            const TRect r = Annotations().front()->GetDeviceRect();
            EXPECT_GT(r.Width(), 0);
            EXPECT_GT(r.Height(), 0);
        }
        Form->Manager()->SetView(vwVertical);
        EXPECT_EQ(std::count(Host.StatusHistory[0].begin(), Host.StatusHistory[0].end(), said), 1);
        const std::vector<double> stored = StoredGeometry();
        const std::vector<double> expected =
            viewOnly ? std::vector<double>{3.5e38, 3.5e38, -3.5e38, -3.5e38, 10, 10, 20, 20}
                     : std::vector<double>{1e6, 1e6, -1e6, -1e6, 10, 10, 20, 20};
        ASSERT_EQ(stored.size(), expected.size());
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_NEAR(stored[i], expected[i], std::abs(expected[i]) * 1e-6 + 0.05) << i;
    }
}

TEST_F(AnnotationStorageTest, AViewOnlyWindowStoresNothing) {
    Goto(100);
    Draw(dmLine, 20, 20, 120, 60);
    ASSERT_TRUE(Close());
    Form = std::make_unique<TChildForm>(Host, File);
    Form->SetViewOnly(true);
    ASSERT_TRUE(Form->LoadProject(ProjectId()));
    Goto(100);
    ASSERT_EQ(Annotations().size(), 1u); // shown all the same
    Draw(dmBox, 150, 30, 220, 90);
    Form->DeleteSelected();
    ASSERT_TRUE(Close());
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(AnnotationStorageTest, DeletingAnAnnotationStoresAtOnceAndLeavesNoTextRowBehind) {
    Goto(100);
    Draw(dmTextBox, 30, 30, 160, 80);
    EXPECT_EQ(StoredRows("DRAW_TEXTBOX"), 1);
    Form->DeleteSelected();
    EXPECT_EQ(StoredRows(), 0);
    EXPECT_EQ(StoredRows("DRAW_TEXTBOX"), 0);
}

} // namespace
} // namespace test

} // namespace ostrel
