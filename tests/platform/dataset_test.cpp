#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TFieldDef Def(const char* name, TFieldType type, int size = 0, bool required = false) {
    TFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.Type = type;
    d.Size = size;
    d.Required = required;
    return d;
}

// A master table and an ordered detail table, as the project tables are.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Conn.Open(Dir.filePath(QStringLiteral("d.mdb")), TConnection::TOpenMode::CreateNew);
        Conn.ExecuteScript(QStringLiteral(
            "CREATE TABLE [MASTER] ([Master ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Name] TEXT CHECK(length([Name]) <= 10)) STRICT;"
            "CREATE TABLE [DETAIL] ([Detail ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Master ID] INTEGER,"
            " [Depth] REAL, [Count] INTEGER, [Flag] INTEGER NOT NULL) STRICT;"));
        MasterDef = {QStringLiteral("MASTER"), {Def("Master ID", TFieldType::Counter), Def("Name", TFieldType::Text, 10)}, {}, {}, {}};
        DetailDef = {QStringLiteral("DETAIL"),
                     {Def("Detail ID", TFieldType::Counter), Def("Master ID", TFieldType::Int32), Def("Depth", TFieldType::Float),
                      Def("Count", TFieldType::Int16), Def("Flag", TFieldType::Bool, 0, true)},
                     {}, {}, {}};
    }

    int AddMaster(TDataSet& m, const char* name) {
        m.Append();
        m.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8(name));
        m.Post();
        return m.FieldByName(QStringLiteral("Master ID"))->AsInteger();
    }
    void AddDetail(TDataSet& d, double depth, bool flag = false) {
        d.Append();
        d.FieldByName(QStringLiteral("Depth"))->SetAsFloat(depth);
        d.FieldByName(QStringLiteral("Flag"))->SetAsBoolean(flag);
        d.Post();
    }

    QTemporaryDir Dir;
    TConnection Conn;
    TTableDef MasterDef, DetailDef;
};

} // namespace

TEST_F(DataSetTest, CounterIsReadBackAfterPostAndIsReadOnly) {
    TDataSet m(&Conn, &MasterDef);
    m.Open();
    const int a = AddMaster(m, "a");
    const int b = AddMaster(m, "b");
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(m.RecordCount(), 2);
    m.Edit();
    EXPECT_THROW(m.FieldByName(QStringLiteral("Master ID"))->SetAsInteger(99), EDatabaseError);
    m.Cancel();
}

TEST_F(DataSetTest, DetailFollowsMasterAndAppendedRowsGetTheLink) {
    TDataSet m(&Conn, &MasterDef);
    TDataSet d(&Conn, &DetailDef);
    d.SetMasterLink(m.Source(), QStringLiteral("Master ID"), QStringLiteral("Master ID"));
    m.Open();
    d.Open();
    const int a = AddMaster(m, "a");
    AddDetail(d, 1);
    AddDetail(d, 2);
    const int b = AddMaster(m, "b");
    EXPECT_EQ(d.RecordCount(), 0);
    AddDetail(d, 3);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Master ID"))->AsInteger(), b);
    ASSERT_TRUE(m.Locate(QStringLiteral("Master ID"), a));
    EXPECT_EQ(d.RecordCount(), 2);
    for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(d.FieldByName(QStringLiteral("Master ID"))->AsInteger(), a);
}

TEST_F(DataSetTest, OrderedQueryStaysEditable) {
    const std::vector<const TTableDef*> schema{&MasterDef, &DetailDef};
    TDataSet writer(&Conn, &DetailDef);
    writer.Open();
    for (double depth : {30.0, 10.0, 20.0}) AddDetail(writer, depth);
    TQuery q(&Conn, QStringLiteral("SELECT DETAIL.*\nFROM DETAIL\nORDER BY DETAIL.[Depth];"), schema);
    q.Open();
    std::vector<double> depths;
    for (q.First(); !q.Eof(); q.Next()) depths.push_back(q.FieldByName(QStringLiteral("Depth"))->AsFloat());
    EXPECT_EQ(depths, (std::vector<double>{10, 20, 30}));
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("Count"))->SetAsInteger(7);
    q.Post();
    writer.Refresh();
    ASSERT_TRUE(writer.Locate(QStringLiteral("Depth"), 10.0));
    EXPECT_EQ(writer.FieldByName(QStringLiteral("Count"))->AsInteger(), 7);
    EXPECT_THROW(TQuery(&Conn, QStringLiteral("SELECT * FROM DETAIL JOIN MASTER"), schema), EDatabaseError);
}

TEST_F(DataSetTest, FloatsAreHeldAsSinglePrecision) {
    TDataSet d(&Conn, &DetailDef);
    d.Open();
    AddDetail(d, 0.1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Depth"))->AsFloat(), static_cast<double>(0.1f));
    d.Close();
    d.Open();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Depth"))->AsFloat(), static_cast<double>(0.1f));
}

TEST_F(DataSetTest, TextThatIsNoNumberIsAConversionErrorAndKeepsTheValue) {
    TDataSet d(&Conn, &DetailDef);
    d.Open();
    AddDetail(d, 5);
    d.Edit();
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {{"Depth", "abc", "'abc' is not a valid floating point value."},
                 {"Count", "12x", "'12x' is not a valid integer value."},
                 {"Depth", "nan", "'nan' is not a valid floating point value."},
                 {"Depth", "inf", "'inf' is not a valid floating point value."},
                 {"Depth", "1,000", "'1,000' is not a valid floating point value."}};
    for (const auto& c : cases) {
        TField* f = d.FieldByName(QString::fromUtf8(c.field));
        const QVariant before = f->Value();
        try {
            f->SetText(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << " accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message.toStdString(), c.message);
        }
        EXPECT_EQ(f->Value(), before);
    }
    d.FieldByName(QStringLiteral("Depth"))->SetText(QStringLiteral(" 12.5 "));
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("Depth"))->AsFloat(), 12.5);
    d.FieldByName(QStringLiteral("Depth"))->SetText(QString());
    EXPECT_TRUE(d.FieldByName(QStringLiteral("Depth"))->IsNull());
    d.Cancel();
}

TEST_F(DataSetTest, ValidatorRefusalRestoresTheOldValue) {
    TDataSet d(&Conn, &DetailDef);
    d.Open();
    TField* depth = d.FieldByName(QStringLiteral("Depth"));
    depth->OnValidate = [](TField& f) {
        if (!f.IsNull() && f.AsFloat() <= 0) throw EWideException(QStringLiteral("must be positive"));
    };
    AddDetail(d, 4);
    d.Edit();
    EXPECT_THROW(depth->SetAsFloat(-1), EWideException);
    EXPECT_DOUBLE_EQ(depth->AsFloat(), 4.0);
    depth->Clear(); // a validator sees the null and lets it pass
    EXPECT_TRUE(depth->IsNull());
    d.Cancel();
    EXPECT_DOUBLE_EQ(depth->AsFloat(), 4.0);
}

TEST_F(DataSetTest, RequiredFieldAndDatabaseRefusalsKeepTheRowPending) {
    TDataSet m(&Conn, &MasterDef);
    TDataSet d(&Conn, &DetailDef);
    m.Open();
    d.Open();
    d.Append();
    EXPECT_THROW(d.Post(), EDatabaseError); // Flag is required
    EXPECT_EQ(d.GetState(), TDataSetState::Insert);
    d.Cancel();
    m.Append();
    m.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("far too long a name"));
    EXPECT_THROW(m.Post(), EDatabaseError); // the file's own CHECK refuses it
    EXPECT_EQ(m.GetState(), TDataSetState::Insert);
    m.Cancel();
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST_F(DataSetTest, SilentAbortInEventsLeavesDataUnchanged) {
    TDataSet m(&Conn, &MasterDef);
    m.Open();
    AddMaster(m, "keep");
    m.BeforeDelete = [](TDataSet&) { Abort(); };
    m.BeforeEdit = [](TDataSet&) { Abort(); };
    EXPECT_FALSE(RunAbortable([&] { m.Delete(); }));
    EXPECT_FALSE(RunAbortable([&] { m.Edit(); }));
    EXPECT_EQ(m.GetState(), TDataSetState::Browse);
    m.BeforeDelete = nullptr;
    m.Refresh();
    EXPECT_EQ(m.RecordCount(), 1);
    EXPECT_TRUE(RunAbortable([&] { m.Delete(); }));
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST_F(DataSetTest, CursorEventsAndDisplayTexts) {
    TDataSet d(&Conn, &DetailDef);
    TFieldDef twice = Def("Twice", TFieldType::Float);
    twice.DisplayFormat = QStringLiteral("0.00");
    d.AddCalculatedField(twice);
    d.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("Twice"))->SetAsFloat(2 * ds.FieldByName(QStringLiteral("Depth"))->AsFloat());
    };
    d.Open();
    EXPECT_TRUE(d.Eof());
    EXPECT_TRUE(d.IsEmpty());
    AddDetail(d, 1.25, true);
    AddDetail(d, 3, false);
    d.FieldByName(QStringLiteral("Flag"))->DisplayValues = QStringLiteral("Mined;Unmined");
    d.First();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Twice"))->DisplayText(), QStringLiteral("2.50"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Flag"))->DisplayText(), QStringLiteral("Mined"));
    d.Next();
    EXPECT_FALSE(d.Eof());
    EXPECT_EQ(d.FieldByName(QStringLiteral("Flag"))->DisplayText(), QStringLiteral("Unmined"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Count"))->DisplayText(), QString()); // null shows empty
    d.Next();
    EXPECT_TRUE(d.Eof());
    EXPECT_FALSE(d.Locate(QStringLiteral("Depth"), 9.0));
    EXPECT_EQ(d.RecNo(), 1);
    EXPECT_THROW(d.FieldByName(QStringLiteral("Nope")), EDatabaseError);
}
