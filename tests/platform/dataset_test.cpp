#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ostrel {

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
            "CREATE TABLE [MASTER] ([Master ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Name] TEXT "
            "CHECK(length([Name]) <= 10)) STRICT;"
            "CREATE TABLE [DETAIL] ([Detail ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Master ID] INTEGER,"
            " [Depth] REAL CHECK([Depth] IS NULL OR [Depth] < 1000), [Count] INTEGER, [Flag] INTEGER NOT "
            "NULL) STRICT;"));
        MasterDef = {QStringLiteral("MASTER"),
                     {Def("Master ID", TFieldType::Counter), Def("Name", TFieldType::Text, 10)},
                     {},
                     {},
                     {}};
        DetailDef = {QStringLiteral("DETAIL"),
                     {Def("Detail ID", TFieldType::Counter), Def("Master ID", TFieldType::Int32),
                      Def("Depth", TFieldType::Float), Def("Count", TFieldType::Int16),
                      Def("Flag", TFieldType::Bool, 0, true)},
                     {},
                     {},
                     {}};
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

    // A calculated field "Twice" holding twice the depth.
    static void AddTwice(TDataSet& d, const char* format) {
        TFieldDef twice = Def("Twice", TFieldType::Float);
        twice.DisplayFormat = QString::fromUtf8(format);
        d.AddCalculatedField(twice);
        d.OnCalcFields = [](TDataSet& ds) {
            ds.FieldByName(QStringLiteral("Twice"))
                ->SetAsFloat(2 * ds.FieldByName(QStringLiteral("Depth"))->AsFloat());
        };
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
    for (d.First(); !d.Eof(); d.Next())
        EXPECT_EQ(d.FieldByName(QStringLiteral("Master ID"))->AsInteger(), a);
}

TEST_F(DataSetTest, OrderedQueryStaysEditable) {
    const std::vector<const TTableDef*> schema{&MasterDef, &DetailDef};
    TDataSet writer(&Conn, &DetailDef);
    writer.Open();
    for (double depth : {30.0, 10.0, 20.0})
        AddDetail(writer, depth);
    TQuery q(&Conn, QStringLiteral("SELECT DETAIL.*\nFROM DETAIL\nORDER BY DETAIL.[Depth];"), schema);
    q.Open();
    std::vector<double> depths;
    for (q.First(); !q.Eof(); q.Next())
        depths.push_back(q.FieldByName(QStringLiteral("Depth"))->AsFloat());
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

TEST(ParseUserNumber, ReadsBackWhatTheLocaleWrites) {
    // Hebrew, Arabic and Persian put a bidirectional mark before the minus sign.
    const QLocale locales[] = {
        QLocale(QLocale::Hebrew, QLocale::Israel), QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran), QLocale(QLocale::German, QLocale::Germany)};
    for (QLocale locale : locales) {
        QLocale::setDefault(locale);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        for (double v : {-1.5, -2.0, 1234.25, -0.001}) {
            const QString text = locale.toString(v, 'g', 17);
            SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
            EXPECT_EQ(ParseUserNumber(text), v);
        }
    }
    QLocale::setDefault(QLocale::c());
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
    // Too long for the column: refused as it is typed, naming the field.
    try {
        m.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("far too long a name"));
        ADD_FAILURE() << "a text longer than the column was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message.contains(QLatin1String("'Name'"))) << e.Message.toStdString();
    }
    EXPECT_EQ(m.GetState(), TDataSetState::Insert);
    m.Cancel();
    EXPECT_EQ(m.RecordCount(), 0);
    // A rule only the file knows still refuses the row, in words a user can read.
    d.Append();
    d.FieldByName(QStringLiteral("Flag"))->SetAsBoolean(true);
    d.FieldByName(QStringLiteral("Depth"))->SetAsFloat(5000);
    try {
        d.Post();
        ADD_FAILURE() << "the file's own CHECK did not refuse the row";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.Message.contains(QLatin1String("constraint failed"))) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(QLatin1String("'Depth'"))) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(QLatin1String("DETAIL"))) << e.Message.toStdString();
    }
    EXPECT_EQ(d.GetState(), TDataSetState::Insert);
    d.Cancel();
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
    AddTwice(d, "0.00");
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

TEST_F(DataSetTest, ValuesOutsideTheColumnAreRefusedWhenAssigned) {
    Conn.ExecuteScript(
        QStringLiteral("CREATE TABLE [RANGE] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Wide] INTEGER,"
                       " [Small] INTEGER, [Tiny] INTEGER, [Code] TEXT, [Real] REAL) STRICT;"));
    const TTableDef def{QStringLiteral("RANGE"),
                        {Def("Id", TFieldType::Counter), Def("Wide", TFieldType::Int32),
                         Def("Small", TFieldType::Int16), Def("Tiny", TFieldType::Byte),
                         Def("Code", TFieldType::Text, 3), Def("Real", TFieldType::Float)},
                        {},
                        {},
                        {}};
    TDataSet t(&Conn, &def);
    t.Open();
    t.Append();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* field;
        QVariant value;
        bool accepted;
    } cases[] = {
        {"Small", 32767, true},
        {"Small", 40000, false},
        {"Small", -32769, false},
        {"Tiny", 255, true},
        {"Tiny", 256, false},
        {"Tiny", -1, false},
        {"Wide", 2147483647.0, true},
        {"Wide", 3.0e9, false},
        {"Code", QStringLiteral("abc"), true},
        {"Code", QStringLiteral("abcd"), false},
        {"Code",
         QString::fromUtf8("\xF0\x9F\x98\x80"
                           "ab"),
         true},
        // A float beyond the 32-bit range would be stored as infinity.
        {"Real", 3.4e38, true},
        {"Real", 3.4028235e38, true}, // rounds to the largest float
        {"Real", 1e39, false},
        {"Real", -1e39, false},
        {"Real", inf, false},
        {"Real", -inf, false},
        {"Real", nan, false},
        {"Real", QStringLiteral("1e400"), false},
        {"Wide", inf, false},
        {"Tiny", nan, false},
    };
    for (const auto& c : cases) {
        TField* f = t.FieldByName(QString::fromUtf8(c.field));
        f->Clear();
        try {
            f->SetValue(c.value);
            EXPECT_TRUE(c.accepted) << c.field << " took " << c.value.toString().toStdString();
            EXPECT_FALSE(f->IsNull());
            if (f->DataType() == TFieldType::Float) {
                EXPECT_TRUE(std::isfinite(f->AsFloat()));
            }
        } catch (const std::runtime_error& e) { // EDatabaseError, EConvertError for text
            const QString message = QString::fromUtf8(e.what());
            EXPECT_FALSE(c.accepted) << e.what();
            EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(QString::fromUtf8(c.field)))) << e.what();
            EXPECT_TRUE(f->IsNull()) << "a refused value must leave the field as it was";
        }
    }
    // Typed text goes the same way.
    EXPECT_THROW(t.FieldByName(QStringLiteral("Small"))->SetText(QStringLiteral("99999")), EDatabaseError);
    t.Cancel();
}

TEST_F(DataSetTest, PostAndDeleteOfARowDeletedElsewhereRaiseAndKeepTheEdit) {
    TDataSet mine(&Conn, &MasterDef);
    mine.Open();
    AddMaster(mine, "a");
    AddMaster(mine, "b");
    TConnection other;
    other.Open(Conn.FileName());
    TDataSet theirs(&other, &MasterDef);
    theirs.Open();

    mine.First();
    mine.Edit();
    mine.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("typed"));
    theirs.First();
    theirs.Delete();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            attempt == 0 ? mine.Post() : mine.Delete();
            ADD_FAILURE() << "a write that changed no row was reported as done";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message.contains(QLatin1String("changed or deleted elsewhere")))
                << e.Message.toStdString();
        }
        EXPECT_EQ(mine.GetState(), TDataSetState::Edit);
        EXPECT_EQ(mine.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("typed"));
    }
    mine.Cancel();
    // Browsing, the same refusal for a delete; a refresh then shows what the file holds.
    EXPECT_THROW(mine.Delete(), EDatabaseError);
    EXPECT_EQ(mine.RecordCount(), 2);
    mine.Refresh();
    EXPECT_EQ(mine.RecordCount(), 1);
    EXPECT_EQ(mine.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("b"));
}

namespace {

// What another program on the same file holds now: the value of one column of one row.
QVariant StoredValue(const TConnection& c, const QString& table, const QString& column, qlonglong rowid) {
    TStatement st(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE rowid = ?1").arg(column, table));
    st.Bind(1, rowid);
    return st.Step() ? st.Column(0) : QVariant(QStringLiteral("(no row)"));
}

bool RefusedAsChangedElsewhere(const std::function<void()>& write) {
    try {
        write();
    } catch (const EDatabaseError& e) {
        return e.Message.contains(QLatin1String("changed or deleted elsewhere"));
    }
    return false;
}

} // namespace

TEST_F(DataSetTest, PostAndDeleteChangeTheRowOnlyWhileItHoldsWhatWasRead) {
    TDataSet mine(&Conn, &DetailDef);
    mine.Open();
    AddDetail(mine, 5); // Master ID and Count stay null: null compares with null
    AddDetail(mine, 6);
    TConnection other;
    other.Open(Conn.FileName());
    const QString detail = QStringLiteral("DETAIL");
    TField* depth = mine.FieldByName(QStringLiteral("Depth"));
    TField* count = mine.FieldByName(QStringLiteral("Count"));

    // Our own posts count as read: a float bound as a double compares with what the file stored.
    mine.First();
    for (double d : {0.3, 0.7}) {
        mine.Edit();
        depth->SetAsFloat(d);
        mine.Post();
    }
    mine.Edit();
    count->SetAsInteger(1);
    EXPECT_NO_THROW(mine.Post());
    mine.Edit();
    EXPECT_NO_THROW(mine.Post()) << "a post of nothing changed";

    // Another program stores a double that is no 32-bit float: a post of another column compares
    // with it as read and leaves it.
    other.ExecuteScript(QStringLiteral("UPDATE DETAIL SET [Depth] = 0.1 WHERE [Detail ID] = 1"));
    mine.Refresh();
    mine.First();
    mine.Edit();
    count->SetAsInteger(2);
    mine.Post();
    EXPECT_EQ(StoredValue(other, detail, QStringLiteral("Depth"), 1), QVariant(0.1));
    EXPECT_EQ(StoredValue(other, detail, QStringLiteral("Count"), 1), QVariant(2LL));

    // Another program changes a column of the row we edit: our post and delete are refused, the edit
    // stays, their value is kept.
    mine.Edit();
    count->SetAsInteger(3);
    other.ExecuteScript(QStringLiteral("UPDATE DETAIL SET [Flag] = 1 WHERE [Detail ID] = 1"));
    EXPECT_TRUE(RefusedAsChangedElsewhere([&] { mine.Post(); }));
    EXPECT_EQ(mine.GetState(), TDataSetState::Edit);
    EXPECT_EQ(count->AsInteger(), 3);
    mine.Cancel();
    EXPECT_TRUE(RefusedAsChangedElsewhere([&] { mine.Delete(); }));
    EXPECT_EQ(mine.RecordCount(), 2);
    EXPECT_EQ(StoredValue(other, detail, QStringLiteral("Flag"), 1), QVariant(1LL));
    EXPECT_EQ(StoredValue(other, detail, QStringLiteral("Count"), 1), QVariant(2LL));
    // Also a post that changes nothing does not pass the row off as current.
    mine.Edit();
    EXPECT_TRUE(RefusedAsChangedElsewhere([&] { mine.Post(); }));
    mine.Cancel();
    mine.Refresh();
    mine.Delete();
    EXPECT_EQ(StoredValue(other, detail, QStringLiteral("Flag"), 1), QVariant(QStringLiteral("(no row)")));
}

// Other tools read the decimal that was entered (0.8, not 0.800000011920929); the program reads back
// the same float, and its own posts still count as read.
TEST_F(DataSetTest, FloatsReachTheFileAsTheirShortestDecimal) {
    const struct {
        double Entered;
        double Stored;
    } cases[] = {{0.8, 0.8}, {0.1, 0.1}, {350.25, 350.25}, {987.654, 987.654}, {-1e-7, -1e-7}};
    TDataSet d(&Conn, &DetailDef);
    d.Open();
    for (const auto& c : cases)
        AddDetail(d, c.Entered);
    const QString detail = QStringLiteral("DETAIL");
    TField* depth = d.FieldByName(QStringLiteral("Depth"));
    d.Close();
    d.Open();
    for (qlonglong row = 1; const auto& c : cases) {
        EXPECT_EQ(StoredValue(Conn, detail, QStringLiteral("Depth"), row), QVariant(c.Stored)) << c.Entered;
        EXPECT_EQ(depth->AsFloat(), static_cast<double>(static_cast<float>(c.Entered))) << c.Entered;
        d.Next();
        ++row;
    }
    d.First();
    d.Edit();
    depth->SetAsFloat(0.3);
    d.Post();
    EXPECT_EQ(StoredValue(Conn, detail, QStringLiteral("Depth"), 1), QVariant(0.3));
    d.Edit();
    d.FieldByName(QStringLiteral("Count"))->SetAsInteger(1);
    EXPECT_NO_THROW(d.Post());
}

TEST_F(DataSetTest, ARowInsertedElsewhereUnderTheRowidOfOneDeletedIsNotOurs) {
    // A table without a key of its own, as LONGWALL and OPTIONS are: SQLite gives the next row the
    // largest rowid plus one, the rowid of the row just deleted.
    Conn.ExecuteScript(QStringLiteral("CREATE TABLE [PLAIN] ([Name] TEXT, [Width] REAL);"));
    const TTableDef def{QStringLiteral("PLAIN"),
                        {Def("Name", TFieldType::Text, 10), Def("Width", TFieldType::Float)},
                        {},
                        {},
                        {}};
    TDataSet mine(&Conn, &def);
    mine.Open();
    for (const char* name : {"a", "b"}) {
        mine.Append();
        mine.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8(name));
        mine.Post();
    }
    TConnection other;
    other.Open(Conn.FileName());
    other.ExecuteScript(QStringLiteral("DELETE FROM PLAIN WHERE rowid = 2;"
                                       "INSERT INTO PLAIN ([Name], [Width]) VALUES ('c', 7);"));
    ASSERT_EQ(StoredValue(other, QStringLiteral("PLAIN"), QStringLiteral("Name"), 2),
              QVariant(QStringLiteral("c")));
    mine.Last();
    mine.Edit();
    mine.FieldByName(QStringLiteral("Width"))->SetAsFloat(3);
    EXPECT_TRUE(RefusedAsChangedElsewhere([&] { mine.Post(); }));
    mine.Cancel();
    EXPECT_TRUE(RefusedAsChangedElsewhere([&] { mine.Delete(); }));
    EXPECT_EQ(StoredValue(other, QStringLiteral("PLAIN"), QStringLiteral("Width"), 2), QVariant(7.0));
}

TEST_F(DataSetTest, NumbersAndTextOtherProgramsStoredOpenAsTheyAre) {
    // Not STRICT: the file keeps infinity, text and numbers beyond the 32-bit range in REAL columns.
    Conn.ExecuteScript(QStringLiteral(
        "CREATE TABLE [LOOSE] ([Id] INTEGER PRIMARY KEY, [Depth] REAL, [Count] INTEGER, [Flag] INTEGER);"
        "INSERT INTO LOOSE VALUES (1, 9e999, 'many', 'maybe'), (2, 'abc', 9e999, 1), (3, 1e300, 1.5, 0),"
        " (4, -9e999, NULL, NULL);"));
    const TTableDef def{QStringLiteral("LOOSE"),
                        {Def("Id", TFieldType::Counter), Def("Depth", TFieldType::Float),
                         Def("Count", TFieldType::Int32), Def("Flag", TFieldType::Bool)},
                        {},
                        {},
                        {}};
    TDataSet d(&Conn, &def);
    ASSERT_NO_THROW(d.Open());
    ASSERT_EQ(d.RecordCount(), 4);
    const int depth = d.FieldByName(QStringLiteral("Depth"))->Index();
    const int count = d.FieldByName(QStringLiteral("Count"))->Index();
    const int flag = d.FieldByName(QStringLiteral("Flag"))->Index();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(d.RowValue(0, depth), QVariant(inf));
    EXPECT_EQ(d.RowValue(1, depth), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(d.RowValue(2, depth), QVariant(1e300)) << "beyond the range, not rounded to infinity";
    EXPECT_EQ(d.RowValue(3, depth), QVariant(-inf));
    EXPECT_EQ(d.RowValue(0, count), QVariant(QStringLiteral("many")));
    EXPECT_EQ(d.RowValue(1, count), QVariant(inf));
    EXPECT_EQ(d.RowValue(2, count), QVariant(2LL)) << "valid values read as before";
    EXPECT_EQ(d.RowValue(0, flag), QVariant(QStringLiteral("maybe")));
    EXPECT_EQ(d.RowDisplayText(1, depth), QStringLiteral("abc"));
    EXPECT_EQ(d.RowDisplayText(0, count), QStringLiteral("many"));
    EXPECT_EQ(d.RowDisplayText(0, flag), QStringLiteral("maybe"));
    EXPECT_EQ(d.RowDisplayText(1, count), QStringLiteral("INF"));
    // A post of another column compares with them as read and leaves them; assigning one is refused.
    for (int row : {0, 1}) {
        d.MoveTo(row);
        d.Edit();
        EXPECT_THROW(d.FieldByName(QStringLiteral("Depth"))->SetValue(d.RowValue(0, depth)), EDatabaseError);
        d.FieldByName(QStringLiteral("Flag"))->SetAsBoolean(true);
        EXPECT_NO_THROW(d.Post());
    }
    EXPECT_EQ(StoredValue(Conn, QStringLiteral("LOOSE"), QStringLiteral("Depth"), 1), QVariant(inf));
    EXPECT_EQ(StoredValue(Conn, QStringLiteral("LOOSE"), QStringLiteral("Depth"), 2),
              QVariant(QStringLiteral("abc")));
    EXPECT_EQ(StoredValue(Conn, QStringLiteral("LOOSE"), QStringLiteral("Count"), 1),
              QVariant(QStringLiteral("many")));
}

TEST_F(DataSetTest, OrderedDatasetKeepsItsOrderAfterEveryPost) {
    const std::vector<const TTableDef*> schema{&MasterDef, &DetailDef};
    TQuery q(&Conn, QStringLiteral("SELECT * FROM DETAIL ORDER BY [Depth]"), schema);
    q.Open();
    const auto depths = [&] {
        std::vector<double> v;
        for (int r = 0; r < q.RowCount(); ++r)
            v.push_back(q.RowValue(r, q.FieldByName(QStringLiteral("Depth"))->Index()).toDouble());
        return v;
    };
    for (double depth : {560.0, 540.0, 520.0, 580.0, 550.0}) {
        AddDetail(q, depth);
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Depth"))->AsFloat(), depth)
            << "the cursor stays on the posted row";
    }
    EXPECT_EQ(depths(), (std::vector<double>{520, 540, 550, 560, 580}));
    // An edit that changes the order key moves the row; the cursor goes with it.
    ASSERT_TRUE(q.Locate(QStringLiteral("Depth"), 520.0));
    q.Edit();
    q.FieldByName(QStringLiteral("Depth"))->SetAsFloat(570);
    std::vector<std::pair<TDataSetChange::TKind, int>> moves;
    q.AddObserver([&](const TDataSetChange& c) {
        if (c.Kind == TDataSetChange::TKind::RowsRemoved || c.Kind == TDataSetChange::TKind::RowsInserted)
            moves.emplace_back(c.Kind, c.First);
    });
    q.Post();
    EXPECT_EQ(depths(), (std::vector<double>{540, 550, 560, 570, 580}));
    EXPECT_EQ(q.RecNo(), 3);
    // A view sees the move as the row leaving its old place and arriving at its new one.
    EXPECT_EQ(moves, (std::vector<std::pair<TDataSetChange::TKind, int>>{
                         {TDataSetChange::TKind::RowsRemoved, 0}, {TDataSetChange::TKind::RowsInserted, 3}}));
    // A null key sorts first, as the file sorts it.
    q.Append();
    q.FieldByName(QStringLiteral("Flag"))->SetAsBoolean(false);
    q.Post();
    EXPECT_EQ(q.RecNo(), 0);
    const auto before = depths();
    q.Refresh();
    EXPECT_EQ(depths(), before) << "memory order and file order agree";
}

TEST_F(DataSetTest, RowsAreReadByIndexWithoutMovingTheCursor) {
    TDataSet d(&Conn, &DetailDef);
    AddTwice(d, "0.0");
    d.Open();
    for (double depth : {1.5, 2.5, 3.5})
        AddDetail(d, depth, depth > 2);
    TField* flag = d.FieldByName(QStringLiteral("Flag"));
    flag->DisplayValues = QStringLiteral("Yes;No");
    TField* depth = d.FieldByName(QStringLiteral("Depth"));
    depth->OnGetText = [](TField& f, QString& text, bool display) {
        text = (display ? QStringLiteral("d=") : QString()) + QString::number(f.AsFloat());
    };
    const int twiceIndex = d.FieldByName(QStringLiteral("Twice"))->Index();
    d.First();
    int scrolls = 0;
    d.AfterScroll = [&](TDataSet&) { ++scrolls; };
    EXPECT_EQ(d.RowDisplayText(2, flag->Index()), QStringLiteral("Yes"));
    EXPECT_EQ(d.RowDisplayText(0, flag->Index()), QStringLiteral("No"));
    EXPECT_EQ(d.RowDisplayText(1, depth->Index()), QStringLiteral("d=2.5"));
    EXPECT_EQ(d.RowEditText(1, depth->Index()), QStringLiteral("2.5"));
    EXPECT_EQ(d.RowDisplayText(2, twiceIndex), QStringLiteral("7.0"))
        << "calculated values exist for every row";
    EXPECT_EQ(d.RowDisplayText(7, depth->Index()), QString());
    EXPECT_FALSE(d.RowValue(0, 99).isValid());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(d.RecNo(), 0);

    // In edit state the edited row shows its edited values, and calculated fields follow at once.
    d.MoveTo(1);
    d.Edit();
    depth->SetAsFloat(10);
    EXPECT_DOUBLE_EQ(d.RowValue(1, twiceIndex).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("Twice"))->AsFloat(), 20.0);
    EXPECT_EQ(d.RowDisplayText(0, depth->Index()), QStringLiteral("d=1.5"));
    EXPECT_EQ(d.GetState(), TDataSetState::Edit) << "reading other rows posts nothing";
    d.Cancel();
    EXPECT_DOUBLE_EQ(d.RowValue(1, twiceIndex).toDouble(), 5.0);

    // Bookmarks survive a refresh and a re-sort.
    const TBookmark third = d.BookmarkAt(2);
    const TBookmark gone = d.BookmarkAt(0);
    d.First();
    d.Delete();
    d.Refresh();
    EXPECT_EQ(d.RowOfBookmark(third), 1);
    EXPECT_EQ(d.RowOfBookmark(gone), -1);
    EXPECT_FALSE(d.GotoBookmark(gone));
    EXPECT_TRUE(d.GotoBookmark(third));
    EXPECT_DOUBLE_EQ(depth->AsFloat(), 3.5);
}

TEST_F(DataSetTest, ChangesReachObserversOnceEachAndNotWhileSuspended) {
    using K = TDataSetChange::TKind;
    TDataSet d(&Conn, &DetailDef);
    std::vector<TDataSetChange> seen;
    const int id = d.AddObserver([&](const TDataSetChange& c) {
        if (c.Kind != K::CurrentChanged && c.Kind != K::StateChanged) seen.push_back(c);
    });
    const auto kinds = [&] {
        std::vector<std::pair<K, int>> v;
        for (const TDataSetChange& c : seen)
            v.emplace_back(c.Kind, c.First);
        seen.clear();
        return v;
    };
    d.Open();
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::Opened, -1}}));
    AddDetail(d, 1);
    AddDetail(d, 2);
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::RowsInserted, 0}, {K::RowsInserted, 1}}));
    d.First();
    d.Edit();
    d.FieldByName(QStringLiteral("Count"))->SetAsInteger(3);
    d.Post();
    // One change for the typed value, one for the post.
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::RowChanged, 0}, {K::RowChanged, 0}}));
    d.Delete();
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::RowsRemoved, 0}}));
    d.Refresh();
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::Refreshed, -1}}));

    d.DisableControls();
    d.DisableControls();
    AddDetail(d, 3);
    d.First();
    d.Delete();
    d.Refresh();
    d.EnableControls();
    EXPECT_TRUE(kinds().empty()) << "nothing while suspended";
    d.EnableControls();
    EXPECT_EQ(kinds(), (std::vector<std::pair<K, int>>{{K::Refreshed, -1}})) << "one reset when resumed";
    d.DisableControls();
    d.EnableControls();
    EXPECT_TRUE(kinds().empty()) << "no reset when nothing happened";

    d.RemoveObserver(id);
    AddDetail(d, 4);
    d.Close();
    EXPECT_TRUE(kinds().empty());
}

TEST_F(DataSetTest, ReadOnlyDatasetAndFlags) {
    TDataSet d(&Conn, &DetailDef);
    d.Open();
    AddDetail(d, 1);
    d.SetReadOnly(true);
    for (auto op : {&TDataSet::Edit, &TDataSet::Append, &TDataSet::Insert, &TDataSet::Delete})
        EXPECT_THROW((d.*op)(), EDatabaseError);
    EXPECT_EQ(d.GetState(), TDataSetState::Browse);
    EXPECT_EQ(d.RecordCount(), 1);
    d.SetReadOnly(false);
    TField* count = d.FieldByName(QStringLiteral("Count"));
    count->ReadOnly = true;
    d.Edit();
    EXPECT_THROW(count->SetAsInteger(1), EDatabaseError);
    d.Cancel();
    EXPECT_TRUE(count->Visible);
}

} // namespace ostrel
