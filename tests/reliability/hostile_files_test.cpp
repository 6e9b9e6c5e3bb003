// What another user of a shared folder, or a hostile file, can plant beside a database: a log, a link, a
// lock; and outputs that name the database. Nothing planted takes effect, a refused file keeps every
// byte, and the engine's raw messages become sentences. Cases that need a second user create one where
// the suite runs as root and are skipped otherwise.

#include "tests/reliability/reliability_support.h"

#include "app/main_data.h"
#include "app/project_lock.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <pwd.h>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ostrel {

namespace {

const QString kLog = QStringLiteral(OSTREL_FIXTURES "/las/demo_bore_feet.las");

QStringList Project(const QString& db) {
    return {QStringLiteral("--db"),       db,
            QStringLiteral("--project"),  QStringLiteral("#1"),
            QStringLiteral("--model"),    QStringLiteral("roof-large"),
            QStringLiteral("--distance"), QStringLiteral("50")};
}

QStringList Export(const QString& db) {
    return QStringList{QStringLiteral("export")} + Project(db);
}

QStringList Import(const QString& db) {
    return {QStringLiteral("import-las"), QStringLiteral("--db"),   db,  QStringLiteral("--project"),
            QStringLiteral("#1"),         QStringLiteral("--file"), kLog};
}

// The extra arguments go last, after the project's own, so a test can add an output without
// repeating the rest.
QStringList Compute(const QString& db, const QStringList& more = {}) {
    return QStringList{QStringLiteral("compute")} + Project(db) + more;
}

std::string Shown(const QStringList& args) {
    return args.join(QLatin1Char(' ')).toStdString();
}

// A failed ASSERT here returns from this helper only; the calling test goes on, marked as failed.
// The file is closed on return, so the bytes are there for the next program run.
void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t Mode(const QString& file) {
    struct stat st {};
    // Keeps the permission bits with set-id and sticky, and drops the file type. stat follows
    // links, so a link gives its target's mode; a missing file gives 0.
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A write-ahead log that shows other data than the database beside which it is put: made on a copy of
// the database and kept from being folded back into it.
QByteArray LogOfACopy(const QString& db, const char* sql) {
    const QString copy = db + QStringLiteral(".copy");
    QFile::copy(db, copy);
    sqlite3* c = nullptr;
    sqlite3_open_v2(QFile::encodeName(copy).constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
    // Closing the last connection normally folds the log into the database and deletes it; this
    // leaves the -wal file to be read below.
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Has to come before the SQL, or the changes would go into the copy itself and not into a log.
    sqlite3_exec(c, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(c, sql, nullptr, nullptr, nullptr);
    sqlite3_close(c);
    // Read after the close and before the clean-up, which removes the copy with both its side
    // files.
    const QByteArray log = FileBytes(copy + QStringLiteral("-wal"));
    for (const QString& f : {copy, copy + QStringLiteral("-wal"), copy + QStringLiteral("-shm")})
        QFile::remove(f);
    return log;
}

// A second user (with a group of its own) for the length of a test; only root can make one.
class TSecondUser {
public:
    TSecondUser() {
        // Without root Uid stays 0, Exists answers false and the destructor has nothing to remove.
        if (!RunningAsRoot()) return;
        // A run that was cut short may have left the account behind, and useradd refuses a name
        // that is taken.
        RunProcess(QStringLiteral("userdel"), {Name});
        if (RunProcess(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-U"), Name})
                .Status != 0)
            return;
        // The ids are chosen by useradd, so they are looked up by name afterwards.
        if (const passwd* p = ::getpwnam(Name.toLocal8Bit().constData())) {
            Uid = p->pw_uid;
            Gid = p->pw_gid;
        }
    }
    ~TSecondUser() {
        if (Uid != 0) RunProcess(QStringLiteral("userdel"), {Name});
    }
    // 0 is root's id and cannot belong to the new user, so it can stand for no user.
    bool Exists() const { return Uid != 0; }
    void Own(const QString& file) const {
        // lchown changes a link itself and not its target; the planted links depend on that, as
        // their targets must stay root's.
        ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), Uid, Gid), 0);
    }
    TProcessResult Ostrel(const QStringList& args) const {
        // setpriv switches user and group before it starts the program. Clearing the groups
        // matters: root's supplementary ones would otherwise stay and could grant access the
        // second user does not have.
        QStringList all = {QStringLiteral("--reuid=%1").arg(Uid), QStringLiteral("--regid=%1").arg(Gid),
                           QStringLiteral("--clear-groups"), QStringLiteral(OSTREL_EXE)};
        return RunProcess(QStringLiteral("setpriv"), all + args);
    }

    const QString Name = QStringLiteral("ostrelprobe");
    uid_t Uid = 0;
    gid_t Gid = 0;
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// before any set-up.
#define REQUIRE_SECOND_USER(user)                                                                            \
    if (!(user).Exists())                                                                                    \
    GTEST_SKIP() << "needs a second user: the suite makes one only when it runs as "                         \
                    "root"

// A folder that every user may write, as a shared project folder is.
QString SharedFolder(const QTemporaryDir& dir, mode_t mode = 0777) {
    const QString folder = dir.filePath(QStringLiteral("shared"));
    // Does nothing when the folder exists, so a second call with the same dir returns the same
    // folder with a new mode. The chmod calls set the modes regardless of the umask, and 0755 on
    // the outer folder lets the second user pass through it.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    return folder;
}

} // namespace

TEST(HostileFiles, APlantedLogIsRefusedByNameAndNothingIsReadFromIt) {
    TSecondUser other;
    REQUIRE_SECOND_USER(other);
    QTemporaryDir dir;
    const QString db = MakeDemo(SharedFolder(dir));
    const QString wal = db + QStringLiteral("-wal");
    // The new project name is the mark looked for in the output below: if it appears, the planted
    // log was read.
    const QByteArray forged =
        LogOfACopy(db, "UPDATE PROJECT SET [Project Name] = 'Forged'; DELETE FROM LITHOLOGY;");
    ASSERT_FALSE(forged.isEmpty());
    const QByteArray before = FileBytes(db);
    struct TCase {
        const char* name;
        mode_t dbMode;
        bool dbOfOtherGroup; // the database's group is the second user's, who plants the log
        mode_t logMode;
        bool refused;
        // Refers to forged or colleague, which are declared before the table and outlive it.
        const QByteArray& log;
    };
    const QByteArray colleague = LogOfACopy(db, "UPDATE PROJECT SET [Project Name] = 'Renamed'");
    // What decides is whether the log's owner could have written the database anyway. In the
    // second case he is in its group, but 0644 lets the group only read; in the third 0664 lets it
    // write, so his log tells nothing he could not have put there himself. That case stays last:
    // an accepted log may change the database, and the comparison with before would no longer
    // hold.
    const TCase cases[] = {
        {"another user's log beside a file he cannot write", 0644, false, 0644, true, forged},
        {"a log anyone may write beside a file only its owner may", 0644, true, 0666, true, forged},
        {"a colleague's log of a file the group shares", 0664, true, 0664, false, colleague},
    };
    for (const TCase& c : cases) {
        // Written afresh for each case, then given to the second user, since a new file would
        // belong to root.
        Write(wal, c.log);
        other.Own(wal);
        ::chmod(QFile::encodeName(wal).constData(), c.logMode);
        ::chown(QFile::encodeName(db).constData(), 0, c.dbOfOtherGroup ? other.Gid : 0);
        ::chmod(QFile::encodeName(db).constData(), c.dbMode);
        // One command that reads and one that stores results, as each may open the file in its own
        // way.
        for (const QStringList& args :
             {QStringList{QStringLiteral("projects"), QStringLiteral("--db"), db}, Export(db)}) {
            const TProcessResult r = Ostrel(args);
            if (c.refused) {
                EXPECT_TRUE(OneClearLine(r)) << c.name << ": " << Shown(args) << ": " << r.Err.toStdString();
                // The message has to name the log, so that the user knows which file stands in the
                // way.
                EXPECT_TRUE(r.Err.contains(QLatin1String("ostrel.mdb-wal")))
                    << c.name << ": " << r.Err.toStdString();
                EXPECT_FALSE(r.Out.contains(QLatin1String("Forged"))) << c.name;
                EXPECT_EQ(FileBytes(db), before) << c.name << ": " << Shown(args);
                EXPECT_EQ(FileBytes(wal), c.log) << c.name << ": " << Shown(args);
            } else {
                // Only the status counts here: export writes to the database, and the log may be
                // folded into it, so neither file is compared.
                EXPECT_EQ(r.Status, 0) << c.name << ": " << Shown(args) << ": " << r.Err.toStdString();
            }
        }
    }
}

TEST(HostileFiles, AFileRefusedForAForeignLogKeepsItsBytesAndTheLog) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    // The log of an unrelated database of the same page size, whose pages overlay this file's.
    const QString stranger = dir.filePath(QStringLiteral("stranger.db"));
    Write(stranger, QByteArray());
    // The page size has to be set before the first table, while the file is still empty. It must
    // match the demo's for the log's pages to fit over it.
    ExecSql(stranger, "PRAGMA page_size=4096; CREATE TABLE t(a); INSERT INTO t VALUES (1);");
    // The recursion counts from 1 to 120, giving 120 rows. Two blobs of 3000 bytes do not fit in
    // one page of 4096, so the log holds more than 120 pages.
    const QByteArray foreign = LogOfACopy(
        stranger, "INSERT INTO t SELECT randomblob(3000) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                  "SELECT i + 1 FROM n WHERE i < 120) SELECT i FROM n);");
    ASSERT_FALSE(foreign.isEmpty());
    const QString wal = db + QStringLiteral("-wal");
    Write(wal, foreign);
    const QByteArray before = FileBytes(db);
    // Both commands write, so a wrongly accepted log would show as changed bytes in one of the
    // files.
    for (const QStringList& args : {Export(db), Import(db)}) {
        const TProcessResult r = Ostrel(args);
        EXPECT_TRUE(OneClearLine(r)) << Shown(args) << ": " << r.Err.toStdString();
        EXPECT_EQ(FileBytes(db), before) << Shown(args);
        EXPECT_EQ(FileBytes(wal), foreign) << Shown(args);
    }
    // The desktop program's open: its main data module and a project window's.
    EXPECT_THROW(TMainData main(db), EDatabaseError);
    // The constructor itself must throw, and the comparisons below show that a failed open in this
    // process leaves both files as they were.
    EXPECT_THROW(TChildData child(db), EDatabaseError);
    EXPECT_EQ(FileBytes(db), before) << "the desktop's open";
    EXPECT_EQ(FileBytes(wal), foreign) << "the desktop's open";
}

TEST(HostileFiles, AnOutputThatIsTheDatabaseIsRefusedWhateverItsSpelling) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    const QString link = dir.filePath(QStringLiteral("results.csv"));
    // A hard link has a full path of its own that leads to no other name, so comparing resolved
    // paths would not reveal it; the file's identity must be compared.
    const QString hard = dir.filePath(QStringLiteral("hard.mdb"));
    ASSERT_TRUE(QFile::link(db, link));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(hard).constData()), 0);
    // Relies on MakeDemo naming its file ostrel.mdb. The path differs as text from db but leads to
    // the same file.
    const QString dotted = dir.path() + QStringLiteral("/./ostrel.mdb");
    const QByteArray before = FileBytes(db);
    // Four commands with an output option, each given the database under one of its names: as it
    // is, by symbolic link, by hard link and with a dot in the path.
    const std::vector<QStringList> runs = {
        Compute(db, {QStringLiteral("--out"), db}),
        Compute(db, {QStringLiteral("--out"), link}),
        Export(db) + QStringList{QStringLiteral("--csv"), hard},
        {QStringLiteral("sweep"), QStringLiteral("--db"), db, QStringLiteral("--project"),
         QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("roof-large"),
         QStringLiteral("--distance"), QStringLiteral("50"), QStringLiteral("--vary"),
         QStringLiteral("width=150"), QStringLiteral("--out"), dotted},
        {QStringLiteral("render"), QStringLiteral("--db"), db, QStringLiteral("--project"),
         QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("roof-large"),
         QStringLiteral("--distance"), QStringLiteral("50"), QStringLiteral("--out"), link},
    };
    for (const QStringList& args : runs) {
        const TProcessResult r = Ostrel(args);
        EXPECT_TRUE(OneClearLine(r)) << Shown(args) << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QLatin1String("it is the database"))) << r.Err.toStdString();
        // Export would also store its results in the database, so this shows that the refusal
        // comes before that work.
        EXPECT_EQ(FileBytes(db), before) << Shown(args);
    }
}

TEST(HostileFiles, AReplacedOrRemovedFileUnderTheDesktopIsNotWrittenInto) {
    // First round: another file is renamed over the path. Second round: the path is gone. Each has
    // a folder and a connection of its own.
    for (const bool removed : {false, true}) {
        QTemporaryDir dir;
        const QString db = MakeDemo(dir.path());
        // Stays open through the swap. On a POSIX system it goes on using the old file, which no
        // longer has this name, so writes would be lost without an error.
        TChildData desktop(db);
        ASSERT_TRUE(desktop.LocateProject(1));
        // An exact copy, so the contents cannot give the exchange away; only the file's identity
        // differs.
        const QString newer = dir.filePath(QStringLiteral("newer.mdb"));
        QFile::copy(db, newer);
        if (removed)
            ASSERT_TRUE(QFile::remove(db));
        else
            ASSERT_EQ(std::rename(QFile::encodeName(newer).constData(), QFile::encodeName(db).constData()),
                      0);
        const QByteArray replacement = FileBytes(db);
        // Written out instead of EXPECT_THROW because the message is checked too. FAIL ends the
        // test if the constructor returns.
        try {
            TTransaction tx(desktop.Connection);
            FAIL() << "a transaction began on a file no longer at its path";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message.contains(QLatin1String("no longer the file that was opened")))
                << e.Message.toStdString();
        }
        // A data-aware control's post writes without a transaction of its own.
        EXPECT_THROW(TCommand(&desktop.Connection, QStringLiteral("DELETE FROM DRAW_OBJECT")).Execute(),
                     EDatabaseError);
        // Neither attempt may have reached the file that now has the name.
        EXPECT_EQ(FileBytes(db), replacement);
    }
}

TEST(HostileFiles, WritesFollowNoLinkOfAnotherUserAndReplaceNothingTheUserCouldNotWrite) {
    TSecondUser other;
    REQUIRE_SECOND_USER(other);
    QTemporaryDir dir;
    // A world-writable sticky folder (as /tmp), holding root's database and a third party's file.
    const QString shared = SharedFolder(dir, 01777);
    const QString db = MakeDemo(shared);
    ::chmod(QFile::encodeName(db).constData(), 0644);
    // Lies outside the shared folder and belongs to root, who runs the commands: following the
    // link would overwrite it with no permission error.
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    Write(victim, "keep me\n");
    ::chmod(QFile::encodeName(victim).constData(), 0644);
    const QString planted = QDir(shared).filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(QFile::link(victim, planted));
    // The link now belongs to the second user while its target stays root's.
    other.Own(planted);
    for (const QStringList& args : {Compute(db, {QStringLiteral("--out"), planted}),
                                    Export(db) + QStringList{QStringLiteral("--csv"), planted}}) {
        const TProcessResult r = Ostrel(args);
        EXPECT_TRUE(OneClearLine(r)) << Shown(args) << ": " << r.Err.toStdString();
        // The message must say that the link's owner is the reason, not just that the output
        // failed.
        EXPECT_TRUE(r.Err.contains(QLatin1String("symbolic link of user"))) << r.Err.toStdString();
        EXPECT_EQ(FileBytes(victim), QByteArray("keep me\n"));
    }
    // The second user, in a folder he may write, replaces no file of someone else that he cannot write.
    const QString open = SharedFolder(dir, 0777);
    // The same folder as before, now without the sticky bit. Its mode alone would let the second
    // user rename a new file over this one, so the program has to look at the file's own
    // permissions.
    const QString others = QDir(open).filePath(QStringLiteral("root.csv"));
    Write(others, "root's\n");
    ::chmod(QFile::encodeName(others).constData(), 0644);
    // The database is 0644, so the second user can read it and the run gets as far as its output.
    const TProcessResult r = other.Ostrel(Compute(db, {QStringLiteral("--out"), others}));
    EXPECT_TRUE(OneClearLine(r)) << r.Err.toStdString();
    EXPECT_EQ(FileBytes(others), QByteArray("root's\n"));
    // init-db builds under a name of its own: a link planted under the old fixed one is never opened.
    const QString fixed = QDir(shared).filePath(QStringLiteral("new.mdb.new"));
    ASSERT_TRUE(QFile::link(victim, fixed));
    other.Own(fixed);
    // Success is expected here, unlike above: the planted name is not the one init-db builds
    // under, so it does not stand in the way.
    EXPECT_EQ(Ostrel({QStringLiteral("init-db"), QDir(shared).filePath(QStringLiteral("new.mdb"))}).Status,
              0);
    EXPECT_EQ(FileBytes(victim), QByteArray("keep me\n"));
    // The link is still there, so it was neither followed nor replaced.
    EXPECT_TRUE(QFileInfo(fixed).isSymLink());
}

TEST(HostileFiles, APlantedLockIsTakenOverAndReportedAnotherMachinesIsHonouredByName) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    // Project 1 is the one that Export asks for, so the planted file is the lock that the command
    // meets.
    const QString lock = TProjectLock::LockFileName(db, 1);
    const QString here = QSysInfo::machineHostName();
    struct TCase {
        const char* name;
        std::function<void()> plant;
    };
    // A lock holds three lines: process number, program name and host. Process 1 is alive on a
    // Unix system but is no Ostrel program, and 999999999 is above the highest number Linux gives
    // out. The link points to a file that is never made.
    const TCase planted[] = {
        {"a lock naming process 1", [&] { Write(lock, "1\nostrel\n" + here.toUtf8() + "\n"); }},
        {"an empty lock", [&] { Write(lock, ""); }},
        {"a link", [&] { QFile::link(dir.filePath(QStringLiteral("nowhere")), lock); }},
        {"a dead holder's lock", [&] { Write(lock, "999999999\nostrel\n" + here.toUtf8() + "\n"); }},
        {"an unreadable lock",
         [&] {
             Write(lock, QByteArray::number(::getpid()) + "\nostrel\n" + here.toUtf8() + "\n");
             ::chmod(QFile::encodeName(lock).constData(), 0);
         }},
    };
    for (const TCase& c : planted) {
        // The lock before may be a link or unreadable, and Write would follow the one and could
        // fail on the other.
        QFile::remove(lock);
        c.plant();
        const TProcessResult r = Ostrel(Export(db));
        // As root every file can be read: the unreadable lock then names this test, no Ostrel program.
        EXPECT_EQ(r.Status, 0) << c.name << ": " << r.Err.toStdString();
        // Taking over is not silent: the command succeeds and still reports it on standard error.
        EXPECT_TRUE(r.Err.contains(QLatin1String("taken over"))) << c.name << ": " << r.Err.toStdString();
    }
    TSecondUser other;
    if (other.Exists()) {
        // A live program's lock, but the file is another user's: that program is not the lock's owner's.
        Write(lock, QByteArray::number(::getpid()) + "\n" +
                        QFileInfo(QStringLiteral(OSTREL_EXE)).fileName().toUtf8() + "\n" + here.toUtf8() +
                        "\n");
        // Process, program name and host all look right, so the file's owner is the only thing
        // left to give the lock away.
        other.Own(lock);
        const TProcessResult r = Ostrel(Export(db));
        EXPECT_EQ(r.Status, 0) << "a foreign lock: " << r.Err.toStdString();
    } else {
        std::printf(
            "the foreign-owned lock is not tried: it needs a second user (the suite runs as root only)\n");
    }
    QFile::remove(lock);
    // A process on another machine cannot be looked up from here, so the lock has to be believed
    // whatever the number.
    Write(lock, "4242\nostrel\nsurvey-laptop\n");
    const TProcessResult r = Ostrel(Export(db));
    EXPECT_TRUE(OneClearLine(r)) << r.Err.toStdString();
    // Names both process and machine, so the user can find out who holds the project.
    EXPECT_TRUE(r.Err.contains(QLatin1String("process 4242 on survey-laptop"))) << r.Err.toStdString();
    TProjectLock desktop(db, 1);
    // The refused command must have left the lock in place, or this would not find it held.
    ASSERT_EQ(desktop.State(), TProjectLock::TState::HeldElsewhere);
    EXPECT_EQ(desktop.OtherHost(), QStringLiteral("survey-laptop"));
    // Unlike the command, the desktop class can take such a lock over when explicitly asked to.
    EXPECT_EQ(desktop.Break(), TProjectLock::TState::Acquired);
}

TEST(HostileFiles, PermissionsAreKeptOnReplacingAndFollowTheUmaskOnCreating) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    ::chmod(QFile::encodeName(db).constData(), 0600);
    ASSERT_EQ(
        Ostrel({QStringLiteral("init-db"), QStringLiteral("--force"), QStringLiteral("--demo"), db}).Status,
        0);
    // A file created anew under a usual umask of 022 would be 0644, so 0600 shows that the old
    // mode was carried over.
    EXPECT_EQ(Mode(db), 0600u) << "init-db --force";
    const QString csv = dir.filePath(QStringLiteral("cells.csv"));
    Write(csv, "old\n");
    ::chmod(QFile::encodeName(csv).constData(), 0640);
    ASSERT_EQ(Ostrel(Compute(db, {QStringLiteral("--out"), csv})).Status, 0);
    EXPECT_EQ(Mode(csv), 0640u) << "compute --out";
    // New files start from 0666 less the mask: 077 gives 0600 and 002 gives 0664. The loop
    // variable hides the function of the same name, hence the :: in the calls.
    for (const mode_t umask : {mode_t{077}, mode_t{002}}) {
        // The mask belongs to the process and is inherited by the program started below. It is put
        // back before the checks, so a failing one cannot leave it changed.
        const mode_t old = ::umask(umask);
        // Three octal digits with leading zeros: made-077.mdb and made-002.mdb, so the second
        // round creates a file too.
        const QString made = dir.filePath(QStringLiteral("made-%1.mdb").arg(umask, 3, 8, QLatin1Char('0')));
        const int status = Ostrel({QStringLiteral("init-db"), made}).Status;
        ::umask(old);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Mode(made), 0666u & ~umask) << "umask " << std::oct << umask;
    }
}

TEST(HostileFiles, EngineConditionsAreSentences) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    {
        // The desktop's data dialog holds a write transaction.
        sqlite3* holder = nullptr;
        sqlite3_open_v2(QFile::encodeName(db).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // hold nothing.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const QStringList& args : {Export(db), Import(db)}) {
            const TProcessResult r = Ostrel(args);
            // import-las tells what it read before it writes.
            EXPECT_EQ(r.Status, 2) << Shown(args) << ": " << r.Err.toStdString();
            EXPECT_FALSE(r.Err.contains(QLatin1String("database is locked"))) << r.Err.toStdString();
            // The holder is a connection of this test, so the message must name this process.
            EXPECT_TRUE(r.Err.contains(QStringLiteral("process %1").arg(::getpid()))) << r.Err.toStdString();
        }
        // Frees the database before the rest of the test copies and uses it.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    // Returns from the whole test, so what needs no root has to stand above this point.
    if (!RunningAsRoot()) {
        std::printf("the full disk is not tried: mounting a small file system needs root\n");
        return;
    }
    const QString small = dir.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1600k"), 0);
    const QString full = QDir(small).filePath(QStringLiteral("ostrel.mdb"));
    // Copied while there is still room; the filler takes the rest afterwards.
    QFile::copy(db, full);
    // Fill what is left of the disk.
    QFile filler(QDir(small).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // flush is part of the condition because write may only fill QFile's buffer and succeed on a
    // full disk.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Commands that store nothing must still work without free space: compute has no --out here.
    for (const QStringList& args :
         {QStringList{QStringLiteral("projects"), QStringLiteral("--db"), full}, Compute(full)}) {
        const TProcessResult r = Ostrel(args);
        EXPECT_EQ(r.Status, 0) << Shown(args) << ": " << r.Err.toStdString();
    }
    // Export has results to store, so it is the one to meet the full disk.
    const TProcessResult r = Ostrel(Export(full));
    EXPECT_TRUE(OneClearLine(r)) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QLatin1String("disk is full"))) << r.Err.toStdString();
    ::umount(QFile::encodeName(small).constData());
}

TEST(HostileFiles, AnExportCommandKilledAnywhereLeavesTheOldSetOrTheNewWhole) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    // The seed fixes the delays, but where a kill lands still depends on the machine's speed.
    std::mt19937 random(29);
    const int kills = Rounds(8, 120);
    int killed = 0;
    // Each round goes on with the database the last kill left, so damage or leftovers would add
    // up.
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by execv or _exit and does not run the test's destructors, which would
        // remove the folder under the parent.
        if (child == 0) {
            QStringList args = Export(db);
            std::vector<QByteArray> bytes{QByteArray(OSTREL_EXE)};
            for (const QString& a : args)
                bytes.push_back(QFile::encodeName(a));
            // Filled only when bytes is complete: these are pointers into its elements, and execv
            // needs the null at the end.
            std::vector<char*> argv;
            for (QByteArray& b : bytes)
                argv.push_back(b.data());
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // From 5 to 600 milliseconds, to reach the start, the calculation and the writing, and
        // sometimes a run that has already ended.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(5000, 600000)(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the writer is gone before the database is checked. Until then a
        // finished child keeps its process number, so the kill cannot hit another process.
        int status = 0;
        ::waitpid(child, &status, 0);
        // False when the command ended before the signal; such runs are left out of the count.
        if (WIFSIGNALED(status)) ++killed;
        ASSERT_EQ(CheckDatabase(db), QString()) << "after " << i << " kills";
        // No calculation set is left without its cells.
        TConnection c;
        // Opened read-only and anew in each round, so the check itself writes nothing to the file
        // the next run gets.
        c.Open(db, TConnection::TOpenMode::ReadOnly);
        // Counts sets with no cell at all. Any such set means a kill fell between storing the set
        // and storing its cells, and both were not in one transaction.
        TStatement empty(
            c,
            QStringLiteral("SELECT COUNT(*) FROM CALCULATION_SET s WHERE NOT EXISTS (SELECT 1 FROM "
                           "CALCULATED_FRACTURE f WHERE f.[Calculation Set ID] = s.[Calculation Set ID])"));
        ASSERT_TRUE(empty.Step());
        ASSERT_EQ(empty.Column(0).toInt(), 0) << "after " << i << " kills";
    }
    std::printf("export command: %d runs, %d killed on the way\n", kills, killed);
}

} // namespace ostrel
