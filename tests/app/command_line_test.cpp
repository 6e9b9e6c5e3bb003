#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

using TRun = TProcessResult;

TRun Ostrel(const QStringList& args, const QString& workDir = QString()) {
    TProcessOptions options;
    options.WorkingDirectory = workDir;
    return RunProcess(QStringLiteral(OSTREL_EXE), args, options);
}

// A command line written as one string, split at the spaces.
QStringList Words(const char* line) {
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(CommandLine, InitDbAndProjects) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ostrel.mdb"));
    EXPECT_EQ(Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo")}).Status, 0);
    const TRun again = Ostrel({QStringLiteral("init-db"), file});
    EXPECT_EQ(again.Status, 2);
    EXPECT_TRUE(again.Err.contains(QStringLiteral("--force"))) << again.Err.toStdString();
    EXPECT_EQ(
        Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo"), QStringLiteral("--force")}).Status,
        0);

    const TRun list = Ostrel({QStringLiteral("projects")}, dir.path()); // ./ostrel.mdb by default
    EXPECT_EQ(list.Status, 0);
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
    for (const QString& file : {junk, none}) {
        const TRun r = Ostrel({QStringLiteral("projects"), QStringLiteral("--db"), file});
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(r.Err.contains(file)) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
    }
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
    options.Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
#ifdef OSTREL_WITH_GUI // without the desktop layers the program lists the projects instead
    const struct {
        QStringList Args;
        int Status;
    } cases[] = {
        {{}, 0}, {{QStringLiteral("missing.mdb")}, 1}, {{dir.filePath(QStringLiteral("gone.mdb"))}, 1}};
    for (const auto& c : cases) {
        const TRun r = RunProcess(QStringLiteral(OSTREL_EXE), c.Args, options);
        EXPECT_EQ(r.Status, c.Status) << c.Args.join(QLatin1Char(' ')).toStdString() << r.Err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty())
            << c.Args.join(QLatin1Char(' ')).toStdString();
    }
#endif
    // A mistyped subcommand is still an error, not a database name; a subcommand stays one even when a
    // file of its name lies in the folder.
    EXPECT_EQ(RunProcess(QStringLiteral(OSTREL_EXE), {QStringLiteral("comptue")}, options).Status, 2);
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
        EXPECT_EQ(r.Err, QStringLiteral("ostrel %1: missing --project\n").arg(sub));
    }
}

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
    };
    for (const auto& c : cases) {
        const TRun a = Ostrel(Words(base) + Words(c.A), dir.path());
        const TRun b = Ostrel(Words(base) + Words(c.B), dir.path());
        EXPECT_EQ(a.Status, 0) << c.A << ": " << a.Err.toStdString();
        EXPECT_EQ(b.Status, 0) << c.B << ": " << b.Err.toStdString();
        EXPECT_GT(a.Out.count(QLatin1Char('\n')), 1) << c.A;
        EXPECT_EQ(a.Out, b.Out) << c.A << " | " << c.B;
    }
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
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("usage: ostrel %1 ").arg(QLatin1String(c.Sub))))
            << c.Args << ": " << r.Out.toStdString();
        for (const char* shown : {c.Shows, "-h, --help", "Exit status"})
            EXPECT_TRUE(r.Out.contains(QLatin1String(shown))) << c.Args << ": " << shown;
    }
    EXPECT_EQ(Ostrel(Words("help sweep")).Out, Ostrel(Words("sweep -h")).Out);

    // The overview, by each of its names, names every subcommand.
    const TRun overview = Ostrel(Words("help"));
    EXPECT_EQ(overview.Status, 0);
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
    ASSERT_GE(columns, 0) << help.toStdString();
    const QString listed = help.mid(columns);
    for (const char* args : {"--model roof-large --what cells", "--model floor --what cells",
                             "--model floor --what profile", "--model floor --what load",
                             "--model roof-medium --what seams", "--model floor --to 11 --what load"}) {
        const TRun r = Ostrel(QStringList{QStringLiteral("compute"), QStringLiteral("--db"), file,
                                          QStringLiteral("--project"), QStringLiteral("#1"),
                                          QStringLiteral("--distance"), QStringLiteral("10")} +
                              Words(args));
        ASSERT_EQ(r.Status, 0) << args << ": " << r.Err.toStdString();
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
        {"help frobnicate", "ostrel help: unknown subcommand 'frobnicate' (see ostrel --help)"},
        {"--frobnicate", "ostrel: unknown option --frobnicate (see ostrel --help)"},
    };
    for (const auto& c : cases) {
        const TRun r = Ostrel(Words(c.Args), dir.path());
        EXPECT_EQ(r.Status, 2) << c.Args;
        EXPECT_EQ(r.Err, QLatin1String(c.Err) + QLatin1Char('\n')) << c.Args;
        EXPECT_TRUE(r.Out.isEmpty()) << c.Args;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace ostrel
