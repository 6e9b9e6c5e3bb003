// Reading commands open the file read-only and change nothing: not its bytes, not its journal mode,
// and they work on a file (and a folder) that cannot be written.

#include "tests/reliability/reliability_support.h"

#include "app/main_data.h"
#include "data/child_data.h"
#include "tests/support/older_file.h"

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

TEST(ReadOnly, AnOlderFileReadsAsItsUpgradedCopyDoesAndKeepsEveryByte) {
    QTemporaryDir dir;
    const QString older = MakeDemo(dir.path());
    MakeOlderFile(older, 1);
    ExecSql(older, "PRAGMA journal_mode=DELETE");
    const QString upgraded = dir.filePath(QStringLiteral("upgraded.mdb"));
    ASSERT_TRUE(QFile::copy(older, upgraded));
    {
        TChildData writer(upgraded); // a program that writes upgrades the file
        ASSERT_EQ(writer.Access, schema::TFileAccess::ReadWrite);
    }
    ::chmod(QFile::encodeName(older).constData(), 0444);
    const QByteArray before = FileBytes(older);
    const QString log = QStringLiteral(OSTREL_FIXTURES "/las/demo_bore_feet.las");
    const auto commands = [&](const QString& db) {
        std::vector<QStringList> all = Readers(db);
        const QStringList project = {QStringLiteral("--db"), db, QStringLiteral("--project"),
                                     QStringLiteral("#1")};
        // The seam table reads the settings the upgrade adds (relaxation threshold, coal density).
        all.push_back(QStringList{QStringLiteral("compute")} + project +
                      QStringList{QStringLiteral("--model"), QStringLiteral("roof-large"),
                                  QStringLiteral("--distance"), QStringLiteral("100"),
                                  QStringLiteral("--what"), QStringLiteral("seams")});
        all.push_back(QStringList{QStringLiteral("render")} + project +
                      QStringList{QStringLiteral("--model"), QStringLiteral("floor"),
                                  QStringLiteral("--distance"), QStringLiteral("100"),
                                  QStringLiteral("--out"), QStringLiteral("-")});
        all.push_back(QStringList{QStringLiteral("import-las")} + project +
                      QStringList{QStringLiteral("--file"), log, QStringLiteral("--dry-run")});
        return all;
    };
    const std::vector<QStringList> onOlder = commands(older);
    const std::vector<QStringList> onUpgraded = commands(upgraded);
    for (size_t i = 0; i < onOlder.size(); ++i) {
        const QString name = onOlder[i].join(' ');
        const QString olderOut = dir.filePath(QStringLiteral("older.out"));
        const QString upgradedOut = dir.filePath(QStringLiteral("upgraded.out"));
        const TProcessResult r = Ostrel(onOlder[i], olderOut);
        EXPECT_EQ(r.Status, 0) << name.toStdString() << ": " << r.Err.toStdString();
        ASSERT_EQ(Ostrel(onUpgraded[i], upgradedOut).Status, 0) << name.toStdString();
        EXPECT_FALSE(FileBytes(olderOut).isEmpty()) << name.toStdString();
        EXPECT_EQ(FileBytes(olderOut), FileBytes(upgradedOut)) << name.toStdString();
        EXPECT_EQ(FileBytes(older), before) << name.toStdString();
    }
}

} // namespace ostrel
