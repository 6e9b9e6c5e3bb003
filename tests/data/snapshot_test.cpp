/*
 * Checks how a project's rows are loaded into the snapshot in memory and how calculated cells are
 * exported back to the file as a calculation set. The fixture opens a demo file, locates project 1
 * and loads it; a test then fills the result vectors, calls SaveResults() and counts rows on the
 * same connection. Load() follows the project that was located last. SaveResults() takes the model
 * option and distance from CalculationSetData and leaves the new set's key there. An export
 * replaces the project's earlier set as a whole, and one that fails must leave the file, the
 * dataset and that key as they were.
 */
#include "common/ordered_scales.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/seed.h"
#include "platform/db/errors.h"

#include "tests/support/demo_database.h"
#include <QCoreApplication>

#include <QTimer>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        File = Db.File();
        Child = std::make_unique<TChildData>(File);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on a
        // located project and a loaded snapshot.
        ASSERT_TRUE(Child->LocateProject(1));
        All = std::make_unique<TAllData>(Child.get());
        All->Load();
    }

    // Returns the first column of the first row as a number, so it serves for keys and single
    // values as well as counts. It uses the connection that the export uses and sees the file in
    // the same state.
    int Count(const QString& sql) {
        TStatement st(Child->Connection, sql);
        st.Step();
        return st.Column(0).toInt();
    }

    // A second, bare project, to see what missing rows load as.
    int AddBareProject() {
        // The key is read after Post(), since the append does not supply one. No other rows are
        // created for the project, and that absence is what the caller wants to load.
        TDataSet& p = *Child->PROJECTTbl;
        p.Append();
        p.FieldByName(QStringLiteral("Project Name"))->SetAsString(QStringLiteral("Bare"));
        p.Post();
        return p.FieldByName(QStringLiteral("Project ID"))->AsInteger();
    }

    // Gives each cell values that can be found again in SQL. The x of a cell is its index, so a
    // trigger can pick out one row; halves and 200.25 are exact in binary, so a query may compare
    // them with =. Cell 2, for example, has Fracture 1.0, Block true, x 2 and z 200.25. Cells from
    // an earlier call are replaced.
    void FillCells(int fracture, int stress) {
        All->CalculatedFractureData->Items.assign(static_cast<size_t>(fracture), {});
        for (int i = 0; i < fracture; ++i) {
            auto& it = All->CalculatedFractureData->Items[static_cast<size_t>(i)];
            it.Fracture = 0.5f * static_cast<float>(i);
            it.Block = i % 2 == 0;
            it.x = static_cast<float>(i);
            it.z = 200.25f;
        }
        All->CalculatedStressData->Items.assign(static_cast<size_t>(stress), {});
        for (int i = 0; i < stress; ++i)
            All->CalculatedStressData->Items[static_cast<size_t>(i)].x = static_cast<float>(i);
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // snapshot, which was given a plain pointer to Child, then Child, which has the file open, and
    // the database at the end.
    TDemoDatabase Db;
    QString File;
    std::unique_ptr<TChildData> Child;
    std::unique_ptr<TAllData> All;
};

} // namespace

TEST_F(SnapshotTest, LoadsTheOpenProject) {
    EXPECT_EQ(All->ProjectData->ProjectName, DemoProjectName());
    EXPECT_FLOAT_EQ(All->WorkingSeamData->SeamDepth, 350.0f);
    EXPECT_FLOAT_EQ(All->WorkingSeamData->SeamThickness, 3.0f);
    EXPECT_FLOAT_EQ(All->LongwallData->LWWidth, 250.0f);
    EXPECT_EQ(All->FloorData->RoofData, 1);
    EXPECT_EQ(All->OptionsData->Units, 1);
    EXPECT_EQ(All->OptionsData->MinedCoalSeamPattern, 3);
    EXPECT_EQ(All->OptionsData->Stress15Colour, kOrderedStressColours[3]); // the demo is a new project
    EXPECT_EQ(All->OptionsData->CoalSeamFont, "Arial");
    // Without tables this setting is true, so false shows that the value came from the file.
    EXPECT_FALSE(All->OptionsData->HighResolutionColours);
    ASSERT_FALSE(All->LithologyData->Items.empty());
    EXPECT_EQ(All->LithologyData->Items.front().ProjectID, 1);
    EXPECT_EQ(All->SeamData->Items.size(), 4u);
    // Loading twice does not duplicate the vectors.
    All->Load();
    EXPECT_EQ(All->SeamData->Items.size(), 4u);
}

TEST_F(SnapshotTest, LogsAreInDepthOrderWhateverTheEntryOrder) {
    TDataSet& log = *Child->LITHOLOGYTbl;
    // Entered deepest first, so that entry order and depth order disagree: 600, 545, 540 must come
    // back as 540, 545, 600. The strict comparison below also rules out a row that was loaded
    // twice.
    for (double from : {600.0, 545.0, 540.0}) {
        log.Append();
        log.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(from);
        log.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(from + 5);
        log.Post();
    }
    Child->LITHOLOGYTbl->Refresh();
    All->Load();
    const auto& items = All->LithologyData->Items;
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LT(items[i - 1].DepthFrom, items[i].DepthFrom);
    EXPECT_FLOAT_EQ(items.back().DepthFrom, 600.0f);
}

TEST_F(SnapshotTest, MissingRowsAndNullsLoadAsZeroAndEmpty) {
    const int bare = AddBareProject();
    ASSERT_TRUE(Child->LocateProject(bare));
    // Only Mined is set, so the other columns checked below are NULL. The project is not set here
    // either: the row is appended while the bare project is located, and it loads as that
    // project's seam.
    TDataSet& seams = *Child->SEAMTbl;
    seams.Append();
    seams.FieldByName(QStringLiteral("Mined"))->SetAsBoolean(false);
    seams.Post();
    All->Load();
    EXPECT_EQ(All->ProjectData->ProjectName, QStringLiteral("Bare"));
    // The fixture has already loaded project 1, where this value is 1 and the seam depth is 350.
    // Zeros here show that a missing row resets the record instead of leaving the last project's
    // values in it.
    EXPECT_EQ(All->FloorData->RoofData, 0);
    EXPECT_FLOAT_EQ(All->FloorData->GasReleaseZone, 0.0f);
    EXPECT_FLOAT_EQ(All->WorkingSeamData->SeamDepth, 0.0f);
    EXPECT_TRUE(All->LithologyData->Items.empty());
    ASSERT_EQ(All->SeamData->Items.size(), 1u);
    EXPECT_EQ(All->SeamData->Items[0].SeamName, QString());
    EXPECT_FALSE(All->SeamData->Items[0].Mined);
    EXPECT_FLOAT_EQ(All->SeamData->Items[0].DepthFrom, 0.0f);
}

TEST_F(SnapshotTest, ExportingTwiceKeepsOneSetWithOnlyItsModelsCells) {
    // The snapshot holds floor cells and roof cells, as after a floor run then a roof run: each export
    // files only the cells of its own model family under its set, and the cells of the set it replaces
    // go with that set.
    FillCells(3, 2);
    // Option 1 files the stress cells and option 3 the fracture cells, while the snapshot holds
    // both throughout. Stress therefore goes from 2 rows to 0, and the 3 fracture rows appear with
    // the later sets.
    All->CalculationSetData->ModelOption = 1;
    All->SaveResults();
    const int first = All->CalculationSetData->CalculationSetID;
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS")), 2);
    All->CalculationSetData->ModelOption = 3; // a roof run after the floor run
    All->SaveResults();
    const int second = All->CalculationSetData->CalculationSetID;
    All->SaveResults();
    const int third = All->CalculationSetData->CalculationSetID;
    EXPECT_GT(first, 0);
    // A replacing set gets a new key, even when the model option is the same as before, so a key
    // that was read earlier does not point at the new result.
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = 1")), 1);
    // Count() returns the value itself here: the option of the only set left.
    EXPECT_EQ(Count(QStringLiteral("SELECT [Model Option] FROM CALCULATION_SET")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE WHERE [Calculation Set ID] = %1")
                        .arg(third)),
              3);
    // Only cell 2 fits all three conditions: 0.5 times 2 is 1.0, and its index is even. A match
    // shows that the columns were filled from the right members.
    EXPECT_EQ(
        Count(QStringLiteral(
            "SELECT count(*) FROM CALCULATED_FRACTURE WHERE Block = 1 AND z = 200.25 AND Fracture = 1.0")),
        1);
}

TEST_F(SnapshotTest, AnExportFailingAtAnyRowLeavesThePreviousSetAndItsRowsExactly) {
    // A complete earlier export (with a seam gas row), then exports that the file refuses at some row:
    // in a multi-row statement, after the first few thousand rows, at the last cell, or after every
    // cell in the seam gas rows. Each leaves the file exactly as it was.
    FillCells(20000, 20000);
    All->CalculationSetData->ModelOption = 0; // both families
    // Runs after the cells are written, as part of the same export: when its row is refused, in
    // the last case below, the cells have to go too. The highest key is that of the set being
    // exported.
    All->AfterSaveResults = [this] {
        Child->Connection.ExecuteScript(QStringLiteral(
            "INSERT INTO CALCULATED_SEAM_GAS ([Calculation Set ID], [Seam Name]) SELECT max([Calculation "
            "Set ID]), 'kept' FROM CALCULATION_SET"));
    };
    All->SaveResults();
    const int kept = All->CalculationSetData->CalculationSetID;
    // Packs the four result tables into one string, so that a single comparison shows a change in
    // any of them. For x from 0 to 19999 the total is 199990000; with the count and the set keys
    // beside it, a lost, doubled or refiled row shows.
    const QString everything = QStringLiteral(
        "SELECT (SELECT group_concat([Calculation Set ID] || ',' || [Project ID] || ',' || [Model Option]) "
        "FROM CALCULATION_SET) || ';' || (SELECT count(*) || ',' || total(x) || ',' || min([Calculation "
        "Set ID]) || ',' || max([Calculation Set ID]) FROM CALCULATED_FRACTURE) || ';' || (SELECT count(*) "
        "|| ',' || total(x) || ',' || min([Calculation Set ID]) FROM CALCULATED_STRESS) || ';' || (SELECT "
        "group_concat([Calculation Set ID] || [Seam Name]) FROM CALCULATED_SEAM_GAS)");
    auto text = [&] {
        TStatement st(Child->Connection, everything);
        st.Step();
        return st.Column(0).toString().toStdString();
    };
    const std::string before = text();
    // As x is the cell's index, each cell condition refuses one known row, the last being 19999 of
    // 20000. The condition 1 is true for the first seam gas row that comes.
    const struct {
        const char* table;
        const char* when;
    } refusals[] = {
        {"CALCULATED_FRACTURE", "NEW.x = 70"},
        {"CALCULATED_FRACTURE", "NEW.x = 9000"},
        {"CALCULATED_STRESS", "NEW.x = 19999"},
        {"CALCULATED_SEAM_GAS", "1"},
    };
    for (const auto& r : refusals) {
        // RAISE(ABORT) undoes the current statement only and leaves the transaction open, so the
        // export itself has to roll back the rest. The old trigger is dropped first, so that one
        // refusal is in force at a time.
        Child->Connection.ExecuteScript(
            QStringLiteral("DROP TRIGGER IF EXISTS refuse; CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN %2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                .arg(QLatin1String(r.table), QLatin1String(r.when)));
        EXPECT_THROW(All->SaveResults(), EDatabaseError) << r.table << " " << r.when;
        EXPECT_EQ(text(), before) << r.table << " " << r.when;
        // The snapshot must not keep the key of a set that was rolled back, or it would name a set
        // that the file does not have.
        EXPECT_EQ(All->CalculationSetData->CalculationSetID, kept);
        EXPECT_EQ(Child->CALCULATION_SETTbl->RecordCount(), 1);
        // A transaction left open would swallow the next script and the next export.
        EXPECT_FALSE(Child->Connection.InTransaction());
    }
    Child->Connection.ExecuteScript(QStringLiteral("DROP TRIGGER refuse;"));
    // The same data is now accepted, so the failed attempts left nothing behind that stands in the
    // way of a later export.
    All->SaveResults();
    EXPECT_NE(text(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 20000);
    // The earlier seam gas row went with its set, and the hook added one for the new set.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_SEAM_GAS")), 1);
}

TEST_F(SnapshotTest, AnExportReplacesEverySetOfTheProjectThatTheFileHoldsAndSweepsOrphans) {
    FillCells(5, 0);
    All->CalculationSetData->ModelOption = 2;
    All->SaveResults();
    // Meanwhile, through another connection: another program's export of the same project (a set this
    // data module never read), a second project's set with its cells, and rows whose set is gone.
    {
        // The second connection leaves the datasets here unaware of the new rows, so the export
        // must look for the sets to replace in the file and not in what it has read.
        TConnection other;
        other.Open(File);
        // The x of 7 marks the cells of the other project, which must stay. The cells under 9999,
        // 9998 and NULL and the seam gas row under 9997 belong to no set and must go.
        other.ExecuteScript(QStringLiteral(
            "INSERT INTO CALCULATION_SET ([Project ID], [Model Option]) VALUES (1, 3);"
            "INSERT INTO CALCULATED_FRACTURE ([Calculation Set ID], x) SELECT max([Calculation Set ID]), 1 "
            "FROM CALCULATION_SET;"
            "INSERT INTO PROJECT ([Project Name]) VALUES ('Other');"
            "INSERT INTO CALCULATION_SET ([Project ID], [Model Option]) SELECT max([Project ID]), 2 FROM "
            "PROJECT;"
            "INSERT INTO CALCULATED_FRACTURE ([Calculation Set ID], x) SELECT max([Calculation Set ID]), 7 "
            "FROM CALCULATION_SET;"
            "INSERT INTO CALCULATED_STRESS ([Calculation Set ID], x) SELECT max([Calculation Set ID]), 7 "
            "FROM CALCULATION_SET;"
            "INSERT INTO CALCULATED_FRACTURE ([Calculation Set ID], x) VALUES (9999, 2), (NULL, 3);"
            "INSERT INTO CALCULATED_STRESS ([Calculation Set ID], x) VALUES (9998, 2);"
            "INSERT INTO CALCULATED_SEAM_GAS ([Calculation Set ID]) VALUES (9997);"));
    }
    All->SaveResults();
    const int set = All->CalculationSetData->CalculationSetID;
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = 1")), 1);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT [Calculation Set ID] FROM CALCULATION_SET WHERE [Project ID] = 1")),
        set);
    // The file holds two sets by now, one for each project, and the dataset shows only that of the
    // located project.
    EXPECT_EQ(Child->CALCULATION_SETTbl->RecordCount(), 1);
    // These five cells and the one of the other project make up the six counted below; the extra
    // set of this project and the orphans are gone with their cells.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE WHERE [Calculation Set ID] = %1")
                        .arg(set)),
              5);
    // The other project's result stays; nothing else is left.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 6);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS WHERE x = 7")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_STRESS")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_SEAM_GAS")), 0);
}

TEST_F(SnapshotTest, ExportReportsProgressAndReloadKeepsResults) {
    FillCells(10000, 0);
    std::vector<size_t> progress;
    All->SaveResults([&](size_t done) { progress.push_back(done); });
    // Two reports or more show that progress comes while rows are being written and not just once
    // at the end. The numbers are running totals, so the last one is the full count.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back(), 10000u);
    // An options edit followed by a reload leaves the result vectors alone.
    TDataSet& options = *Child->OPTIONSTbl;
    options.Edit();
    options.FieldByName(QStringLiteral("Units"))->SetAsInteger(2);
    options.Post();
    All->Load();
    EXPECT_EQ(All->OptionsData->Units, 2);
    EXPECT_EQ(All->CalculatedFractureData->Items.size(), 10000u);
}

TEST_F(SnapshotTest, AFailedExportLeavesTheSetAsTheFileHasIt) {
    FillCells(3, 0);
    All->SaveResults();
    const int kept = All->CalculationSetData->CalculationSetID;
    // The two cases fail for different reasons: in the first a value does not fit and no trigger
    // is in place, in the second the value is good and the file refuses the new set's row.
    const struct {
        const char* how;
        int distance;
        const char* trigger;
    } failures[] = {
        {"a distance outside the column", 40000, ""},
        {"a row the file refuses", 10,
         "CREATE TRIGGER refuse BEFORE INSERT ON CALCULATION_SET BEGIN SELECT RAISE(ABORT, 'refused'); END;"},
    };
    for (const auto& f : failures) {
        Child->Connection.ExecuteScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse;") +
                                        QString::fromUtf8(f.trigger));
        All->CalculationSetData->Distance = f.distance;
        EXPECT_THROW(All->SaveResults(), EDatabaseError) << f.how;
        EXPECT_EQ(
            Count(QStringLiteral("SELECT [Calculation Set ID] FROM CALCULATION_SET WHERE [Project ID] = 1")),
            kept)
            << f.how;
        EXPECT_EQ(Child->CALCULATION_SETTbl->RecordCount(), 1) << f.how << ": the dataset matches the file";
        EXPECT_FALSE(Child->Connection.InTransaction());
    }
    Child->Connection.ExecuteScript(QStringLiteral("DROP TRIGGER refuse;"));
    // The snapshot still holds the distance of the last failed case, so a new one is set and then
    // looked for in the file.
    All->CalculationSetData->Distance = 100;
    All->SaveResults();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATION_SET WHERE [Project ID] = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT Distance FROM CALCULATION_SET WHERE [Project ID] = 1")), 100);
    EXPECT_EQ(Child->CALCULATION_SETTbl->RecordCount(), 1);
}

TEST_F(SnapshotTest, ExportRunsNoEventsWhileItWrites) {
    // Pending events (a timer, a queued click) must wait until the export is over: they could change
    // the results being written.
    std::unique_ptr<QCoreApplication> app;
    // Qt keeps references to argc and argv for as long as the application object lives, so they
    // are static and not plain locals.
    static int argc = 1;
    static char name[] = "test_data";
    static char* argv[] = {name, nullptr};
    // A process may have only one application object. One that already exists is used, and app
    // then stays empty and destroys nothing.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    FillCells(20000, 0);
    bool ran = false;
    // Due at once, but it needs an event loop to fire. If the export ran events, the vector would
    // be emptied under it and both the flag and the row count would tell.
    QTimer::singleShot(0, [&] {
        ran = true;
        All->CalculatedFractureData->Items.clear();
    });
    std::vector<size_t> progress;
    All->SaveResults([&](size_t done) { progress.push_back(done); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(progress.back(), 20000u);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CALCULATED_FRACTURE")), 20000);
    // Shows that the timer really was waiting, since otherwise the check above would prove
    // nothing. It also has to fire while the locals that it refers to still exist.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// With no tables at all, Load() leaves the built-in defaults in place, unlike a row that is
// missing from a table, which loads as zeros. An export has nowhere to go and must say so.
TEST(Snapshot, WithoutTablesReadsNothingAndKeepsDefaults) {
    TAllData all;
    all.Load();
    EXPECT_TRUE(all.OptionsData->HighResolutionColours);
    EXPECT_TRUE(all.OptionsData->ShowSV);
    EXPECT_EQ(all.OptionsData->CoalSeamFont, "Arial");
    EXPECT_THROW(all.SaveResults(), EDatabaseError);
}

} // namespace ostrel
