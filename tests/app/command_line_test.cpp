/*
 * Runs the built program as a child process and checks its exit status, its output and the files
 * it leaves in a temporary folder. A command line, often written as one string and split by Words,
 * goes through Ostrel or straight to RunProcess when the environment matters; the TRun that comes
 * back holds Status, Out and Err. Tests that read a project first create a demo database with
 * init-db and then address the project as #1. The last test also calls the thread functions inside
 * the test process, so it has to put back the default thread count and the CPU mask that it
 * changes.
 */
#include "app/cli/command_line.h"
#include "model/worker_threads.h"
#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ostrel {

namespace {

using TRun = TProcessResult;

// The program sees relative names from workDir, so a test that writes "ostrel.mdb" without a path
// must pass its temporary folder here. Tests that need a changed environment call RunProcess with
// their own options instead.
TRun Ostrel(const QStringList& args, const QString& workDir = QString()) {
    TProcessOptions options;
    options.WorkingDirectory = workDir;
    return RunProcess(QStringLiteral(OSTREL_EXE), args, options);
}

// A command line written as one string, split at the spaces.
QStringList Words(const char* line) {
    // There is no quoting: "init-db ostrel.mdb --demo" gives three arguments, and an argument that
    // holds a space would be torn apart. Paths in the temporary folder are therefore passed in a
    // QStringList and not through this function.
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(CommandLine, InitDbAndProjects) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    EXPECT_EQ(Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo")}).Status, 0);
    const TRun again = Ostrel({QStringLiteral("init-db"), file});
    // The file now exists, so a plain init-db must refuse with status 2 and name the option that
    // allows replacing it.
    EXPECT_EQ(again.Status, 2);
    EXPECT_TRUE(again.Err.contains(QStringLiteral("--force"))) << again.Err.toStdString();
    EXPECT_EQ(
        Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo"), QStringLiteral("--force")}).Status,
        0);

    const TRun list = Ostrel({QStringLiteral("projects")}, dir.path()); // ./ostrel.mdb by default
    EXPECT_EQ(list.Status, 0);
    // The demo was written twice, the second time with --force. Exactly one line here shows that
    // the forced run replaced the old content and did not add a second project to it.
    EXPECT_EQ(list.Out, QStringLiteral("1\tDemo Panel LW101\tEastfield Colliery\tEF-0123\n"));
}

TEST(CommandLine, BadFilesGiveOneClearLine) {
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just text that is long enough to look like a header........");
    f.close();
    const QString none = dir.filePath(QStringLiteral("none.mdb"));
    // Two different failures, a file that is no database and a file that does not exist, must both
    // end in status 2 and a single line naming the file.
    for (const QString& file : {junk, none}) {
        const TRun r = Ostrel({QStringLiteral("projects"), QStringLiteral("--db"), file});
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(r.Err.contains(file)) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
    }
    // Listing projects only reads, so a mistyped name must not leave a new, empty database behind.
    EXPECT_FALSE(QFile::exists(none));
    const TRun unknown = Ostrel({QStringLiteral("frobnicate")});
    EXPECT_EQ(unknown.Status, 2);
}

// The desktop program under the offscreen platform: no person answers, so the offer for a missing
// ./ostrel.mdb is declined and a missing file named on the command line ends the program.
TEST(CommandLine, DesktopStartsWithoutADatabaseWriteNothing) {
    QTemporaryDir dir;
    TProcessOptions options;
    options.WorkingDirectory = dir.path();
    options.Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings kept under the configuration folder land inside the temporary folder, so a run
    // neither depends on the user's own settings nor changes them.
    options.Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
#ifdef OSTREL_WITH_GUI // without the desktop layers the program lists the projects instead
    const struct {
        QStringList Args;
        int Status;
    } cases[] = {
        {{}, 0}, {{QStringLiteral("missing.mdb")}, 1}, {{dir.filePath(QStringLiteral("gone.mdb"))}, 1}};
    // With no argument the declined offer is a normal end, status 0. A missing file that was named
    // is a failure, status 1, whether the name is relative or absolute.
    for (const auto& c : cases) {
        const TRun r = RunProcess(QStringLiteral(OSTREL_EXE), c.Args, options);
        EXPECT_EQ(r.Status, c.Status) << c.Args.join(QLatin1Char(' ')).toStdString() << r.Err.toStdString();
        // Only plain files directly in the folder count; a config folder created there by the run
        // does not fail the check.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty())
            << c.Args.join(QLatin1Char(' ')).toStdString();
    }
#endif
    // A mistyped subcommand is still an error, not a database name; a subcommand stays one even when a
    // file of its name lies in the folder.
    EXPECT_EQ(RunProcess(QStringLiteral(OSTREL_EXE), {QStringLiteral("comptue")}, options).Status, 2);
    // The empty file has the same name as a subcommand. If the program took the word for a
    // database name, the usage text expected below would not appear.
    QFile help(dir.filePath(QStringLiteral("help")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    const TRun usage = RunProcess(QStringLiteral(OSTREL_EXE), {QStringLiteral("help")}, options);
    EXPECT_EQ(usage.Status, 0);
    EXPECT_TRUE(usage.Out.contains(QStringLiteral("usage: ostrel"))) << usage.Out.toStdString();
    // Every subcommand, not only the first ones: these report their own missing option.
    for (const QString& sub : {QStringLiteral("import-las"), QStringLiteral("sweep")}) {
        QFile named(dir.filePath(sub));
        ASSERT_TRUE(named.open(QIODevice::WriteOnly));
        named.close();
        const TRun r = RunProcess(QStringLiteral(OSTREL_EXE), {sub}, options);
        EXPECT_EQ(r.Status, 2) << sub.toStdString();
        // The message starts with the subcommand's own name, as in "ostrel sweep: missing
        // --project", which proves that the word was taken as that subcommand although a file of
        // the same name exists.
        EXPECT_EQ(r.Err, QStringLiteral("ostrel %1: missing --project\n").arg(sub));
    }
}

#ifdef OSTREL_WITH_GUI
// Started over ssh without X: one line that says so and points at the subcommands, whether a database
// is there or named; the subcommands themselves need no display.
TEST(CommandLine, DesktopWithoutADisplaySaysSoInOneLine) {
    QTemporaryDir dir;
    TProcessOptions options;
    options.WorkingDirectory = dir.path();
    // A value inherited from the session that runs the tests could give the program a display or a
    // platform to start on, and the case under test would not arise.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        options.Environment.remove(QLatin1String(name));
    options.Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    // This runs with the same options, so it also shows that init-db works without a display.
    ASSERT_EQ(RunProcess(QStringLiteral(OSTREL_EXE), {QStringLiteral("init-db"), file}, options).Status, 0);
    for (const QStringList& args : {QStringList{}, QStringList{file}}) {
        const TRun r = RunProcess(QStringLiteral(OSTREL_EXE), args, options);
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("ostrel: no display"))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QStringLiteral("ostrel --help"))) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
    EXPECT_EQ(RunProcess(QStringLiteral(OSTREL_EXE),
                         {QStringLiteral("projects"), QStringLiteral("--db"), file}, options)
                  .Status,
              0);
}
#endif

// The usual spellings of one command line give the same output: "--opt=value", values starting with
// '-', "--out -" for standard output.
TEST(CommandLine, OptionSpellingsGiveTheSameCsv) {
    QTemporaryDir dir;
    ASSERT_EQ(Ostrel(Words("init-db ostrel.mdb --demo"), dir.path()).Status, 0);
    const char* const base = "compute --project #1";
    const struct {
        const char* A;
        const char* B;
    } cases[] = {
        {"--model floor --distance 100", "--model floor --distance=100"},
        {"--model floor --distance -20", "--model floor --distance=-20"},
        {"--model floor --distance 100 --out -", "--model floor --distance 100"},
        {"--model floor --distance=100 --to 120 --step=10",
         "--to=120 --step 10 --distance 100 --model floor"},
        {"--model=roof-large --distance 150 --what=seams", "--what seams --distance 150 --model roof-large"},
        {"--model floor --distance 100 --threads 1", "--model floor --distance 100 --threads=3"},
    };
    // Both spellings run on the same database and must give identical text. The last pair differs
    // in the thread count itself, 1 against 3, so it also holds that the number of threads does
    // not change the results.
    for (const auto& c : cases) {
        const TRun a = Ostrel(Words(base) + Words(c.A), dir.path());
        const TRun b = Ostrel(Words(base) + Words(c.B), dir.path());
        EXPECT_EQ(a.Status, 0) << c.A << ": " << a.Err.toStdString();
        EXPECT_EQ(b.Status, 0) << c.B << ": " << b.Err.toStdString();
        // More than one line is required because two empty outputs, or two bare header lines,
        // would also compare equal.
        EXPECT_GT(a.Out.count(QLatin1Char('\n')), 1) << c.A;
        EXPECT_EQ(a.Out, b.Out) << c.A << " | " << c.B;
    }
    // A "-" taken literally by --out would have left a file of that name in the folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("-"))));
}

TEST(CommandLine, HelpOfASubcommandListsItsOptions) {
    const struct {
        const char* Args;
        const char* Sub;
        const char* Shows;
    } cases[] = {
        {"compute -h", "compute", "--what WHAT"},    {"compute --help", "compute", "--what WHAT"},
        {"help compute", "compute", "--what WHAT"},  {"help export", "export", "--csv FILE"},
        {"export -h", "export", "--csv FILE"},       {"import-las --help", "import-las", "--dry-run"},
        {"help render", "render", "--zoom PERCENT"}, {"init-db -h", "init-db", "--force"},
    };
    for (const auto& c : cases) {
        const TRun r = Ostrel(Words(c.Args));
        EXPECT_EQ(r.Status, 0) << c.Args << ": " << r.Err.toStdString();
        // The space after the name is part of the match, so a longer word that merely begins with
        // the subcommand's name does not pass.
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("usage: ostrel %1 ").arg(QLatin1String(c.Sub))))
            << c.Args << ": " << r.Out.toStdString();
        // One option particular to the subcommand is checked along with two texts that each
        // subcommand's help must share.
        for (const char* shown : {c.Shows, "-h, --help", "Exit status"})
            EXPECT_TRUE(r.Out.contains(QLatin1String(shown))) << c.Args << ": " << shown;
    }
    EXPECT_EQ(Ostrel(Words("help sweep")).Out, Ostrel(Words("sweep -h")).Out);

    // The overview, by each of its names, names every subcommand.
    const TRun overview = Ostrel(Words("help"));
    EXPECT_EQ(overview.Status, 0);
    // The pattern wants the name at the start of a line, indented by two spaces and followed by a
    // space, so a mention inside a sentence does not count as an entry.
    for (const char* name :
         {"init-db", "projects", "check", "compute", "render", "export", "import-las", "sweep"})
        EXPECT_TRUE(overview.Out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(name)))) << name;
    EXPECT_EQ(Ostrel(Words("--help")).Out, overview.Out);
    EXPECT_EQ(Ostrel(Words("-h")).Out, overview.Out);

    const TRun version = Ostrel(Words("--version"));
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^ostrel \\d+\\.\\d+\\.\\d+\n$")).match(version.Out).hasMatch())
        << version.Out.toStdString();
}

// Scripts read the CSV by its column names; the help gives each column that compute writes with its unit.
TEST(CommandLine, HelpOfComputeGivesEveryCsvColumn) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    ASSERT_EQ(Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo")}).Status, 0);
    const QString help = Ostrel(Words("help compute")).Out;
    const qsizetype columns = help.indexOf(QLatin1String("The columns and their units"));
    // indexOf gives -1 when the heading is gone, so the test stops here and does not search from a
    // meaningless position. Rewording the heading in the help means changing it here too.
    ASSERT_GE(columns, 0) << help.toStdString();
    // Only the text from the heading on is searched; a column's name that occurs earlier, among
    // the options, proves nothing.
    const QString listed = help.mid(columns);
    for (const char* args : {"--model roof-large --what cells", "--model floor --what cells",
                             "--model floor --what profile", "--model floor --what load",
                             "--model roof-medium --what seams", "--model floor --to 11 --what load"}) {
        const TRun r = Ostrel(QStringList{QStringLiteral("compute"), QStringLiteral("--db"), file,
                                          QStringLiteral("--project"), QStringLiteral("#1"),
                                          QStringLiteral("--distance"), QStringLiteral("10")} +
                              Words(args));
        ASSERT_EQ(r.Status, 0) << args << ": " << r.Err.toStdString();
        // The first output line is the CSV header. Each name must stand as a whole word, so a
        // column "Gas" is not satisfied by "Gassy". Names enter the pattern unescaped, which suits
        // names made of letters, digits and underscores.
        for (const QString& column : r.Out.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(',')))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column)).match(listed).hasMatch())
                << args << ": " << column.toStdString();
    }
}

// Parsing errors come before any file is opened or created: one line, exit status 2.
TEST(CommandLine, UsageErrorsAreOneLineWithStatus2) {
    QTemporaryDir dir;
    const struct {
        const char* Args;
        const char* Err;
    } cases[] = {
        {"compute --distance 100 --project #1 --distance=200",
         "ostrel compute: option --distance given twice"},
        {"init-db new.mdb --demo --demo", "ostrel init-db: option --demo given twice"},
        {"compute --project #1 --bogus 1", "ostrel compute: unknown option --bogus"},
        {"compute --project #1 -distance 100", "ostrel compute: unknown option -distance"},
        {"compute --project #1 --distance", "ostrel compute: option --distance needs a value"},
        {"init-db new.mdb --demo=yes", "ostrel init-db: option --demo takes no value"},
        {"projects extra", "ostrel projects: unexpected argument extra"},
        {"compute --project #1 --threads 0",
         "ostrel compute: --threads must be a whole number from 1 up, not '0'"},
        {"render --threads=2x", "ostrel render: --threads must be a whole number from 1 up, not '2x'"},
        {"help frobnicate", "ostrel help: unknown subcommand 'frobnicate' (see ostrel --help)"},
        {"--frobnicate", "ostrel: unknown option --frobnicate (see ostrel --help)"},
    };
    for (const auto& c : cases) {
        // The folder holds no database, so getting the usage message and not one about a missing
        // file shows that parsing comes first.
        const TRun r = Ostrel(Words(c.Args), dir.path());
        EXPECT_EQ(r.Status, 2) << c.Args;
        // The whole of the error output is compared, so a second line or a changed wording fails.
        // In the first case the two spellings "--distance 100" and "--distance=200" count as the
        // same option given twice.
        EXPECT_EQ(r.Err, QLatin1String(c.Err) + QLatin1Char('\n')) << c.Args;
        EXPECT_TRUE(r.Out.isEmpty()) << c.Args;
    }
    // Two of the cases name new.mdb, so an empty folder shows that init-db stopped before creating
    // it.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The thread count: --threads, else OSTREL_THREADS, else the CPUs the process may use, which taskset
// narrows; nothing about threads is printed.
TEST(CommandLine, ThreadsFollowTheOptionElseTheCpusAllowed) {
    const TCommandLine one(QStringLiteral("compute"), Words("--threads 1"), {});
    ApplyThreadsOption(one);
    // Zero asks for the default count, which the option has just set to 1.
    EXPECT_EQ(WorkerCount(0), 1);
    // The callback may run on several threads at once when the count is not honoured, so the set
    // needs a lock even though one thread is expected.
    std::mutex lock;
    std::set<std::thread::id> workers;
    ParallelRanges(64, 0, [&](std::size_t, std::size_t) {
        const std::lock_guard<std::mutex> guard(lock);
        workers.insert(std::this_thread::get_id());
    });
    // With one worker the 64 items are handled on the calling thread itself, so its id is the only
    // one recorded.
    EXPECT_EQ(workers, std::set<std::thread::id>{std::this_thread::get_id()});
    // The count set by the option outlives the command line object, so it is cleared before the
    // CPU checks and for later tests in this process.
    SetDefaultThreads(0);

    // With two CPUs there would be nothing to narrow, and with one cpus[1] below would not exist.
    if (HardwareThreads() < 3) GTEST_SKIP() << "narrowing to 2 CPUs needs a machine with more";
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // The allowed CPUs need not start at 0: a process confined to 4, 5 and 6 collects those
    // numbers, and the test narrows to 4 and 5. Fixed numbers could name CPUs it may not use.
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(cpus[0], &two);
    CPU_SET(cpus[1], &two);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    // Both values are taken while the mask is narrow and checked only after it is restored, so the
    // checks never run with the narrowed mask. Asking for 16 workers must still give 2, because
    // the request is capped at the CPUs allowed.
    const int allowed = HardwareThreads(), asked16 = WorkerCount(16);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(allowed, 2);
    EXPECT_EQ(asked16, 2);

    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    if (taskset.isEmpty()) GTEST_SKIP() << "taskset is not installed";
    QTemporaryDir dir;
    ASSERT_EQ(Ostrel(Words("init-db ostrel.mdb --demo"), dir.path()).Status, 0);
    const QStringList compute = Words("compute --project #1 --model floor --distance 150");
    const TRun usual = Ostrel(compute, dir.path());
    TProcessOptions options;
    options.WorkingDirectory = dir.path();
    // An inherited OSTREL_THREADS would decide the count before the CPU mask is considered.
    options.Environment.remove(QStringLiteral("OSTREL_THREADS"));
    const TRun narrowed = RunProcess(
        taskset,
        QStringList{QStringLiteral("-c"), QStringLiteral("%1,%2").arg(cpus[0]).arg(cpus[1]), OSTREL_EXE} +
            compute,
        options);
    EXPECT_EQ(narrowed.Status, 0);
    EXPECT_TRUE(narrowed.Err.isEmpty()) << narrowed.Err.toStdString();
    EXPECT_GT(narrowed.Out.count(QLatin1Char('\n')), 1);
    // The run on two CPUs must give the same CSV as the unrestricted one, with nothing added about
    // threads.
    EXPECT_EQ(narrowed.Out, usual.Out);
}

} // namespace ostrel
