/*
 * Checks what opening a database file does to it when the file is older, current, newer,
 * incomplete or marked by another program. Typically a test shapes a demo file with raw SQL on a
 * plain connection, opens it through TChildData, which upgrades it, refuses it or gives read-only
 * access, and then looks at the file again through a new connection or byte by byte. The objects
 * that hold the file open live in inner blocks, so that they are gone before the file is looked
 * at. Tests that compare bytes first put the file into the rollback journal's mode, since only the
 * main file is compared.
 */
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/seed.h"
#include "data/seed_texts.h"
#include "platform/db/errors.h"

#include "tests/support/demo_database.h"
#include "tests/support/older_file.h"
#include <QFile>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

// Takes in the whole file, so that a comparison also catches a change in the header that no query
// would show. A file that cannot be opened reads as empty.
QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { File = Db.File(); }
    // Returns the first column of the first row as text. Each call opens its own read-only
    // connection, so asking cannot alter the file, and the answer comes from the file and not from
    // the state of an object under test. No row gives an empty string, which toInt() turns into 0.
    QString Value(const QString& sql) {
        TConnection c;
        c.Open(File, TConnection::TOpenMode::ReadOnly);
        TStatement st(c, sql);
        return st.Step() ? st.Column(0).toString() : QString();
    }
    // Changes the file behind the back of TChildData: a plain connection runs no upgrade, so the
    // file stays in the shape the script gives it until a test opens it properly.
    void Run(const QString& sql) {
        TConnection c;
        c.Open(File);
        c.ExecuteScript(sql);
    }

    TDemoDatabase Db;
    // The file that Value() and Run() work on. Tests that loop over cases point it at a database
    // of their own for each case, and both helpers follow.
    QString File;
};

} // namespace

TEST_F(UpgradeTest, NewFilesCarryTheCurrentVersion) {
    EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
    // SQLite reports 0 for a file whose version was never set, so the current version has to be at
    // least 1 to be told from that.
    EXPECT_GE(schema::CurrentVersion(), 1);
}

TEST_F(UpgradeTest, AnOlderFileGetsTheMissingTextsAndKeepsItsOwnRows) {
    // Taking away the first and the last text of the list shows that gaps at both ends are found.
    // The DELETE names no language, so these identifiers go from each language in the file.
    const int first = kEnglishTexts[0].Identifier;
    const int last = kEnglishTexts[kEnglishTextCount - 1].Identifier;
    // A file of an earlier version: no version, fewer texts, and a text the user reworded.
    Run(QStringLiteral("PRAGMA user_version = 0; DELETE FROM STRINGTABLE WHERE Identifier IN (%1, %2);"
                       "UPDATE STRINGTABLE SET Text = 'Mine' WHERE Identifier = %3;")
            .arg(first)
            .arg(last)
            .arg(kEnglishTexts[1].Identifier));
    // The keys that survive the deletion, in ascending order and joined by commas. If they were
    // 2,3,4 and the upgrade added 9, the later list would be 2,3,4,9 and still start with this
    // one; a renumbered or reused key would break the prefix.
    const QString before = Value(QStringLiteral(
        "SELECT group_concat(id) FROM (SELECT [String ID] AS id FROM STRINGTABLE ORDER BY 1)"));
    {
        // The upgrade runs inside the constructor. The block ends before the checks, so they read
        // what was left in the file.
        TChildData child(File);
        EXPECT_EQ(child.Access, schema::TFileAccess::ReadWrite);
    }
    EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
    EXPECT_EQ(
        Value(QStringLiteral("SELECT count(*) FROM STRINGTABLE WHERE [Custom Language ID] = 1")).toInt(),
        kEnglishTextCount);
    EXPECT_EQ(Value(QStringLiteral(
                        "SELECT Text FROM STRINGTABLE WHERE [Custom Language ID] = 1 AND Identifier = %1")
                        .arg(last)),
              QString::fromUtf8(kEnglishTexts[kEnglishTextCount - 1].Text));
    EXPECT_EQ(Value(QStringLiteral(
                        "SELECT Text FROM STRINGTABLE WHERE [Custom Language ID] = 1 AND Identifier = %1")
                        .arg(kEnglishTexts[1].Identifier)),
              QStringLiteral("Mine"));
    // Existing rows keep their keys: the new texts come after them.
    EXPECT_TRUE(
        Value(QStringLiteral(
                  "SELECT group_concat(id) FROM (SELECT [String ID] AS id FROM STRINGTABLE ORDER BY 1)"))
            .startsWith(before));
    // A file at the current version with every text is opened without a write.
    TConnection c;
    c.Open(File);
    // The return value tells whether anything had to be written, so false shows that the first
    // upgrade was complete and that repeating it is harmless.
    EXPECT_FALSE(schema::UpgradeSchema(c));
}

TEST_F(UpgradeTest, StepHelpersAddWhatIsMissingAndNothingElse) {
    Run(QStringLiteral("ALTER TABLE OPTIONS DROP COLUMN [Show Extra Heading]; DROP TABLE DRAW_TEXTBOX;"));
    // The version is still the current one, so the missing column and table are not put down to
    // age and opening throws. The braces matter: as a statement, TChildData(File) with parentheses
    // would declare a variable named File instead of opening the file.
    EXPECT_THROW(TChildData{File}, EDatabaseError);
    TConnection c;
    c.Open(File);
    {
        // The second pair of calls runs in the same transaction as the first, so the helpers must
        // recognise a column and a table that are not committed yet.
        TTransaction tx(c);
        schema::AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Show Extra Heading"));
        schema::AddMissingTable(c, QStringLiteral("DRAW_TEXTBOX"));
        // Run twice: already there, so nothing happens.
        schema::AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Show Extra Heading"));
        schema::AddMissingTable(c, QStringLiteral("DRAW_TEXTBOX"));
        tx.Commit();
    }
    // The call passes names alone, so the column's definition has to come from the schema. A name
    // that the schema does not know is an error and not a reason to invent a column.
    EXPECT_THROW(schema::AddMissingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("Nope")),
                 EDatabaseError);
    EXPECT_NO_THROW(schema::CheckTables(c));
    c.Close();
    // Dropping the column took its values along, and adding it again does not invent any: the one
    // options row that was there now holds NULL.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT count(*) FROM OPTIONS WHERE [Show Extra Heading] IS NULL")).toInt(), 1);
    // SQLite drops a table's indexes together with the table, so the helper has to create them
    // again along with it.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'DRAW_TEXTBOX_IDX_2'")).toInt(),
        1);
    EXPECT_EQ(Value(QStringLiteral("SELECT [Project Name] FROM PROJECT")), DemoProjectName());
}

TEST_F(UpgradeTest, AVersionOneFileGainsTheLockColumnAndKeepsItsAnnotations) {
    // A file of the first version: annotations without the lock column.
    Run(QStringLiteral(
        "ALTER TABLE DRAW_OBJECT DROP COLUMN [Lock Position]; PRAGMA user_version = 1;"
        "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Y0, Z0, XD, YD, ZD, XS, YS, ZS, "
        "Colour, Style, Width, [Back Colour], [Back Style], Name, Views) "
        "VALUES (1, 19, 0, 0, 0, 10, 0, 20, 100, 100, 100, 0, 0, 1, 0, 0, 'Kept', 2);"));
    {
        TChildData child(File);
        EXPECT_EQ(child.Access, schema::TFileAccess::ReadWrite);
    }
    EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
    // In SQL, joining text with NULL gives NULL, which would hide the name as well. The ifnull()
    // puts a word in its place, so one string shows both that the row survived and that the new
    // column was left unset.
    EXPECT_EQ(Value(QStringLiteral("SELECT Name || ':' || ifnull([Lock Position], 'null') FROM DRAW_OBJECT")),
              QStringLiteral("Kept:null"));
}

TEST_F(UpgradeTest, ANewerFileIsOpenedReadOnlyAndLeftAsItIs) {
    Run(QStringLiteral("PRAGMA user_version = %1;").arg(schema::CurrentVersion() + 1));
    // The missing text is the bait: an upgrade would put it back, and the count further down would
    // then be the full number instead of one less.
    Run(QStringLiteral("DELETE FROM STRINGTABLE WHERE Identifier = %1;").arg(kEnglishTexts[0].Identifier));
    {
        TChildData child(File);
        EXPECT_EQ(child.Access, schema::TFileAccess::ReadOnlyNewer);
        EXPECT_TRUE(child.Connection.IsReadOnly());
        ASSERT_TRUE(child.LocateProject(1));
        // The project is located first, so that the exception comes from the read-only access and
        // not from a dataset without a current record. The next check goes past the datasets and
        // shows that plain SQL is refused as well.
        EXPECT_THROW(child.LONGWALLTbl->Edit(), EDatabaseError);
        EXPECT_THROW(child.Connection.ExecuteScript(QStringLiteral("DELETE FROM SEAM")), EDatabaseError);
    }
    EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion() + 1);
    EXPECT_EQ(
        Value(QStringLiteral("SELECT count(*) FROM STRINGTABLE WHERE [Custom Language ID] = 1")).toInt(),
        kEnglishTextCount - 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM SEAM")).toInt(), 4);
}

TEST_F(UpgradeTest, AFileBeforeTheSeamGasTableGetsItsSettingsWithTheirDefaultsAndItsTable) {
    // As version 2 wrote it: no seam gas settings in OPTIONS, no table for the exported seam rows.
    Run(QStringLiteral("PRAGMA user_version = 2; ALTER TABLE OPTIONS DROP COLUMN [Relaxation Threshold];"
                       "ALTER TABLE OPTIONS DROP COLUMN [Coal Density]; DROP TABLE CALCULATED_SEAM_GAS;"));
    // A setting that the upgrade has no business with, kept to show that adding columns leaves its
    // neighbours in the same row alone.
    const QString colours = Value(QStringLiteral("SELECT [Low Relaxation Colour] FROM OPTIONS"));
    {
        TChildData child(File);
        EXPECT_EQ(child.Access, schema::TFileAccess::ReadWrite);
        TAllData all(&child);
        ASSERT_TRUE(child.LocateProject(1));
        // Load() reads the rows of the project located just before, so the order of these two
        // calls matters.
        all.Load();
        EXPECT_FLOAT_EQ(all.OptionsData->RelaxationThreshold, 10);
        EXPECT_FLOAT_EQ(all.OptionsData->CoalDensity, 1.4f);
    }
    EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
    // Here the file itself must hold the defaults, not just the loaded snapshot. SQLite writes the
    // real number 10 as 10.0; a 1.4 that had passed through a float would come out as
    // 1.39999997615814 and fail the comparison.
    EXPECT_EQ(Value(QStringLiteral("SELECT [Relaxation Threshold] || ' ' || [Coal Density] FROM OPTIONS")),
              QStringLiteral("10.0 1.4"));
    EXPECT_EQ(Value(QStringLiteral("SELECT [Low Relaxation Colour] FROM OPTIONS")), colours);
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM CALCULATED_SEAM_GAS")).toInt(), 0);
}

TEST_F(UpgradeTest, AFileBeforeAllOrNothingExportsGetsTheNewFailureTextUnlessTheUserRewordedIt) {
    const QString seeded =
        QStringLiteral("The export failed; the rows written before the failure stay in the database.\n%s");
    // Only a text equal to the old seed to the last character counts as untouched. In the third
    // case one added space is enough to make it the user's own, and it is kept.
    const struct {
        QString held;
        bool replaced;
    } cases[] = {
        {seeded, true},
        {QStringLiteral("Export kaputt: %s"), false},
        {seeded + QLatin1Char(' '), false},
    };
    for (const auto& c : cases) {
        TDemoDatabase db;
        File = db.File();
        {
            TConnection conn;
            conn.Open(File);
            // No language is named, so the row for 5404 in each language receives the held text;
            // the checks below look at language 1.
            TStatement st(conn, QStringLiteral("UPDATE STRINGTABLE SET Text = ?1 WHERE Identifier = 5404"));
            st.Bind(1, c.held);
            st.Step();
            // Marks the file as written before the text was changed, so that the step which
            // replaces it is due.
            conn.SetUserVersion(3);
        }
        {
            TChildData child(File);
            EXPECT_EQ(child.Access, schema::TFileAccess::ReadWrite);
        }
        EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
        const QString now = Value(QStringLiteral(
            "SELECT Text FROM STRINGTABLE WHERE [Custom Language ID] = 1 AND Identifier = 5404"));
        if (c.replaced) {
            EXPECT_NE(now.toStdString(), seeded.toStdString());
            // The message is formatted with one argument, so the new wording must still have
            // exactly one place for it.
            EXPECT_EQ(now.count(QStringLiteral("%s")), 1);
            QString seed;
            // The seed is searched by identifier, because a position in the list says nothing
            // lasting about a text.
            for (int i = 0; i < kEnglishTextCount; ++i)
                if (kEnglishTexts[i].Identifier == 5404) seed = QString::fromUtf8(kEnglishTexts[i].Text);
            EXPECT_EQ(now, seed);
        } else {
            EXPECT_EQ(now, c.held);
        }
        // One row means that the text was changed in place and that no second row was added beside
        // the old one.
        EXPECT_EQ(
            Value(
                QStringLiteral(
                    "SELECT count(*) FROM STRINGTABLE WHERE [Custom Language ID] = 1 AND Identifier = 5404"))
                .toInt(),
            1);
    }
}

TEST_F(UpgradeTest, AnOlderFileIsReadAsItsUpgradeWouldShowItWithoutAByteChanging) {
    for (const int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        TDemoDatabase db;
        File = db.File();
        MakeOlderFile(File, version);
        // The insert leaves out Lock Position, which a version 1 file does not have, so the same
        // statement serves each version in the loop.
        Run(QStringLiteral(
            "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Y0, Z0, XD, YD, ZD, XS, YS, ZS, "
            "Colour, Style, Width, [Back Colour], [Back Style], Name, Views) "
            "VALUES (1, 19, 0, 0, 0, 10, 0, 20, 100, 100, 100, 0, 0, 1, 0, 0, 'Kept', 2);"));
        // In the rollback journal's mode, as another tool may leave it: a switch would show in its header.
        Run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        const QByteArray before = Bytes(File);
        {
            TChildData child(File, schema::TOpenIntent::Read);
            EXPECT_EQ(child.Access, schema::TFileAccess::ReadOnly);
            ASSERT_TRUE(child.LocateProject(1));
            TAllData all(&child);
            all.Load();
            // The file has no column for these two settings, and a read must not add one; the
            // values have to be supplied on the way into the snapshot.
            EXPECT_FLOAT_EQ(all.OptionsData->RelaxationThreshold, 10);
            EXPECT_FLOAT_EQ(all.OptionsData->CoalDensity, 1.4f);
            EXPECT_FALSE(all.LithologyData->Items.empty());
            ASSERT_EQ(child.DRAW_OBJECTTbl->RecordCount(), 1);
            EXPECT_EQ(child.DRAW_OBJECTTbl->FieldByName(QStringLiteral("Name"))->AsString(),
                      QStringLiteral("Kept"));
            EXPECT_TRUE(child.DRAW_OBJECTTbl->FieldByName(QStringLiteral("Lock Position"))->IsNull());
            // Version 2 and earlier had no such table. The dataset built from the schema's
            // definition must still open and show no rows, as it would after an upgrade.
            TDataSet gas(&child.Connection, &schema::Table(QStringLiteral("CALCULATED_SEAM_GAS")));
            gas.Open();
            EXPECT_EQ(gas.RecordCount(), 0);
            EXPECT_THROW(child.OPTIONSTbl->Edit(), EDatabaseError);
        }
        EXPECT_EQ(Bytes(File), before);
    }
}

TEST_F(UpgradeTest, AFileThatIsNotUpgradedKeepsEveryByteAndItsJournalMode) {
    const struct {
        const char* Name;
        QString Sql;
        bool Opens;
    } cases[] = {
        {"newer", QStringLiteral("PRAGMA user_version = %1;").arg(schema::CurrentVersion() + 1), true},
        // Left half made by another program: the current version, yet a column and a text are missing.
        {"half made",
         QStringLiteral("ALTER TABLE OPTIONS DROP COLUMN [Show Extra Heading]; DELETE FROM STRINGTABLE "
                        "WHERE Identifier = %1;")
             .arg(kEnglishTexts[0].Identifier),
         false},
        // An older file whose upgrade cannot complete: a table no step adds is missing.
        {"upgrade fails", QStringLiteral("PRAGMA user_version = 1; DROP TABLE DRAW_TEXTBOX;"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDemoDatabase db;
        File = db.File();
        Run(c.Sql);
        // Run last, so that the changes made above are in the main file, the only one that Bytes()
        // reads.
        Run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        const QByteArray before = Bytes(File);
        // Bytes 18 and 19 of an SQLite header are 1 in a rollback journal mode and 2 with a
        // write-ahead log. Checking them first makes sure that the comparison below could reveal a
        // switch.
        ASSERT_EQ(before.mid(18, 2), QByteArray("\x01\x01"));
        if (c.Opens) {
            TChildData child(File);
            EXPECT_EQ(child.Access, schema::TFileAccess::ReadOnlyNewer);
        } else {
            EXPECT_THROW(TChildData{File}, EDatabaseError);
        }
        // For the failed upgrade this means that the steps already done were undone without a
        // trace, the version number included.
        EXPECT_EQ(Bytes(File), before);
    }
}

TEST_F(UpgradeTest, OurFilesCarryTheApplicationIdAndOlderOnesGetItWhenUpgraded) {
    EXPECT_EQ(Value(QStringLiteral("PRAGMA application_id")).toInt(), schema::kApplicationID);
    // An id of 0 is what SQLite reports when none was set, so such a file is accepted and marked
    // on upgrade. An id that is set but is not ours makes the open fail, even at the current
    // version.
    const struct {
        const char* Name;
        int Version;   // as MakeOlderFile leaves it; -1 for the current version
        qint32 Marked; // the application id the file holds
        bool Opens;
    } cases[] = {
        {"older, unmarked", 0, 0, true},
        {"current, unmarked", -1, 0, true},
        {"marked by another program", -1, 0x12345678, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDemoDatabase db;
        File = db.File();
        if (c.Version >= 0) MakeOlderFile(File, c.Version);
        // Set after MakeOlderFile(), so that the case's own id is the one the file ends up with.
        Run(QStringLiteral("PRAGMA application_id = %1; PRAGMA journal_mode=DELETE").arg(c.Marked));
        const QByteArray before = Bytes(File);
        if (!c.Opens) {
            for (const auto intent : {schema::TOpenIntent::Read, schema::TOpenIntent::ReadWrite}) {
                // A try block instead of EXPECT_THROW, because the message is checked too: it has
                // to name the reason for the refusal. ADD_FAILURE is reached only when the
                // constructor returns.
                try {
                    TChildData child(File, intent);
                    ADD_FAILURE() << "opened";
                } catch (const EDatabaseError& e) {
                    EXPECT_TRUE(e.Message.contains(QLatin1String("another program")))
                        << e.Message.toStdString();
                }
            }
            EXPECT_EQ(Bytes(File), before);
            continue;
        }
        // Reading leaves the file as it is; the upgrade marks it.
        { TChildData child(File, schema::TOpenIntent::Read); }
        EXPECT_EQ(Bytes(File), before);
        { TChildData child(File); }
        // In the second case the version was current all along, so the missing mark alone must be
        // enough to make the open write.
        EXPECT_EQ(Value(QStringLiteral("PRAGMA application_id")).toInt(), schema::kApplicationID);
        EXPECT_EQ(Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::CurrentVersion());
    }
}

} // namespace ostrel
