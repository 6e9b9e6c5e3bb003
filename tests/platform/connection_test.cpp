#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ostrel {

namespace {

QString Pragma(TConnection& c, const char* name) {
    TStatement st(c, QStringLiteral("PRAGMA %1").arg(QString::fromUtf8(name)));
    return st.Step() ? st.Column(0).toString() : QString();
}

} // namespace

TEST(Connection, AppliesSettingsOnEveryConnection) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    TConnection first;
    first.Open(file, TConnection::TOpenMode::CreateNew);
    TConnection second;
    second.Open(file);
    for (TConnection* c : {&first, &second}) {
        EXPECT_EQ(Pragma(*c, "foreign_keys"), QStringLiteral("1"));
        EXPECT_EQ(Pragma(*c, "journal_mode"), QStringLiteral("wal"));
        EXPECT_EQ(Pragma(*c, "trusted_schema"), QStringLiteral("0"));
        EXPECT_GE(Pragma(*c, "busy_timeout").toInt(), 1000);
    }
}

TEST(Connection, RefusesMissingAndForeignFilesWithTheirName) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (const QString& file : {missing, text}) {
        TConnection c;
        try {
            c.Open(file);
            FAIL() << "opened " << file.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message.contains(file)) << e.what();
        }
        EXPECT_FALSE(c.Connected());
    }
    EXPECT_FALSE(QFile::exists(missing)); // opening never creates a file
}

TEST(Connection, RefusesWhatIsNoRegularFileInEveryMode) {
    // A device read as a database, or a folder; pipes, which the engine would wait on for ever, are
    // tried through the program (tests/reliability), where a hang ends in a timeout.
    QTemporaryDir dir;
    for (const QString& file : {QStringLiteral("/dev/null"), dir.path()})
        for (const auto mode : {TConnection::TOpenMode::Existing, TConnection::TOpenMode::ReadOnly,
                                TConnection::TOpenMode::AsItIs, TConnection::TOpenMode::CreateNew}) {
            TConnection c;
            try {
                c.Open(file, mode);
                FAIL() << "opened " << file.toStdString();
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message.contains(file) &&
                            e.Message.contains(QStringLiteral("not a regular file")))
                    << e.what();
            }
            EXPECT_THROW(c.OpenSole(file), EDatabaseError);
        }
}

TEST(Connection, OpenSoleFoldsTheLogInAndRefusesWhileAnotherConnectionHasTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.mdb"));
    auto writer = std::make_unique<TConnection>();
    writer->Open(file, TConnection::TOpenMode::CreateNew);
    // Its committed rows stay in the log when it closes, as after a program that was killed.
    sqlite3_db_config(writer->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    writer->ExecuteScript(
        QStringLiteral("CREATE TABLE t (v INTEGER) STRICT; INSERT INTO t VALUES (1), (2);"));
    TConnection reader;
    reader.Open(file);
    {
        TTransaction snapshot(reader);
        TStatement st(reader, QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_TRUE(st.Step());
        TConnection sole;
        EXPECT_THROW(sole.OpenSole(file), EDatabaseInUse); // a reader's transaction
        EXPECT_FALSE(sole.Connected());
    }
    TConnection sole;
    EXPECT_THROW(sole.OpenSole(file), EDatabaseInUse); // an idle connection that keeps the file open
    reader.Close();
    writer.reset();
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(sole.OpenSole(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    sole.Close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(20).mid(18, 2), QByteArray("\x01\x01")); // rollback-journal mode, nothing beside
    TConnection after;
    after.Open(file, TConnection::TOpenMode::ReadOnly);
    TStatement st(after, QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Column(0).toInt(), 2);

    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray(4096, 'x'));
    notes.close();
    EXPECT_FALSE(sole.OpenSole(text));
}

TEST(Transaction, RollsBackUnlessCommittedAndNests) {
    QTemporaryDir dir;
    TConnection c;
    c.Open(dir.filePath(QStringLiteral("t.mdb")), TConnection::TOpenMode::CreateNew);
    c.ExecuteScript(QStringLiteral("CREATE TABLE t (v INTEGER) STRICT"));
    auto count = [&c] {
        TStatement st(c, QStringLiteral("SELECT count(*) FROM t"));
        st.Step();
        return st.Column(0).toInt();
    };
    {
        TTransaction tx(c);
        TCommand(&c, QStringLiteral("INSERT INTO t VALUES (1)")).Execute();
    }
    EXPECT_EQ(count(), 0);
    {
        TTransaction outer(c);
        TCommand(&c, QStringLiteral("INSERT INTO t VALUES (1)")).Execute();
        {
            TTransaction inner(c);
            TCommand(&c, QStringLiteral("INSERT INTO t VALUES (2)")).Execute();
        } // inner rolled back alone
        outer.Commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(c.InTransaction());
}

TEST(Command, ValuesAreBoundNotSpliced) {
    QTemporaryDir dir;
    TConnection c;
    c.Open(dir.filePath(QStringLiteral("t.mdb")), TConnection::TOpenMode::CreateNew);
    c.ExecuteScript(QStringLiteral("CREATE TABLE t (name TEXT) STRICT"));
    TCommand insert(&c, QStringLiteral("INSERT INTO t VALUES (?1)"));
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    insert.Parameters = {hostile};
    EXPECT_EQ(insert.Execute(), 1);
    TStatement st(c, QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Column(0).toString(), hostile);
}

} // namespace ostrel
