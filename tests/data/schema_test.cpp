#include "data/child_data.h"
#include "data/schema.h"
#include "data/seed.h"
#include "data/seed_texts.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "tests/support/demo_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace ostrel {

namespace {

struct TColumnInfo {
    QString Type;
    bool NotNull = false;
};

std::map<QString, TColumnInfo> Columns(TConnection& c, const QString& table) {
    TStatement st(c, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?1)"));
    st.Bind(1, table);
    std::map<QString, TColumnInfo> out;
    while (st.Step())
        out[st.Column(0).toString()] = {st.Column(1).toString(), st.Column(2).toInt() != 0};
    return out;
}

bool Refused(TConnection& c, const QString& sql, const std::vector<QVariant>& params) {
    try {
        TCommand cmd(&c, sql);
        cmd.Parameters = params;
        cmd.Execute();
        return false;
    } catch (const EDatabaseError&) {
        return true;
    }
}

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { Conn.Open(File); }
    TDemoDatabase Db;
    QString File = Db.File();
    TConnection Conn;
};

} // namespace

TEST_F(SchemaTest, EveryTableAndColumnExistsWithItsExactName) {
    // A few columns spelled out, so that a typo in the table list itself is caught too.
    const std::pair<const char*, const char*> spotChecks[] = {
        {"OPTIONS", "Stress 45 Colour"},         {"OPTIONS", "Mined Coal Seam Pattern"},
        {"FLOOR", "Gas Release Zone"},           {"LONGWALL", "LW Ratio"},
        {"DRAW_TEXTBOX", "Draw Text Box ID"},    {"SV_CONVERSION", "SV Conversion ID"},
        {"CALCULATED_FRACTURE", "Raw Fracture"}, {"STRINGTABLE", "Can Modify"},
        {"CALCULATED_SV", "Sonic Velocity"},
    };
    for (const auto& [table, column] : spotChecks)
        EXPECT_TRUE(Columns(Conn, QString::fromUtf8(table)).count(QString::fromUtf8(column)))
            << table << "." << column;
    for (const TTableDef* t : schema::AllTables()) {
        const auto cols = Columns(Conn, t->Name);
        for (const TFieldDef& f : t->Fields) {
            ASSERT_TRUE(cols.count(f.Name)) << t->Name.toStdString() << "." << f.Name.toStdString();
            const QString expected = f.Type == TFieldType::Float  ? QStringLiteral("REAL")
                                     : f.Type == TFieldType::Text ? QStringLiteral("TEXT")
                                                                  : QStringLiteral("INTEGER");
            EXPECT_EQ(cols.at(f.Name).Type, expected) << f.Name.toStdString();
        }
    }
    EXPECT_TRUE(Columns(Conn, QStringLiteral("SEAM")).at(QStringLiteral("Mined")).NotNull);
    EXPECT_NO_THROW(schema::CheckTables(Conn));
}

TEST_F(SchemaTest, NamedIndexesExist) {
    for (const char* name :
         {"PROJECT_IDX_2", "WORKING_SEAM_IDX", "LITHOLOGY_IDX_2", "OPTIONS_IDX", "RSION_FORMULA_IDX_2",
          "SV_CONVERSION_IDX", "SV_CONVERSION_IDX_2", "UCS_CONVERSION_IDX_2", "DRAW_TEXTBOX_IDX_2",
          "CALCULATED_STRESS_IDX_2", "GEOLOGY_IDX_2"}) {
        TStatement st(Conn, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type='index' AND name=?1"));
        st.Bind(1, QString::fromUtf8(name));
        EXPECT_TRUE(st.Step()) << name;
    }
}

TEST_F(SchemaTest, TheFileItselfRefusesBadValues) {
    struct Case {
        const char* sql;
        std::vector<QVariant> params;
    };
    const Case cases[] = {
        {"INSERT INTO PROJECT ([Project Name]) VALUES (?1)", {QString(51, QLatin1Char('x'))}},
        {"INSERT INTO LITHOLOGY ([Project ID], [Depth From]) VALUES (1, ?1)", {QStringLiteral("abc")}},
        {"INSERT INTO LITHOLOGY ([Project ID], [Sonic Velocity]) VALUES (1, ?1)", {40000}},
        {"INSERT INTO FLOOR ([Project ID], [Roof Data]) VALUES (1, ?1)", {256}},
        {"INSERT INTO SEAM ([Project ID], [Mined]) VALUES (1, ?1)", {2}},
        {"INSERT INTO SEAM ([Project ID], [Mined]) VALUES (1, ?1)", {QVariant()}},
        {"INSERT INTO WORKING_SEAM ([Project ID], [Seam Thickness]) VALUES (1, ?1)", {10.5}},
        {"INSERT INTO LITHOLOGY ([Project ID], [Depth From]) VALUES (?1, 1)", {999}}, // no such project
        {"INSERT INTO STRINGTABLE ([Custom Language ID], [Text]) VALUES (1, ?1)",
         {QString(256, QLatin1Char('t'))}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refused(Conn, QString::fromUtf8(c.sql), c.params)) << c.sql;
    EXPECT_FALSE(Refused(Conn, QStringLiteral("INSERT INTO PROJECT ([Project Name]) VALUES (?1)"),
                         {QString(50, QLatin1Char('x'))}));
}

TEST_F(SchemaTest, DeletingAProjectTakesOnlyItsRows) {
    TCommand(&Conn, QStringLiteral("INSERT INTO PROJECT ([Project Name]) VALUES ('Other')")).Execute();
    const qint64 other = Conn.LastInsertRowId();
    for (qint64 p : {qint64(1), other}) {
        TCommand add(&Conn,
                     QStringLiteral("INSERT INTO DRAW_OBJECT ([Project ID], [Name]) VALUES (?1, 'n')"));
        add.Parameters = {p};
        add.Execute();
    }
    // The annotation store clears one project's objects with a bound project number.
    TCommand del(&Conn, QStringLiteral("DELETE FROM DRAW_OBJECT WHERE [Project ID] = ?1"));
    del.Parameters = {other};
    EXPECT_EQ(del.Execute(), 1);
    TStatement count(Conn, QStringLiteral("SELECT count(*) FROM DRAW_OBJECT WHERE [Project ID] = 1"));
    count.Step();
    EXPECT_EQ(count.Column(0).toInt(), 1);
    TCommand(&Conn, QStringLiteral("DELETE FROM PROJECT WHERE [Project ID] = 1")).Execute();
    TStatement left(
        Conn, QStringLiteral("SELECT (SELECT count(*) FROM LITHOLOGY) + (SELECT count(*) FROM OPTIONS)"));
    left.Step();
    EXPECT_EQ(left.Column(0).toInt(), 0);
}

TEST_F(SchemaTest, SeedHoldsEveryTextReferenceTablesAndAComputableDemo) {
    TStatement texts(
        Conn,
        QStringLiteral(
            "SELECT count(*), count(DISTINCT Identifier) FROM STRINGTABLE WHERE [Custom Language ID] = 1"));
    texts.Step();
    EXPECT_EQ(texts.Column(0).toInt(), kEnglishTextCount);
    EXPECT_EQ(texts.Column(1).toInt(), kEnglishTextCount);
    TStatement lang(
        Conn, QStringLiteral("SELECT [Custom Language] FROM CUSTOM_LANGUAGE WHERE [Custom Language ID] = 1"));
    ASSERT_TRUE(lang.Step());
    EXPECT_EQ(lang.Column(0).toString(), QStringLiteral("English"));

    TChildData child(File);
    ASSERT_TRUE(child.LocateProject(1));
    EXPECT_EQ(child.WORKING_SEAMTbl->RecordCount(), 1);
    EXPECT_EQ(child.LONGWALLTbl->RecordCount(), 1);
    EXPECT_EQ(child.FLOORTbl->RecordCount(), 1);
    EXPECT_EQ(child.OPTIONSTbl->RecordCount(), 1);
    const double roof = child.WORKING_SEAMTbl->FieldByName(QStringLiteral("Seam Depth"))->AsFloat();
    const double base =
        roof + child.WORKING_SEAMTbl->FieldByName(QStringLiteral("Seam Thickness"))->AsFloat();
    std::set<double> boundaries;
    double top = 1e9, bottom = -1;
    for (child.LITHOLOGYTbl->First(); !child.LITHOLOGYTbl->Eof(); child.LITHOLOGYTbl->Next()) {
        const double from = child.LITHOLOGYTbl->FieldByName(QStringLiteral("Depth From"))->AsFloat();
        const double to = child.LITHOLOGYTbl->FieldByName(QStringLiteral("Depth To"))->AsFloat();
        EXPECT_GT(child.LITHOLOGYTbl->FieldByName(QStringLiteral("Sonic Velocity"))->AsInteger(), 0);
        EXPECT_GT(child.LITHOLOGYTbl->FieldByName(QStringLiteral("UCS"))->AsInteger(), 0);
        if (bottom >= 0) {
            EXPECT_DOUBLE_EQ(from, bottom) << "gap at " << from;
        }
        boundaries.insert(from);
        top = std::min(top, from);
        bottom = to;
    }
    EXPECT_TRUE(boundaries.count(roof));
    EXPECT_TRUE(boundaries.count(base));
    EXPECT_LE(top, roof - 150);
    EXPECT_GE(bottom, base + 150);
    int mined = 0;
    for (child.SEAMTbl->First(); !child.SEAMTbl->Eof(); child.SEAMTbl->Next())
        mined += child.SEAMTbl->FieldByName(QStringLiteral("Mined"))->AsBoolean();
    EXPECT_EQ(mined, 1);
    EXPECT_GE(child.GEOLOGYTbl->RecordCount(), 8);
    EXPECT_GE(child.CONVERSION_FORMULATbl->RecordCount(), 1);
}

TEST(CreateDatabase, RefusesToOverwriteWithoutForce) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.mdb"));
    CreateDatabase(file, {});
    EXPECT_THROW(CreateDatabase(file, {}), EDatabaseError);
    TCreateOptions force;
    force.Force = true;
    force.Demo = true;
    EXPECT_NO_THROW(CreateDatabase(file, force));
    TChildData child(file);
    EXPECT_EQ(child.PROJECTTbl->RecordCount(), 1);
}

// A reader's older snapshot keeps the last commit in the log: removing the log would lose it.
TEST(CreateDatabase, ForceKeepsAFileWhoseLogAnotherConnectionHolds) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("z.mdb"));
    CreateDatabase(file, {});
    TConnection writer;
    writer.Open(file);
    TConnection reader;
    reader.Open(file);
    reader.ExecuteScript(QStringLiteral("BEGIN; SELECT count(*) FROM PROJECT;"));
    writer.ExecuteScript(QStringLiteral("INSERT INTO PROJECT ([Project Name]) VALUES ('last commit');"));
    TCreateOptions force;
    force.Force = true;
    EXPECT_THROW(CreateDatabase(file, force), EDatabaseError);
    reader.ExecuteScript(QStringLiteral("COMMIT;"));
    reader.Close();
    writer.Close();
    TConnection after;
    after.Open(file);
    TStatement st(after, QStringLiteral("SELECT count(*) FROM PROJECT WHERE [Project Name] = 'last commit'"));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Column(0).toInt(), 1);
}

TEST(CreateDatabase, ReportsAMissingTableByName) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("y.mdb"));
    CreateDatabase(file, {});
    {
        TConnection c;
        c.Open(file);
        c.ExecuteScript(QStringLiteral("DROP TABLE SEAM"));
    }
    try {
        TChildData child(file);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("SEAM"))) << e.what();
        EXPECT_TRUE(e.Message.contains(file)) << e.what();
    }
}

} // namespace ostrel
