// Hostile or meaningless values written into the tables by another tool: a clear message naming the
// table, the field and the value before any work starts, never minutes of work, gigabytes of memory
// or an empty result with exit 0.

#include "tests/reliability/reliability_support.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

struct TCase {
    const char* sql;
    const char* model;
    const char* expected; // part of the message
};

const TCase kCases[] = {
    {"UPDATE LONGWALL SET [LW Length] = 2e8", "roof-large", "LONGWALL: \"LW Length\" is 2e+08"},
    {"UPDATE LONGWALL SET [LW Width] = 1e7", "floor", "LONGWALL: \"LW Width\" is 1e+07"},
    {"UPDATE LONGWALL SET [LW Width] = 0", "roof-medium",
     "\"LW Width\" is 0. Longwall Width must be between 50 and 350 m."},
    {"UPDATE LONGWALL SET [LW Width] = -250", "floor", "\"LW Width\" is -250"},
    {"UPDATE LONGWALL SET [LW Width] = NULL", "floor", "LONGWALL: \"LW Width\" is not entered."},
    {"UPDATE LONGWALL SET [Pillar Width] = 1e30", "floor", "\"Pillar Width\" is 1e+30"},
    {"UPDATE WORKING_SEAM SET [Seam Thickness] = 0", "roof-large", "WORKING_SEAM: \"Seam Thickness\" is 0"},
    {"UPDATE WORKING_SEAM SET [Seam Depth] = 1e30", "roof-large", "\"Seam Depth\" is 1e+30"},
    {"UPDATE LITHOLOGY SET [Depth To] = 1e5 WHERE [Depth From] = (SELECT MAX([Depth From]) FROM LITHOLOGY)",
     "floor", "\"Depth To\" is 100000. The value must be greater than 0 and not more than 10000."},
    {"UPDATE LITHOLOGY SET [Depth To] = NULL WHERE [Depth From] = (SELECT MIN([Depth From]) FROM LITHOLOGY)",
     "roof-medium", "LITHOLOGY row (Lithology ID 1): \"Depth To\" is not entered."},
    {"UPDATE LITHOLOGY SET [Depth To] = 0 WHERE [Depth From] = (SELECT MIN([Depth From]) FROM LITHOLOGY)",
     "roof-medium", "(Lithology ID 1): \"Depth To\" is 0"},
    {"UPDATE LITHOLOGY SET [Sonic Velocity] = -[Sonic Velocity] - 1", "roof-large",
     "\"Sonic Velocity\" is -"},
    {"UPDATE SEAM SET [Depth From] = 1e30", "floor",
     "SEAM \"Top Seam\" (Seam ID 1): \"Depth From\" is 1e+30"},
    {"UPDATE FLOOR SET [Gas Release Zone] = 0", "floor", "FLOOR: \"Gas Release Zone\" is 0"},
    {"DELETE FROM FLOOR", "floor", "The project has no FLOOR row"},
    {"DELETE FROM OPTIONS", "roof-large", "The project has no OPTIONS row"},
    {"UPDATE OPTIONS SET [Relaxation Threshold] = -5", "roof-medium",
     "OPTIONS: \"Relaxation Threshold\" is -5"},
    {"UPDATE OPTIONS SET [Coal Density] = 1e30", "floor", "OPTIONS: \"Coal Density\" is 1e+30"},
    {"DELETE FROM LONGWALL", "roof-medium", "The project has no LONGWALL row"},
};

} // namespace

TEST(InputLimits, HostileValuesAreRefusedBeforeAnyWork) {
    for (const TCase& c : kCases) {
        QTemporaryDir dir;
        const QString db = MakeDemo(dir.path());
        ExecSql(db, c.sql);
        const QStringList project = {QStringLiteral("--db"),      db,
                                     QStringLiteral("--project"), QStringLiteral("#1"),
                                     QStringLiteral("--model"),   QLatin1String(c.model)};
        const QStringList at = {QStringLiteral("--distance"), QStringLiteral("100")};
        for (const QStringList& args :
             {QStringList{QStringLiteral("compute")} + project + at,
              QStringList{QStringLiteral("compute")} + project + at +
                  QStringList{QStringLiteral("--to"), QStringLiteral("3000")},
              QStringList{QStringLiteral("render")} + project + at +
                  QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("x.png"))}}) {
            const TProcessResult r = Ostrel(args);
            EXPECT_EQ(r.Status, 3) << c.sql << " / " << args.front().toStdString() << ": "
                                   << r.Err.toStdString();
            EXPECT_TRUE(OneClearLine(r)) << c.sql << ": " << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(QLatin1String(c.expected))) << c.sql << ": " << r.Err.toStdString();
            EXPECT_TRUE(r.Out.isEmpty()) << c.sql;
        }
        const TProcessResult check = Ostrel(QStringList{QStringLiteral("check")} + project);
        EXPECT_EQ(check.Status, 3) << c.sql;
        EXPECT_TRUE(check.Out.contains(QLatin1String(c.expected)))
            << c.sql << ": " << check.Out.toStdString();
    }
}

TEST(InputLimits, ASweepStreamsItsRowsWhileItComputes) {
    QTemporaryDir dir;
    const QString db = MakeDemo(dir.path());
    QProcess sweep;
    sweep.start(QStringLiteral(OSTREL_EXE),
                {QStringLiteral("compute"), QStringLiteral("--db"), db, QStringLiteral("--project"),
                 QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("floor"),
                 QStringLiteral("--distance"), QStringLiteral("-50"), QStringLiteral("--to"),
                 QStringLiteral("2000")});
    // The whole sweep is gigabytes; its first rows arrive while it is still at the first sections.
    qint64 received = 0;
    while (received < (4 << 20) && sweep.waitForReadyRead(60000))
        received += sweep.readAllStandardOutput().size();
    EXPECT_GE(received, 4 << 20);
    EXPECT_EQ(sweep.state(), QProcess::Running);
    sweep.kill();
    sweep.waitForFinished();
}

} // namespace ostrel
