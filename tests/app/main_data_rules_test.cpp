/*
 * Checks what the data module does when projects, geology sets and conversion formulas are added,
 * changed or deleted: starting rows appear, an open project refuses edits, and the last set or
 * formula stays. Edits go through the module's datasets, while stored values are read back with
 * SQL on its connection. A refused edit shows as RunAbortable returning false. Which projects
 * count as open is a list of captions in the fixture, reached through a hook set before a test and
 * cleared after it.
 */
#include "app/main_data.h"
#include "app/main_data_rules.h"
#include "common/ordered_scales.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "tests/support/demo_database.h"

#include <QSet>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

class MainDataRulesTest : public ::testing::Test {
protected:
    // The hook captures the fixture and reads OpenCaptions at each call, so a test opens or closes
    // a project by changing the list alone.
    void SetUp() override {
        Data = std::make_unique<TMainData>(File);
        SetProjectOpenQuery([this](const QString& name) {
            for (const QString& open : OpenCaptions)
                if (open.compare(name, Qt::CaseInsensitive) == 0) return true;
            return false;
        });
    }
    // The hook points into this fixture, so it is emptied before the fixture is destroyed.
    void TearDown() override { SetProjectOpenQuery({}); }

    // The ID is read after Post, from the new row, which is still the current one.
    int NewProject(const QString& name) {
        TDataSet& p = *Data->PROJECTTbl;
        p.Append();
        p.FieldByName(QStringLiteral("Project Name"))->SetValue(name);
        p.Post();
        return p.FieldByName(QStringLiteral("Project ID"))->AsInteger();
    }
    // Gives an invalid QVariant when no row matches, which turns into 0 or an empty string in the
    // callers.
    QVariant Value(const QString& sql, int id) {
        TStatement st(Data->ADOConnection1, sql);
        st.Bind(1, id);
        return st.Step() ? st.Column(0) : QVariant();
    }
    // Table names cannot be bound as parameters, so the name goes into the text, and only the ID
    // is bound.
    int Rows(const char* table, int id) {
        return Value(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Project ID] = ?1")
                         .arg(QLatin1String(table)),
                     id)
            .toInt();
    }
    QVariant Option(const char* column, int id) {
        return Value(
            QStringLiteral("SELECT [%1] FROM OPTIONS WHERE [Project ID] = ?1").arg(QLatin1String(column)),
            id);
    }
    // Returns false when the edit was aborted. Cancel then takes the dataset out of the edit that
    // the abort left behind, so that the next step starts from a browsing dataset.
    bool Rename(const QString& from, const QString& to) {
        TDataSet& p = *Data->PROJECTTbl;
        EXPECT_TRUE(p.Locate(QStringLiteral("Project Name"), from));
        const bool done = RunAbortable([&] {
            p.Edit();
            p.FieldByName(QStringLiteral("Project Name"))->SetValue(to);
            p.Post();
        });
        p.Cancel();
        return done;
    }

    // Members are built in this order and destroyed in reverse: the database must exist before
    // File is asked for, and Data must close it before Db goes.
    TDemoDatabase Db;
    QString File = Db.File();
    std::unique_ptr<TMainData> Data;
    QStringList OpenCaptions;
};

TEST_F(MainDataRulesTest, NewProjectGetsOneOptionsRowWithTheDefaultsAndItsStartingRows) {
    const int id = NewProject(QStringLiteral("Alpha"));
    EXPECT_EQ(Rows("OPTIONS", id), 1);
    const struct {
        const char* Column;
        QVariant Expected;
    } defaults[] = {
        {"High Resolution Colours", 0},
        {"No Relaxation Colour", kOrderedRelaxationColours[0]},
        {"Low Relaxation Colour", kOrderedRelaxationColours[1]},
        {"Medium Relaxation Colour", kOrderedRelaxationColours[2]},
        {"High Relaxation Colour", kOrderedRelaxationColours[3]},
        {"Full Relaxation Colour", kOrderedRelaxationColours[4]},
        {"Curve Fit Colour", kOrderedCurveFitColour},
        {"Stress 15 Colour", kOrderedStressColours[3]},
        {"Stress 30 Colour", kOrderedStressColours[6]},
        {"Stress 45 Colour", kOrderedStressColours[9]},
        {"Weak Rock Colour", 0x008000},
        {"Shear Colour", 0x00FFFF},
        {"Gas Colour", 0},
        {"Goaf Load Colour", 0x0000FF},
        {"Coal Seam Pattern", 0},
        {"Mined Coal Seam Pattern", 3},
        {"Coal Seam Font", "Arial"},
        {"Coal Seam Alignment", 0},
        {"Units", 1},
        {"Show UCS", 1},
        {"Show SV", 1},
        {"Show Extra Heading", 0},
        {"Geology Set ID", 1},
        {"Conversion Formula ID", 1},
    };
    // Both sides are compared as text, so the integer type a column comes back with does not
    // matter: 0x00FFFF must read back as "65535".
    for (const auto& d : defaults)
        EXPECT_EQ(Option(d.Column, id).toString(), d.Expected.toString()) << d.Column;

    // The three single rows a project window reads, inside the entry limits.
    for (const char* table : {"WORKING_SEAM", "LONGWALL", "FLOOR"})
        EXPECT_EQ(Rows(table, id), 1) << table;
    const double depth =
        Value(QStringLiteral("SELECT [Seam Depth] FROM WORKING_SEAM WHERE [Project ID] = ?1"), id).toDouble();
    const double width =
        Value(QStringLiteral("SELECT [LW Width] FROM LONGWALL WHERE [Project ID] = ?1"), id).toDouble();
    const double zone =
        Value(QStringLiteral("SELECT [Gas Release Zone] FROM FLOOR WHERE [Project ID] = ?1"), id).toDouble();
    EXPECT_GT(depth, 100.0);
    EXPECT_TRUE(width >= 50.0 && width <= 350.0);
    EXPECT_TRUE(zone > 0.0 && zone <= 5.0);

    // A later edit of the project leaves its options as they are.
    TConnection other;
    // A second connection changes the row behind the module's back. If the rename wrote the
    // defaults again, Units would return from 2 to 1.
    other.Open(File);
    other.ExecuteScript(QStringLiteral("UPDATE OPTIONS SET Units = 2 WHERE [Project ID] = %1").arg(id));
    EXPECT_TRUE(Rename(QStringLiteral("Alpha"), QStringLiteral("Alpha 2")));
    EXPECT_EQ(Rows("OPTIONS", id), 1);
    EXPECT_EQ(Option("Units", id).toInt(), 2);
}

// The demo database starts with set 1 and formulas 1 and 2. The new set gets ID 2, so once both
// first rows are deleted the expected answer is 2 for each.
TEST_F(MainDataRulesTest, NewProjectOptionsNameTheLowestSetAndFormulaThatExist) {
    // A second set and formula, then the first ones go: "first" is the lowest ID still there.
    Data->GEOLOGY_SETTbl->Append();
    Data->GEOLOGY_SETTbl->FieldByName(QStringLiteral("Geology Set Name"))->SetValue(QStringLiteral("Second"));
    Data->GEOLOGY_SETTbl->Post();
    ASSERT_TRUE(Data->GEOLOGY_SETTbl->Locate(QStringLiteral("Geology Set ID"), 1));
    Data->GEOLOGY_SETTbl->Delete();
    ASSERT_TRUE(Data->CONVERSION_FORMULATbl->Locate(QStringLiteral("Conversion Formula ID"), 1));
    Data->CONVERSION_FORMULATbl->Delete();
    const int id = NewProject(QStringLiteral("After the first set went"));
    EXPECT_EQ(Option("Geology Set ID", id).toInt(), 2);
    EXPECT_EQ(Option("Conversion Formula ID", id).toInt(), 2);
}

TEST_F(MainDataRulesTest, OpenProjectCannotBeEditedOrDeletedSilentlyUntilItsWindowCloses) {
    NewProject(QStringLiteral("Alpha"));
    // The caption differs from the project's name in case, so the refusal also covers the
    // comparison without case.
    OpenCaptions << QStringLiteral("ALPHA");
    EXPECT_FALSE(Rename(QStringLiteral("Alpha"), QStringLiteral("Beta")));
    TDataSet& p = *Data->PROJECTTbl;
    ASSERT_TRUE(p.Locate(QStringLiteral("Project Name"), QStringLiteral("Alpha")));
    const int before = p.RecordCount();
    // A refused delete must leave both the count and the current row alone, hence the check of the
    // name below.
    EXPECT_FALSE(RunAbortable([&] { p.Delete(); }));
    EXPECT_EQ(p.RecordCount(), before);
    EXPECT_EQ(p.FieldByName(QStringLiteral("Project Name"))->AsString(), QStringLiteral("Alpha"));

    OpenCaptions.clear();
    EXPECT_TRUE(Rename(QStringLiteral("Alpha"), QStringLiteral("Beta")));
    ASSERT_TRUE(p.Locate(QStringLiteral("Project Name"), QStringLiteral("Beta")));
    EXPECT_TRUE(RunAbortable([&] { p.Delete(); }));
    EXPECT_EQ(p.RecordCount(), before - 1);
}

TEST_F(MainDataRulesTest, LastGeologySetAndLastFormulaCannotBeDeleted) {
    TDataSet& sets = *Data->GEOLOGY_SETTbl;
    ASSERT_EQ(sets.RecordCount(), 1);
    EXPECT_FALSE(RunAbortable([&] { sets.Delete(); }));
    EXPECT_EQ(sets.RecordCount(), 1);
    sets.Append();
    sets.FieldByName(QStringLiteral("Geology Set Name"))->SetValue(QStringLiteral("Second"));
    sets.Post();
    // After Post the new set is current, so this deletes "Second" and the count goes from 2 back
    // to 1.
    EXPECT_TRUE(RunAbortable([&] { sets.Delete(); }));
    EXPECT_EQ(sets.RecordCount(), 1);

    TDataSet& formulae = *Data->CONVERSION_FORMULATbl;
    // Two formulas allow one delete, from 2 to 1; the next one would leave none and is refused.
    ASSERT_EQ(formulae.RecordCount(), 2);
    EXPECT_TRUE(RunAbortable([&] { formulae.Delete(); }));
    EXPECT_FALSE(RunAbortable([&] { formulae.Delete(); }));
    EXPECT_EQ(formulae.RecordCount(), 1);
}

} // namespace

} // namespace ostrel
