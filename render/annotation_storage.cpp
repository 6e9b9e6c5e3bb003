/*
 * Writes a project's annotations to database rows and builds drawables from those rows again.
 * Saving reads the geometry in two passes, X and Z with the vertical view showing and Y with the
 * plan showing, and only then replaces the project's rows inside one transaction. Loading creates
 * the drawables as children of the section map in the vertical view, hands them to the manager,
 * and visits them again in the plan to set the axes measured there. Both put the map at the metric
 * resolution meanwhile, and two scope guards restore resolutions and view on the way out,
 * exceptions included.
 */
#include "render/annotation_storage.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/schema.h"
#include "drawables/drawable_cylinder.h"
#include "drawables/drawable_ellipse.h"
#include "drawables/drawable_line.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_rectangle.h"
#include "drawables/drawable_text_box.h"
#include "drawables/drawable_user_frame.h"
#include "platform/db/connection.h"
#include "render/static_drawables.h"
#include "render/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// Puts drawables at the metric resolution and gives each its own back when it goes, so that an
// exception half way never leaves the drawing at the wrong scale.
class TMetricResolution {
public:
    // A null is passed over, so callers can hand in the section map without testing whether there
    // is one.
    void Set(TDrawable* d) {
        if (!d) return;
        float rx = 0, ry = 0;
        d->GetResolution(rx, ry);
        Saved.emplace_back(d, std::make_pair(rx, ry));
        d->SetResolution(kMetricResolution, kMetricResolution);
    }
    ~TMetricResolution() {
        // Undone last to first: a drawable set twice has the metric value in its later entry and
        // its real resolution in the earlier one, which therefore has to be written last.
        for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
            it->first->SetResolution(it->second.first, it->second.second);
    }

private:
    // Borrowed pointers: every drawable entered here has to outlive this object.
    std::vector<std::pair<TDrawable*, std::pair<float, float>>> Saved;
};

// Switches the manager between views and gives it back the view it had, however the work ends.
class TViewScope {
public:
    explicit TViewScope(TDrawableManager& manager) : Manager(manager), Previous(manager.GetView()) {}
    void Show(int view) {
        if (Manager.GetView() != view) Manager.SetView(view);
    }
    ~TViewScope() { Show(Previous); }
    // A copy would switch the view back a second time, at a moment of its own.
    TViewScope(const TViewScope&) = delete;
    TViewScope& operator=(const TViewScope&) = delete;

private:
    TDrawableManager& Manager;
    int Previous;
};

// Text boxes are left out on purpose: some of them are titles and labels of the sections, so the
// type bit alone does not settle the matter and IsAnnotation looks further.
constexpr std::int32_t kStoredKinds = dfLine | dfRectangle | dfEllipse | dfCylinder;

// The class of a stored row, by the bits the loader tests in this order; null for none of them.
TDynamicDrawable* CreateFor(std::int32_t type, TDrawableManager& manager, TDrawable* parent) {
    // The first matching bit decides, so the order of these tests matters for a row that carries
    // several. The caller owns the new object.
    if (type & dfLine) return new TDrawableLine(&manager, parent, QStringLiteral("TDrawableLine"));
    if (type & dfRectangle)
        return new TDrawableRectangle(&manager, parent, QStringLiteral("TDrawableRectangle"));
    if (type & dfCylinder)
        return new TDrawableCylinder(&manager, parent, QStringLiteral("TDrawableCylinder"));
    if (type & dfEllipse) return new TDrawableEllipse(&manager, parent, QStringLiteral("TDrawableEllipse"));
    if (type & dfTextBox) return new TDrawableTextBox(&manager, parent, QStringLiteral("TDrawableTextBox"));
    return nullptr;
}

int AsInt(const QVariant& v) {
    return v.isNull() ? 0 : v.toInt();
}
// Within the bound, clamped in double before it becomes a float (a larger double has no float).
// Not a number counts as out of bounds and becomes 0.
float Bounded(double v, bool& moved) {
    // Tested before the clamp, because every comparison with NaN is false and std::clamp would
    // hand it back unchanged.
    if (std::isnan(v)) {
        moved = true;
        return 0.0f;
    }
    // The flag is raised here but never cleared, so one flag can collect over all six coordinates
    // of a row. 2,500,000 raises it and comes back as 1,000,000; exactly 1,000,000 passes without
    // raising it.
    if (std::abs(v) > kAnnotationBoundMetres) moved = true;
    return static_cast<float>(std::clamp(v, -kAnnotationBoundMetres, kAnnotationBoundMetres));
}
// A null column reads as 0 and does not count as moved.
float AsBoundedFloat(const QVariant& v, bool& moved) {
    return v.isNull() ? 0.0f : Bounded(v.toDouble(), moved);
}

} // namespace

// Looked up in the schema on the first call and kept for the rest of the run. The table and column
// names must match the schema's, so a column renamed there has to be renamed here as well.
const TAnnotationLimits& AnnotationLimits() {
    static const TAnnotationLimits limits = [] {
        const TTableDef& objects = schema::Table(QStringLiteral("DRAW_OBJECT"));
        const TTableDef& texts = schema::Table(QStringLiteral("DRAW_TEXTBOX"));
        return TAnnotationLimits{objects.Field(QStringLiteral("Name"))->Size,
                                 texts.Field(QStringLiteral("User Text"))->Size,
                                 texts.Field(QStringLiteral("Font Name"))->Size};
    }();
    return limits;
}

bool IsAnnotation(const TDynamicDrawable& d, const TStaticDrawables& statics) {
    const std::int32_t type = d.GetTypeFlags();
    if (type & kStoredKinds) return true;
    if (!(type & dfTextBox)) return false;
    // Compared by address, not by name or text: a user's box that repeats a title word for word is
    // still an annotation.
    for (const TDynamicDrawable* s : {statics.VerticalTitle, statics.HorizontalTitle, statics.ProjectLabel,
                                      statics.SectionLabel, statics.SonicVelocityCaption})
        if (&d == s) return false;
    return true;
}

// Keeps references only, so all four objects must outlive the storage.
TAnnotationStorage::TAnnotationStorage(TConnection& connection, TDrawableManager& manager,
                                       TStaticDrawables& statics, const TAllData& allData)
    : Connection(connection), Manager(manager), Statics(statics), AllData(allData) {}

void TAnnotationStorage::SaveDrawables() {
    if (!Statics.Map) return;
    const qlonglong projectId = AllData.ProjectData->ProjectID;

    // The index into this list also pairs each annotation with its geometry below. Rows are
    // inserted in this order and LoadDrawables reads them by object ID, which is how the stacking
    // order survives.
    std::vector<TDynamicDrawable*> annotations;
    for (TDynamicDrawable* d : Manager.GetDrawables()) // stacking order, bottom first
        if (IsAnnotation(*d, Statics)) annotations.push_back(d);

    // Each view's axes relative to the map and without the zoom: X and Z from the vertical section,
    // Y from the plan, all at the metric resolution, so that the rows hold metres.
    TViewScope view(Manager);
    // Declared after the view scope and so destroyed before it: the resolutions go back first,
    // then the view.
    TMetricResolution metric;
    metric.Set(Statics.Map);
    for (TDynamicDrawable* d : annotations)
        metric.Set(d);
    std::vector<TWorldGeometry> geometry(annotations.size());
    view.Show(vwVertical);
    for (std::size_t i = 0; i < annotations.size(); ++i)
        annotations[i]->GetRelativeWorld(geometry[i]);
    view.Show(vwHorizontal);
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        // Read into a variable of its own, since reading straight into geometry[i] would overwrite
        // the X and Z of the vertical pass.
        TWorldGeometry plan;
        annotations[i]->GetRelativeWorld(plan);
        geometry[i].Y0 = plan.Y0;
        geometry[i].YD = plan.YD;
        geometry[i].YS = plan.YS;
    }

    // Opened once all geometry has been read, so the view switches lie outside it. Commit is the
    // last step, and an exception before it leaves the old rows in place.
    TTransaction transaction(Connection);
    {
        // The text rows go first: nothing is left that no object row owns, even where the file does
        // not remove them with their object.
        TStatement texts(
            Connection,
            QStringLiteral("DELETE FROM [DRAW_TEXTBOX] WHERE [Draw Object ID] IN (SELECT [Draw Object "
                           "ID] FROM [DRAW_OBJECT] WHERE [Project ID] = ?)"));
        texts.Bind(1, projectId);
        texts.Step();
        // Must follow the text rows, whose subquery finds them through these object rows.
        TStatement objects(Connection, QStringLiteral("DELETE FROM [DRAW_OBJECT] WHERE [Project ID] = ?"));
        objects.Bind(1, projectId);
        objects.Step();
    }
    TStatement insertObject(
        Connection,
        QStringLiteral(
            "INSERT INTO [DRAW_OBJECT] ([Project ID], [Draw Object Type], [Name], [X0], [Y0], [Z0], "
            "[XD], [YD], [ZD], [XS], [YS], [ZS], [Views], [Colour], [Style], [Width], [Back Colour], "
            "[Back Style], [Lock Position]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)"));
    TStatement insertText(
        Connection, QStringLiteral("INSERT INTO [DRAW_TEXTBOX] ([Draw Object ID], [User Text], [Word Wrap], "
                                   "[Font Name], [Font Size], [Text Format], [Font Colour]) VALUES (?, ?, "
                                   "?, ?, ?, ?, ?)"));
    for (std::size_t row = 0; row < annotations.size(); ++row) {
        // Runs inside the transaction, after the deletes, so an exception thrown from here takes
        // those back too.
        if (BeforeRow) BeforeRow(static_cast<int>(row));
        TDynamicDrawable* d = annotations[row];
        const TWorldGeometry& g = geometry[row];
        // Stored within the bound, as loading would read it back.
        bool moved = false;
        // Bounded requires a flag, but saving does not report what it moved; only LoadDrawables
        // counts.
        const auto b = [&moved](float v) { return Bounded(v, moved); };
        insertObject.Reset();
        // The values follow the column list by position. The three scales go in unbounded, and
        // loading does not read them. The last value is inverted: the column says locked where the
        // drawable says movable.
        insertObject.BindAll({projectId, d->GetTypeFlags(), d->GetName(), b(g.X0), b(g.Y0), b(g.Z0), b(g.XD),
                              b(g.YD), b(g.ZD), g.XS, g.YS, g.ZS, d->GetViews(), d->GetColour(),
                              static_cast<int>(d->GetStyle()), d->GetWidth(), d->GetBackColour(),
                              static_cast<int>(d->GetBackStyle()), !d->GetMovable()});
        insertObject.Step();
        if (!(d->GetTypeFlags() & dfTextBox)) continue;
        const auto* box = static_cast<const TDrawableTextBox*>(d);
        insertText.Reset();
        // The object row inserted just above supplies the key. It has to be taken before
        // insertText steps, because that insert changes the last row ID.
        insertText.BindAll({qlonglong(Connection.LastInsertRowId()), box->GetText(), box->GetWordWrap(),
                            box->GetFontName(), box->GetFontSize(), static_cast<int>(box->GetTextFormat()),
                            box->GetFontColour()});
        insertText.Step();
    }
    transaction.Commit();
}

int TAnnotationStorage::LoadDrawables() {
    const bool imperial = IsImperialUnits(AllData.OptionsData->Units);
    const float resolution = UnitResolution(AllData.OptionsData->Units);
    const float seamDepth = AllData.WorkingSeamData->SeamDepth;
    // Converted to the display unit first and cut to a whole number afterwards: 412.7 m gives 412
    // in metric units.
    const int referenceDepth = TruncToInt(imperial ? seamDepth * kFeetPerMetreDisplay : seamDepth);

    // The left join keeps objects without a text row; column 15 is then null, which is how the
    // loop tells. Columns are read by position, so a new one belongs at the end. The second sort
    // key makes the text row with the lowest ID the one that counts.
    TStatement rows(
        Connection,
        QStringLiteral(
            "SELECT o.[Draw Object Type], o.[Name], o.[X0], o.[Y0], o.[Z0], o.[XD], o.[YD], "
            "o.[ZD], o.[Views], o.[Colour], o.[Style], o.[Width], o.[Back Colour], o.[Back "
            "Style], o.[Lock Position], t.[Draw Object ID], t.[User Text], t.[Word Wrap], "
            "t.[Font Name], t.[Font Size], t.[Text Format], t.[Font Colour], o.[Draw Object ID] FROM "
            "[DRAW_OBJECT] o LEFT JOIN [DRAW_TEXTBOX] t ON t.[Draw Object ID] = o.[Draw "
            "Object ID] WHERE o.[Project ID] = ? ORDER BY o.[Draw Object ID], t.[Draw Text "
            "Box ID]"));
    rows.Bind(1, qlonglong(AllData.ProjectData->ProjectID));

    TViewScope view(Manager);
    view.Show(vwVertical);
    TMetricResolution metric;
    metric.Set(Statics.Map);
    // The zoom of the map in every view: a child measures in its parent's units only while the two
    // zooms agree (the stored scale columns are not read).
    TWorldGeometry mapWorld;
    if (Statics.Map) Statics.Map->GetWorld(mapWorld);
    // The geometry is kept beside the pointer because the plan pass needs it after the rows are
    // read. The manager owns the drawable.
    struct TLoaded {
        TDynamicDrawable* Drawable;
        TWorldGeometry Geometry;
    };
    std::vector<TLoaded> loaded;
    qlonglong lastObject = -1;
    int moved = 0;
    while (rows.Step()) {
        // A second text row of one object (older files) is not a second object.
        const qlonglong objectId = rows.Column(22).toLongLong();
        // Comparing with the previous ID is enough, since the sort puts the rows of one object
        // next to each other.
        if (objectId == lastObject) continue;
        lastObject = objectId;
        const std::int32_t type = AsInt(rows.Column(0));
        std::unique_ptr<TDynamicDrawable> d(CreateFor(type, Manager, Statics.Map));
        if (!d) continue;
        d->SetPlaced(true);
        d->SetName(rows.Column(1).isNull() ? QString() : rows.Column(1).toString());
        TWorldGeometry g;
        bool out = false;
        g.X0 = AsBoundedFloat(rows.Column(2), out);
        g.Y0 = AsBoundedFloat(rows.Column(3), out);
        g.Z0 = AsBoundedFloat(rows.Column(4), out);
        g.XD = AsBoundedFloat(rows.Column(5), out);
        g.YD = AsBoundedFloat(rows.Column(6), out);
        g.ZD = AsBoundedFloat(rows.Column(7), out);
        // Counts annotations, not coordinates: a row with three coordinates beyond the bound adds
        // one.
        if (out) ++moved;
        g.XS = mapWorld.XS;
        g.YS = mapWorld.YS;
        g.ZS = mapWorld.ZS;
        d->SetRelativeWorld(g);
        d->SetViews(AsInt(rows.Column(8)));
        d->SetColour(AsInt(rows.Column(9)));
        d->SetStyle(static_cast<gfx::TPenStyle>(AsInt(rows.Column(10))));
        d->SetWidth(AsInt(rows.Column(11)));
        d->SetBackColour(AsInt(rows.Column(12)));
        d->SetBackStyle(static_cast<gfx::TBrushStyle>(AsInt(rows.Column(13))));
        // A null lock column reads as 0, so such an annotation stays movable.
        d->SetMovable(AsInt(rows.Column(14)) == 0);
        d->SetPropertyPages(ppGeneral | ppFormat | ppExtended);
        d->ReferenceDepth = referenceDepth;
        // Mirrors the order of tests in CreateFor: a row with the text bit and another kind's bit
        // became that other class, and the cast below would be wrong for it.
        if (type & dfTextBox && !(type & kStoredKinds)) {
            auto* box = static_cast<TDrawableTextBox*>(d.get());
            // A box without a text row is still loaded, with empty text, font size 0 and black
            // letters.
            const bool hasRow = !rows.Column(15).isNull();
            box->SetShowsPlaceholder(false);
            box->SetText(hasRow && !rows.Column(16).isNull() ? rows.Column(16).toString() : QString());
            box->SetWordWrap(hasRow && AsInt(rows.Column(17)) != 0);
            box->SetFontName(hasRow && !rows.Column(18).isNull() ? rows.Column(18).toString() : QString());
            box->SetFontSize(hasRow ? AsInt(rows.Column(19)) : 0);
            box->SetTextFormat(static_cast<std::uint8_t>(hasRow ? AsInt(rows.Column(20)) : 0));
            box->SetFontColour(hasRow ? AsInt(rows.Column(21)) : clBlack);
            box->EndEditing();
            box->SetMaxLength(AnnotationLimits().Text);
            box->SetPropertyPages(ppGeneral | ppFormat | ppExtended | ppText);
        }
        // The pointer is taken before the move below empties d.
        loaded.push_back({d.get(), g});
        Manager.Add(std::move(d));
    }
    // The plan's axes measure from the map's reference point in the plan.
    view.Show(vwHorizontal);
    for (const TLoaded& l : loaded) {
        // X goes in again together with Y, because each setter takes the plan's two axes as a
        // pair.
        l.Drawable->SetRelativeOrigin(l.Geometry.X0, l.Geometry.Y0);
        l.Drawable->SetRelativeExtent(l.Geometry.XD, l.Geometry.YD);
    }
    view.Show(vwVertical);
    // Left until now because the geometry above is in metres. The map gets its saved resolution
    // back from the guard, but these new drawables were never entered there, so they are given the
    // resolution of the project's units.
    for (const TLoaded& l : loaded)
        l.Drawable->SetResolution(resolution, resolution);
    return moved;
}

} // namespace ostrel
