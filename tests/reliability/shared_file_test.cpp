// Programs side by side on one file: the command line's writers respect a project that a desktop
// program has open, init-db --force replaces a file only when nobody holds it, and a path that is no
// regular file is refused at once instead of being waited on.

#include "tests/reliability/reliability_support.h"

#include "app/project_lock.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

const QString kLog = QStringLiteral(OSTREL_FIXTURES "/las/demo_bore_feet.las");

QStringList Project(const QString& db) {
    return {QStringLiteral("--db"), db, QStringLiteral("--project"), QStringLiteral("#1")};
}

QStringList ExportArgs(const QString& db) {
    return QStringList{QStringLiteral("export")} + Project(db) +
           QStringList{QStringLiteral("--model"), QStringLiteral("roof-large"), QStringLiteral("--distance"),
                       QStringLiteral("100")};
}

QStringList ImportArgs(const QString& db) {
    return QStringList{QStringLiteral("import-las")} + Project(db) +
           QStringList{QStringLiteral("--file"), kLog};
}

QString ThisProcess() {
    return QStringLiteral("process %1").arg(QCoreApplication::applicationPid());
}

int Count(const QString& db, const char* sql) {
    TConnection c;
    c.Open(db, TConnection::TOpenMode::ReadOnly);
    TStatement st(c, QString::fromUtf8(sql));
    return st.Step() ? st.Column(0).toInt() : -1;
}

// Another program's connection to the file, opened by the engine directly.
struct TOtherConnection {
    explicit TOtherConnection(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &Db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(Db, 5000);
    }
    ~TOtherConnection() { sqlite3_close(Db); }
    bool Run(const char* sql) const { return sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* Db = nullptr;
};

} // namespace

TEST(SharedFile, TheCommandLineWritersRefuseAProjectOpenElsewhereUnlessForced) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    {
        // This test's process is the desktop program that has the project open.
        TProjectLock desktop(db, 1);
        ASSERT_EQ(desktop.State(), TProjectLock::TState::Acquired);
        const QByteArray before = FileBytes(db);
        for (const QStringList& args : {ExportArgs(db), ImportArgs(db)}) {
            const TProcessResult r = Ostrel(args);
            EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
            EXPECT_TRUE(OneClearLine(r)) << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(ThisProcess()) && r.Err.contains(QStringLiteral("--force")))
                << r.Err.toStdString();
        }
        EXPECT_EQ(FileBytes(db), before);
        // Readers and a dry run stay free.
        for (const QStringList& args : {QStringList{QStringLiteral("check")} + Project(db) +
                                            QStringList{QStringLiteral("--model"), QStringLiteral("floor")},
                                        ImportArgs(db) + QStringList{QStringLiteral("--dry-run")}})
            EXPECT_EQ(Ostrel(args).Status, 0) << args.join(' ').toStdString();
        EXPECT_EQ(FileBytes(db), before);
        for (const QStringList& args : {ExportArgs(db), ImportArgs(db)})
            EXPECT_EQ(Ostrel(args + QStringList{QStringLiteral("--force")}).Status, 0)
                << args.join(' ').toStdString();
        EXPECT_EQ(Count(db, "SELECT count(*) FROM CALCULATION_SET"), 1);
    }
    EXPECT_EQ(Ostrel(ExportArgs(db)).Status, 0);
    EXPECT_FALSE(QFile::exists(TProjectLock::LockFileName(db, 1)));
}

TEST(SharedFile, AnExportHoldsTheProjectWhileItWrites) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    // The cells go to a pipe after they are stored; the export then waits until the pipe is read.
    const QString pipe = dir.filePath(QStringLiteral("cells.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QProcess exporter;
    exporter.start(QStringLiteral(OSTREL_EXE), ExportArgs(db) + QStringList{QStringLiteral("--csv"), pipe});
    ASSERT_TRUE(exporter.waitForStarted());
    pollfd ready{reader, POLLIN, 0};
    int waited = 0;
    while (::poll(&ready, 1, 100) == 0 && exporter.state() == QProcess::Running && waited++ < 600) {
    }
    ASSERT_TRUE(ready.revents & POLLIN) << exporter.readAllStandardError().toStdString();
    {
        TProjectLock desktop(db, 1);
        EXPECT_EQ(desktop.State(), TProjectLock::TState::HeldElsewhere);
        EXPECT_TRUE(desktop.Holder().contains(QStringLiteral("process %1").arg(exporter.processId())))
            << desktop.Holder().toStdString();
    }
    ::fcntl(reader, F_SETFL, 0);
    char buffer[65536];
    while (::read(reader, buffer, sizeof buffer) > 0) {
    }
    ::close(reader);
    ASSERT_TRUE(exporter.waitForFinished(60000));
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    TProjectLock after(db, 1);
    EXPECT_EQ(after.State(), TProjectLock::TState::Acquired);
}

TEST(SharedFile, InitDbForceReplacesAFileOnlyWhenNoOtherProgramHoldsIt) {
    // Each holder as another program keeps it; the test's process is that program.
    const struct {
        const char* Name;
        std::function<std::shared_ptr<void>(const QString& db)> Hold;
    } holders[] = {
        {"a reader whose snapshot is older than the last commit, which is still in the log",
         [](const QString& db) -> std::shared_ptr<void> {
             auto reader = std::make_shared<TOtherConnection>(db);
             EXPECT_TRUE(reader->Run("BEGIN; SELECT count(*) FROM PROJECT;"));
             TOtherConnection writer(db);
             EXPECT_TRUE(writer.Run("INSERT INTO PROJECT ([Project Name]) VALUES ('Late')"));
             return reader;
         }},
        {"a connection kept open, as a desktop program keeps it",
         [](const QString& db) -> std::shared_ptr<void> {
             auto open = std::make_shared<TOtherConnection>(db);
             EXPECT_TRUE(open->Run("INSERT INTO PROJECT ([Project Name]) VALUES ('Late')"));
             return open;
         }},
        {"a write transaction",
         [](const QString& db) -> std::shared_ptr<void> {
             auto writer = std::make_shared<TOtherConnection>(db);
             EXPECT_TRUE(writer->Run("INSERT INTO PROJECT ([Project Name]) VALUES ('Late');"
                                     "BEGIN IMMEDIATE; UPDATE PROJECT SET [Bore Name] = 'held'"));
             return writer;
         }},
        {"a project open in a desktop program",
         [](const QString& db) -> std::shared_ptr<void> {
             ExecSql(db, "INSERT INTO PROJECT ([Project Name]) VALUES ('Late')");
             return std::make_shared<TProjectLock>(db, 1);
         }},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.Name);
        QTemporaryDir dir;
        const QString db = MakeDemo(dir.path());
        {
            const std::shared_ptr<void> held = h.Hold(db);
            const TProcessResult r =
                Ostrel({QStringLiteral("init-db"), db, QStringLiteral("--demo"), QStringLiteral("--force")});
            EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
            EXPECT_TRUE(OneClearLine(r)) << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(ThisProcess())) << r.Err.toStdString();
        }
        // The old file is whole, with its last commit.
        EXPECT_EQ(CheckDatabase(db), QString());
        EXPECT_EQ(Count(db, "SELECT count(*) FROM PROJECT WHERE [Project Name] = 'Late'"), 1);
        // Once nobody holds it, it is replaced.
        const TProcessResult r =
            Ostrel({QStringLiteral("init-db"), db, QStringLiteral("--demo"), QStringLiteral("--force")});
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ostrel.mdb")});
        EXPECT_EQ(Count(db, "SELECT count(*) FROM PROJECT"), 1);
    }
}

TEST(SharedFile, APathThatIsNoRegularFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A database whose log is a pipe is waited on the same way.
    const QString logPipe = dir.filePath(QStringLiteral("log"));
    ASSERT_TRUE(QDir().mkpath(logPipe));
    const QString withPipe = MakeDemo(logPipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(withPipe + QStringLiteral("-wal")).constData(), 0600), 0);
    TProcessOptions options;
    options.TimeoutMs = 15000; // a hang ends here, as a failure
    for (const QString& db : {pipe, withPipe, QStringLiteral("/dev/null")}) {
        const QStringList model = {QStringLiteral("--model"), QStringLiteral("floor")};
        const QStringList distance = {QStringLiteral("--distance"), QStringLiteral("100")};
        for (const QStringList& args :
             {QStringList{QStringLiteral("projects"), QStringLiteral("--db"), db},
              QStringList{QStringLiteral("check")} + Project(db) + model,
              QStringList{QStringLiteral("compute")} + Project(db) + model + distance,
              QStringList{QStringLiteral("render")} + Project(db) + model + distance +
                  QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("r.png"))},
              ExportArgs(db), ImportArgs(db) + QStringList{QStringLiteral("--dry-run")}}) {
            const TProcessResult r = RunProcess(QStringLiteral(OSTREL_EXE), args, options);
            EXPECT_EQ(r.Status, 2) << args.join(' ').toStdString() << ": " << r.Err.toStdString();
            EXPECT_TRUE(OneClearLine(r) && r.Err.contains(QStringLiteral("not a regular file")))
                << args.join(' ').toStdString() << ": " << r.Err.toStdString();
        }
    }
}

} // namespace ostrel
