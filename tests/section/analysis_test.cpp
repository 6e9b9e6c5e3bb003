/*
 * Checks the step from a stored project to a model that is ready to calculate. The fixture opens a
 * demo database, places the child data on a project and loads it; the tests then build models from
 * the loaded data and its conversion, compare distance limits, and run the data check on a log
 * extended through the tables. The last test needs no database and covers only how a check result
 * becomes a message.
 */
#include "section/analysis.h"
#include "section/project_loading.h"

#include "data/child_data.h"
#include "data/seed.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"

#include "tests/support/demo_database.h"

#include <gtest/gtest.h>

namespace ostrel {

namespace {

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        File = Db.File();
        Child = std::make_unique<TChildData>(File);
        // LoadProject works on the located project, so this comes first; a failure here ends SetUp
        // and the test body is not run.
        ASSERT_TRUE(Child->LocateProject(1));
        Project = LoadProject(*Child);
    }

    // Members are destroyed in reverse order: the loaded project, then the child data, and the
    // database last.
    TDemoDatabase Db;
    QString File;
    std::unique_ptr<TChildData> Child;
    TLoadedProject Project;
};

} // namespace

TEST_F(AnalysisTest, LoadingFollowsTheOptionsAndCreatesTheChosenModel) {
    // Compares addresses: the child data must use the very conversion object that the loaded
    // project owns.
    EXPECT_EQ(Child->Conversion, Project.Conversion.get());
    EXPECT_EQ(Child->GEOLOGY_SETTbl->FieldByName(QStringLiteral("Geology Set ID"))->AsInteger(),
              Project.AllData->OptionsData->GeologySetID);
    EXPECT_GT(Child->GEOLOGYTbl->RecordCount(), 0);
    TAllData* data = Project.AllData.get();
    TSVUCSConversion* conv = Project.Conversion.get();
    EXPECT_NE(dynamic_cast<TFloorModel*>(CreateModel(TModelKind::Floor, data, conv).get()), nullptr);
    EXPECT_NE(dynamic_cast<TLongwallRoofModel*>(CreateModel(TModelKind::RoofMedium, data, conv).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TLargeWidthRoofModel*>(CreateModel(TModelKind::RoofLarge, data, conv).get()),
              nullptr);
    const TDistanceRange floor = DistanceRange(TModelKind::Floor, *data);
    const TDistanceRange roof = DistanceRange(TModelKind::RoofLarge, *data);
    EXPECT_EQ(floor.Lowest, -50);
    EXPECT_EQ(roof.Lowest, 5);
    EXPECT_EQ(floor.Highest, 2000);
    // The lower limit itself is allowed: -50 is in the floor range, while 4 and 2001 lie one step
    // outside 5 to 2000 for the roof.
    EXPECT_TRUE(floor.Contains(-50));
    EXPECT_FALSE(roof.Contains(4));
    EXPECT_FALSE(roof.Contains(2001));
}

TEST_F(AnalysisTest, LogEnteredOutOfOrderChecksAsEntered) {
    // The demo log ends at 540 m; the user adds 560-580, then 540-560, and runs the floor model.
    TDataSet& log = *Child->LITHOLOGYTbl;
    for (double from : {560.0, 540.0}) {
        log.Append();
        log.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(from);
        log.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(from + 20);
        log.FieldByName(QStringLiteral("Sonic Velocity"))->SetAsInteger(3000);
        log.FieldByName(QStringLiteral("UCS"))->SetAsInteger(30);
        log.Post();
    }
    // The rows were posted to the table, so the snapshot is loaded again; its last two items must
    // then start at 540 and 560, though 560 was entered first.
    Project.AllData->Load();
    const auto& items = Project.AllData->LithologyData->Items;
    ASSERT_GE(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[items.size() - 2].DepthFrom, 540.0f);
    EXPECT_FLOAT_EQ(items.back().DepthFrom, 560.0f);
    EXPECT_EQ(CreateModel(TModelKind::Floor, Project.AllData.get(), Project.Conversion.get())->CheckData(),
              0.0f);
}

TEST(DataCheckMessage, NamesTheFaultWithTheTextTable) {
    SetStringTableLookup([](int id, bool) {
        return id == 253 ? QStringLiteral("gap at %g m") : QStringLiteral("text %1").arg(id);
    });
    EXPECT_EQ(DataCheckMessage(-1), QStringLiteral("text 250"));
    EXPECT_EQ(DataCheckMessage(-2), QStringLiteral("text 251"));
    EXPECT_EQ(DataCheckMessage(-3), QStringLiteral("text 252"));
    // A positive result is a depth and fills the %g of text 253, while -1, -2 and -3 select texts
    // 250 to 252.
    EXPECT_EQ(DataCheckMessage(540.5f), QStringLiteral("gap at 540.5 m"));
    SetStringTableLookup({});
}

} // namespace ostrel
