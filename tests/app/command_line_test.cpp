#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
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
}

} // namespace ostrel
