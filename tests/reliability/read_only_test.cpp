// Reading commands open the file read-only and change nothing: not its bytes, not its journal mode,
// and they work on a file (and a folder) that cannot be written.

#include "tests/reliability/reliability_support.h"

#include "app/main_data.h"
#include "data/child_data.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ostrel {

namespace {

std::vector<QStringList> Readers(const QString& db) {
    const QStringList project = {QStringLiteral("--db"),      db,
                                 QStringLiteral("--project"), QStringLiteral("#1"),
                                 QStringLiteral("--model"),   QStringLiteral("roof-large")};
    return {
        {QStringLiteral("projects"), QStringLiteral("--db"), db},
        QStringList{QStringLiteral("check")} + project,
        QStringList{QStringLiteral("compute")} + project +
            QStringList{QStringLiteral("--distance"), QStringLiteral("50")},
    };
}

} // namespace

TEST(ReadOnly, InitDbWritesWalFilesAndReadersLeaveEveryByte) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    // Byte 18 and 19 of the header: 2 is write-ahead-log mode, 1 the rollback journal.
    EXPECT_EQ(FileBytes(db).mid(18, 2), QByteArray("\x02\x02"));
    // A file in rollback-journal mode (written by another tool) stays in it.
    ExecSql(db, "PRAGMA journal_mode=DELETE");
    const QByteArray before = FileBytes(db);
    ASSERT_EQ(before.mid(18, 2), QByteArray("\x01\x01"));
    for (const QStringList& args : Readers(db)) {
        const TProcessResult r = Ostrel(args);
        EXPECT_EQ(r.Status, 0) << args.join(' ').toStdString() << ": " << r.Err.toStdString();
        EXPECT_EQ(FileBytes(db), before) << args.join(' ').toStdString();
    }
}

TEST(ReadOnly, ReadersWorkOnAFileInAFolderThatCannotBeWritten) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString db = MakeDemo(folder);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(db).constData(), 0444);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const QByteArray before = FileBytes(db);
    for (const QStringList& args : Readers(db)) {
        const TProcessResult r = OstrelAsUser(args);
        EXPECT_EQ(r.Status, 0) << args.join(' ').toStdString() << ": " << r.Err.toStdString();
        EXPECT_FALSE(r.Out.isEmpty());
    }
    EXPECT_EQ(FileBytes(db), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(ReadOnly, DataModulesOnAReadOnlyIntentRefuseEveryWrite) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    const QByteArray before = FileBytes(db);
    {
        TMainData main(db, schema::TOpenIntent::Read);
        TChildData child(db, schema::TOpenIntent::Read);
        EXPECT_EQ(main.Access, schema::TFileAccess::ReadOnly);
        EXPECT_EQ(child.Access, schema::TFileAccess::ReadOnly);
        EXPECT_TRUE(main.PROJECTTbl->ReadOnly());
        EXPECT_TRUE(child.LITHOLOGYTbl->ReadOnly());
        EXPECT_TRUE(child.Connection.IsReadOnly());
    }
    EXPECT_EQ(FileBytes(db), before);
}

} // namespace ostrel
