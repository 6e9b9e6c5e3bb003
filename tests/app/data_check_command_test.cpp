// ostrel check and ostrel compute on data written by another program: both refuse the same values,
// with the same exit status, naming table, field and value, and check passes a valid project for
// every model at once.

#include "platform/db/connection.h"
#include "tests/support/demo_database.h"
#include "tests/support/process_runner.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

TProcessResult RunCommand(const QStringList& args) {
    return RunProcess(QStringLiteral(OSTREL_EXE), args, TProcessOptions{});
}

QStringList ProjectArgs(const QString& command, const QString& db) {
    return {command, QStringLiteral("--db"), db, QStringLiteral("--project"), QStringLiteral("#1")};
}

// Another program's LITHOLOGY: no STRICT and no column checks, so that text fits in a number column.
const char* const kLooseLithology =
    "ALTER TABLE LITHOLOGY RENAME TO OLD_LITHOLOGY;"
    "CREATE TABLE LITHOLOGY ([Lithology ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Project ID] INTEGER,"
    " [Depth From] REAL, [Depth To] REAL, [Sonic Velocity] INTEGER, [UCS] INTEGER);"
    "INSERT INTO LITHOLOGY SELECT * FROM OLD_LITHOLOGY; DROP TABLE OLD_LITHOLOGY;";

} // namespace

TEST(DataCheckCommand, CheckAndComputeRefuseTheSameStoredValuesAndNameThem) {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);

    const struct {
        const char* name;
        QString sql;
        QStringList named; // table, row, field, value and the accepted range
    } cases[] = {
        {"gas content far beyond its limits",
         QStringLiteral("UPDATE SEAM SET [Gas Content] = 1e30 WHERE [Seam Name] = 'Upper Main'"),
         {"SEAM", "Upper Main", "\"Gas Content\"", "1e+30", "between 1 and 20"}},
        {"negative correction",
         QStringLiteral("UPDATE SEAM SET [Correction] = -1 WHERE [Seam Name] = 'Upper Main'"),
         {"SEAM", "Upper Main", "\"Correction\"", "-1", "greater than 0 and not more than 1"}},
        {"seam top below its bottom",
         QStringLiteral("UPDATE SEAM SET [Depth From] = 293 WHERE [Seam Name] = 'Upper Main'"),
         {"SEAM", "Upper Main", "\"Depth From\"", "293", "292"}},
        {"roof strength choice out of the list",
         QStringLiteral("UPDATE FLOOR SET [Roof Data] = 99"),
         {"FLOOR", "\"Roof Data\"", "99", "between 0 and 3"}},
        {"no sonic velocity anywhere",
         QStringLiteral("UPDATE LITHOLOGY SET [Sonic Velocity] = 0"),
         {"LITHOLOGY", "\"Sonic Velocity\"", "is 0", "greater than 0"}},
        {"infinite depth",
         QStringLiteral("UPDATE LITHOLOGY SET [Depth To] = 9e999 WHERE [Depth From] = 210"),
         {"LITHOLOGY", "Lithology ID 3", "\"Depth To\"", "inf", "greater than 0"}},
        {"text in a strength",
         QString::fromLatin1(kLooseLithology) +
             QStringLiteral("UPDATE LITHOLOGY SET [UCS] = 'abc' WHERE [Depth From] = 210"),
         {"LITHOLOGY", "210-228 m", "\"UCS\"", "\"abc\"", "32767"}},
        {"NaN as text in a depth",
         QString::fromLatin1(kLooseLithology) +
             QStringLiteral("UPDATE LITHOLOGY SET [Depth From] = 'NaN' WHERE [Depth From] = 210"),
         {"LITHOLOGY", "Lithology ID 3", "\"Depth From\"", "\"NaN\"", "greater than 0"}},
        // Another formula would stand in for it without a word.
        {"conversion formula deleted elsewhere",
         QStringLiteral("DELETE FROM CONVERSION_FORMULA WHERE [Conversion Formula ID] = "
                        "(SELECT [Conversion Formula ID] FROM OPTIONS WHERE [Project ID] = 1)"),
         {"OPTIONS", "\"Conversion Formula ID\"", "no longer exists"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TDemoDatabase db;
        {
            TConnection connection;
            connection.Open(db.File());
            connection.ExecuteScript(c.sql);
        }
        const TProcessResult check = RunCommand(ProjectArgs(QStringLiteral("check"), db.File())
                                                << QStringLiteral("--model") << QStringLiteral("floor"));
        const TProcessResult all = RunCommand(ProjectArgs(QStringLiteral("check"), db.File()));
        const TProcessResult compute = RunCommand(ProjectArgs(QStringLiteral("compute"), db.File())
                                                  << QStringLiteral("--model") << QStringLiteral("floor")
                                                  << QStringLiteral("--distance") << QStringLiteral("100"));
        EXPECT_TRUE(check.Status == 2 || check.Status == 3) << check.Status << " " << check.Err.toStdString();
        EXPECT_EQ(compute.Status, check.Status) << compute.Err.toStdString();
        EXPECT_EQ(all.Status, check.Status) << all.Err.toStdString();
        EXPECT_TRUE(compute.Out.isEmpty());
        for (const TProcessResult* r : {&check, &all, &compute}) {
            const QString message = r->Out + r->Err;
            EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << message.toStdString();
            for (const QString& part : c.named)
                EXPECT_TRUE(message.contains(part)) << part.toStdString() << " in " << message.toStdString();
        }
    }

    // A valid project passes the checks of every model.
    const TDemoDatabase valid;
    const TProcessResult all = RunCommand(ProjectArgs(QStringLiteral("check"), valid.File()));
    EXPECT_EQ(all.Status, 0) << all.Err.toStdString();
    EXPECT_EQ(all.Out, QStringLiteral("0\n"));
}

} // namespace ostrel
