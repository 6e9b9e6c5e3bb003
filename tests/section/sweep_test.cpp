// Sweeps on the demo project: each value computed on a detached copy equals the project computed with
// that value, the depth sweep moves the geology with the seam, and values outside the fields' limits
// are refused before anything is computed.

#include "section/sweep.h"

#include "common/number_format.h"
#include "data/child_data.h"
#include "data/schema.h"
#include "model/floor_model.h"
#include "platform/db/connection.h"
#include "section/along_panel.h"
#include "section/project_loading.h"

#include "tests/support/demo_database.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ostrel {

namespace {

class DemoProject : public ::testing::Test {
protected:
    void SetUp() override {
        Child = std::make_unique<TChildData>(Db.File());
        ASSERT_TRUE(Child->LocateProject(1));
        Project = LoadProject(*Child);
    }

    // The project's own snapshot computed as the window computes it.
    TSeamGasTable Compute(TModelKind kind, int distance) {
        const auto model = CreateModel(kind, Project.AllData.get(), Project.Conversion.get());
        EXPECT_EQ(model->CheckData(), 0);
        model->Initialise(distance);
        model->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
        model->Calculate();
        return ComputeSeamGas(*Project.AllData);
    }

    TDemoDatabase Db;
    std::unique_ptr<TChildData> Child;
    TLoadedProject Project;
};

void ExpectSame(const TSeamGasTable& a, const TSeamGasTable& b) {
    ASSERT_EQ(a.Rows.size(), b.Rows.size());
    EXPECT_EQ(a.ZoneExtent, b.ZoneExtent);
    EXPECT_EQ(a.TotalGasInPlace, b.TotalGasInPlace);
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        EXPECT_EQ(a.Rows[i].GasInPlace, b.Rows[i].GasInPlace) << i;
        EXPECT_EQ(a.Rows[i].RelaxedWidth, b.Rows[i].RelaxedWidth) << i;
        EXPECT_EQ(a.Rows[i].GasWidth, b.Rows[i].GasWidth) << i;
    }
}

} // namespace

TEST_F(DemoProject, EachValueEqualsTheProjectComputedWithIt) {
    for (const TModelKind kind : {TModelKind::RoofMedium, TModelKind::Floor}) {
        const TSweepRange widths = ParseSweepRange(QStringLiteral("width=150:350:50"));
        ASSERT_EQ(widths.Values, (std::vector<double>{150, 200, 250, 300, 350}));
        std::vector<std::size_t> progress;
        const auto rows = RunSweep(*Project.AllData, *Project.Conversion, kind, 200, widths,
                                   [&](std::size_t done, std::size_t total) {
                                       EXPECT_EQ(total, 5u);
                                       progress.push_back(done);
                                   });
        EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
        ASSERT_EQ(rows.size(), 5u);
        const float stored = Project.AllData->LongwallData->LWWidth;
        for (const TSweepRow& row : rows) {
            Project.AllData->LongwallData->LWWidth = static_cast<float>(row.Value);
            ExpectSame(row.Seams, Compute(kind, 200));
        }
        Project.AllData->LongwallData->LWWidth = stored;
    }
    // The snapshot the sweep read from holds no results of its own.
    TAllData fresh(Child.get());
    fresh.Load();
    EXPECT_FLOAT_EQ(fresh.LongwallData->LWWidth, 250);
}

TEST_F(DemoProject, DepthMovesTheWholeGeologyWithTheSeam) {
    auto copy = DetachedCopy(*Project.AllData);
    ApplySweepValue(*copy, TModelKind::Floor, TSweepParameter::Depth, 450);
    EXPECT_FLOAT_EQ(copy->WorkingSeamData->SeamDepth, 450);
    for (std::size_t i = 0; i < copy->LithologyData->Items.size(); ++i)
        EXPECT_FLOAT_EQ(copy->LithologyData->Items[i].DepthFrom,
                        Project.AllData->LithologyData->Items[i].DepthFrom + 100);
    EXPECT_FLOAT_EQ(copy->SeamData->Items[0].DepthTo, Project.AllData->SeamData->Items[0].DepthTo + 100);
    // The log keeps its boundaries at the seam, so every model still passes its check.
    for (const TModelKind kind : {TModelKind::Floor, TModelKind::RoofMedium, TModelKind::RoofLarge})
        EXPECT_EQ(CreateModel(kind, copy.get(), Project.Conversion.get())->CheckData(), 0);
    EXPECT_FLOAT_EQ(Project.AllData->WorkingSeamData->SeamDepth, 350); // the original is untouched
}

TEST_F(DemoProject, ValuesOutsideTheFieldLimitsAreRefusedNamingTheLimit) {
    struct TCase {
        const char* Range;
        const char* Named; // part of the message
    };
    // A depth that lifts the top of the log (180 m in the demo) to 0 is refused.
    const float top = Project.AllData->LithologyData->Items.front().DepthFrom;
    const QString lift = QStringLiteral("depth=%1").arg(350 - top);
    const TCase cases[] = {
        {"width=40:100:10", "\"LW Width\": 50 to 350 m"},
        {"width=351", "\"LW Width\""},
        {"ratio=3.9994:5:1", "\"LW Ratio\": 4 to 30 m/day"},
        {"pillar=0:10:3", "\"Pillar Width\": 0 or 5 to 50 m"},
        {"depth=100", "\"Seam Depth\": above 100 m"},
        {"distance=4:10:1", "Goto dialog offers: 5 to 2000"},
        {"distance=10.5", "Goto dialog"},
    };
    for (const TCase& c : cases) {
        const TSweepRange r = ParseSweepRange(QString::fromUtf8(c.Range));
        try {
            RunSweep(*Project.AllData, *Project.Conversion, TModelKind::RoofMedium, 200, r);
            ADD_FAILURE() << c.Range << " was accepted";
        } catch (const ESweepError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << c.Range << ": " << e.what();
        }
    }
    EXPECT_THROW(
        RunSweep(*Project.AllData, *Project.Conversion, TModelKind::RoofMedium, 200, ParseSweepRange(lift)),
        ESweepError);
    // Rounded to 3 digits as entry rounds: 3.9995 is 4.
    EXPECT_NO_THROW(ApplySweepValue(*DetachedCopy(*Project.AllData), TModelKind::RoofMedium,
                                    TSweepParameter::Ratio, 3.9995));
    EXPECT_NO_THROW(
        ApplySweepValue(*DetachedCopy(*Project.AllData), TModelKind::Floor, TSweepParameter::Pillar, 0));

    for (const char* bad :
         {"width", "height=1:2:1", "width=1:2", "width=2:1:1", "width=1:2:0", "width=a:2:1", "width=0:1e9:1"})
        EXPECT_THROW(ParseSweepRange(QString::fromUtf8(bad)), ESweepError) << bad;
}

TEST_F(DemoProject, ExportWritesTheSeamRowsBesideTheCellsUnderTheNewSet) {
    const TSeamGasTable shown = Compute(TModelKind::RoofMedium, 200);
    Project.AllData->SaveResults();
    const int set = Project.AllData->CalculationSetData->CalculationSetID;
    TStatement st(
        Child->Connection,
        QStringLiteral("SELECT [Seam Name], [Mined], [Gas In Place], [Relaxed Width], [Gas Width] "
                       "FROM [CALCULATED_SEAM_GAS] WHERE [Calculation Set ID] = ?1 ORDER BY [Depth From]"));
    st.BindInt(1, set);
    for (const TSeamGasRow& r : shown.Rows) {
        ASSERT_TRUE(st.Step()) << r.SeamName.toStdString();
        EXPECT_EQ(st.Column(0).toString(), r.SeamName);
        EXPECT_EQ(st.Column(1).toInt(), r.Mined ? 1 : 0);
        EXPECT_EQ(st.Column(2).isNull(), !r.GasInPlace.has_value());
        if (r.GasInPlace) {
            EXPECT_DOUBLE_EQ(st.Column(2).toDouble(), *r.GasInPlace);
        }
        EXPECT_EQ(st.Column(3).isNull(), !r.RelaxedWidth.has_value());
        EXPECT_TRUE(st.Column(4).isNull()); // a roof section has no gas zone
    }
    EXPECT_FALSE(st.Step());
    EXPECT_TRUE(shown.Rows[1].Mined);
    EXPECT_GT(shown.TotalGasInPlace, 0);
}

// The distances along the panel: every step from the start, the end always among them, and a range
// outside what the analysis accepts moved into it.
TEST_F(DemoProject, AlongPanelRangesEndWhereAsked) {
    struct TCase {
        TModelKind Kind;
        TAlongPanelRange Asked;
        std::vector<double> Distances;
    };
    const TCase cases[] = {
        {TModelKind::RoofLarge, {5, 20, 5}, {5, 10, 15, 20}},
        {TModelKind::RoofLarge, {5, 22, 5}, {5, 10, 15, 20, 22}},
        {TModelKind::RoofLarge, {7, 7, 5}, {7}},
        {TModelKind::RoofLarge, {0, 6, 0}, {5, 6}},
        {TModelKind::RoofLarge, {1990, 99999, 10}, {1990, 2000}},
        {TModelKind::Floor, {-90, -40, 25}, {-50, -40}},
    };
    for (const TCase& c : cases) {
        const TAlongPanelRange r = ClampedAlongPanelRange(c.Asked, c.Kind, *Project.AllData);
        EXPECT_EQ(AlongPanelSweepRange(r).Values, c.Distances) << c.Asked.From << ".." << c.Asked.To;
    }
    const TAlongPanelRange def = DefaultAlongPanelRange(TModelKind::Floor, *Project.AllData);
    EXPECT_EQ(def.From, 5);
    EXPECT_EQ(def.To, 2000);
}

// A log with a gap fails the data check whatever the value: the sweep says so with the check's code
// and the first value, before any section is computed.
TEST_F(DemoProject, ALogThatFailsTheCheckRefusesTheSweepNamingTheFirstValue) {
    std::vector<TLithologyDataItem>& log = Project.AllData->LithologyData->Items;
    ASSERT_GE(log.size(), 2u);
    const float gap = log[0].DepthTo;
    log[1].DepthFrom += 1;
    for (const char* range : {"width=150:250:50", "distance=50:60:5"}) {
        std::size_t computed = 0;
        try {
            RunSweep(*Project.AllData, *Project.Conversion, TModelKind::RoofLarge, 200,
                     ParseSweepRange(QString::fromUtf8(range)),
                     [&](std::size_t, std::size_t) { ++computed; });
            ADD_FAILURE() << range << " was computed";
        } catch (const EModelCheck& e) {
            EXPECT_FLOAT_EQ(e.Code, gap) << range;
            EXPECT_FLOAT_EQ(e.GapDepth, gap) << range;
            EXPECT_EQ(e.Value, range[0] == 'w' ? 150 : 50) << range;
        }
        EXPECT_EQ(computed, 0u) << range;
    }
}

// Each seam's first distance with gas is one where the project, computed there as the window computes
// a section, gives the seam gas, and the step before gives it none.
TEST_F(DemoProject, AlongPanelFirstGasAgreesWithTheSectionsOnEitherSide) {
    for (const TModelKind kind : {TModelKind::RoofLarge, TModelKind::Floor}) {
        const TSweepRange range = AlongPanelSweepRange({5, 125, 10});
        const TAlongPanelData data = AlongPanelData(
            RunSweep(*Project.AllData, *Project.Conversion, kind, 0, range), kind == TModelKind::Floor);
        ASSERT_EQ(data.Distances.size(), range.Values.size());
        int withGas = 0;
        for (std::size_t s = 0; s < data.Seams.size(); ++s) {
            const auto gasAt = [&](int distance) {
                const TSeamGasTable table = Compute(kind, distance);
                std::size_t row = 0, unmined = 0;
                for (; row < table.Rows.size(); ++row)
                    if (!table.Rows[row].Mined && unmined++ == s) break;
                return table.Rows[row].GasInPlace.value_or(0);
            };
            const std::optional<int> first = data.Seams[s].FirstGas;
            if (!first) {
                for (const auto& g : data.Seams[s].Gas)
                    EXPECT_FALSE(g && *g > 0) << s;
                continue;
            }
            ++withGas;
            EXPECT_GT(gasAt(*first), 0) << s;
            if (*first > 5) {
                EXPECT_EQ(gasAt(*first - 10), 0) << s;
            }
        }
        // The demo's top seam enters the relaxed zone within the first 125 m.
        if (kind == TModelKind::RoofLarge) {
            EXPECT_GE(withGas, 1);
        }
    }
}

TEST_F(DemoProject, ACancelledSweepStopsAndSaysSo) {
    const TSweepRange range = AlongPanelSweepRange({5, 2000, 1});
    std::atomic<bool> cancel{false};
    std::size_t calls = 0;
    EXPECT_THROW(RunSweep(
                     *Project.AllData, *Project.Conversion, TModelKind::RoofLarge, 0, range,
                     [&](std::size_t, std::size_t) {
                         ++calls;
                         cancel = true;
                     },
                     &cancel),
                 ESweepCancelled);
    // The sections under way when it was cancelled end; none starts after.
    EXPECT_GE(calls, 1u);
    EXPECT_LT(calls, range.Values.size() / 2);
}

// Scripts read the file's numbers: each float column holds the shortest decimal of its float (the demo's
// own rows, the exported cells), not the float's long binary expansion.
TEST_F(DemoProject, TheFileHoldsFloatsAsTheirShortestDecimals) {
    for (const TModelKind kind : {TModelKind::RoofMedium, TModelKind::Floor}) {
        Compute(kind, 150);
        Project.AllData->SaveResults();
    }
    int checked = 0;
    for (const TTableDef* t : schema::AllTables()) {
        for (const TFieldDef& f : t->Fields) {
            // The seam rows' figures are computed in double and stored as computed.
            const bool computedInDouble =
                t->Name == QLatin1String("CALCULATED_SEAM_GAS") && !f.Name.startsWith(QLatin1String("Depth"));
            if (f.Type != TFieldType::Float || computedInDouble) continue;
            TStatement st(
                Child->Connection,
                QStringLiteral("SELECT [%1] FROM [%2] WHERE typeof([%1]) = 'real'").arg(f.Name, t->Name));
            while (st.Step()) {
                const double v = st.Column(0).toDouble();
                ASSERT_EQ(v, ShortestDecimal(static_cast<float>(v)))
                    << t->Name.toStdString() << "." << f.Name.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

} // namespace ostrel
