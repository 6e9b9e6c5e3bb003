// ostrel sweep and ostrel compute --what seams on the demo database, run as scripts run them: a sweep
// over five widths gives the rows of five separate computes, and leaves the file as it was.

#include "platform/db/connection.h"
#include "tests/app/demo_command_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

// Every table's rows as the sqlite3 shell dumps them.
QString Dump(const QString& file) {
    const TProcessResult shell = RunProcess(QStringLiteral("sqlite3"), {file, QStringLiteral(".dump")});
    EXPECT_EQ(shell.Status, 0) << shell.Err.toStdString();
    EXPECT_TRUE(shell.Out.contains(QStringLiteral("INSERT INTO LONGWALL")));
    return shell.Out;
}

class SweepCommand : public TDemoCommandTest {
protected:
    static QStringList Args(const QString& command, const QString& db, const QString& model) {
        return ModelArgs(command, db, model) << QStringLiteral("--distance") << QStringLiteral("200");
    }
};

} // namespace

TEST_F(SweepCommand, FiveWidthsGiveTheRowsOfFiveComputesAndLeaveTheFileAsItWas) {
    for (const QString& model : {QStringLiteral("floor"), QStringLiteral("roof-medium")}) {
        const QString before = Dump(Db);
        const TProcessResult sweep =
            Ostrel(Args(QStringLiteral("sweep"), Db, model)
                   << QStringLiteral("--vary") << QStringLiteral("width=150:350:50"));
        ASSERT_EQ(sweep.Status, 0) << sweep.Err.toStdString();
        EXPECT_TRUE(Dump(Db) == before) << "the sweep changed the stored data";
        const QStringList rows = Lines(sweep.Out);
        ASSERT_EQ(rows.size(), 6);
        EXPECT_TRUE(rows[0].startsWith(model == QLatin1String("floor")
                                           ? QStringLiteral("width,GasZoneDepth,")
                                           : QStringLiteral("width,RelaxedHeight,")));
        EXPECT_TRUE(rows[0].endsWith(QStringLiteral("GasInPlace Deep Seam,TotalGasInPlace")));

        for (int k = 0; k < 5; ++k) {
            const int width = 150 + 50 * k;
            // The same project with that width stored, computed on its own.
            const QString copy = Dir.filePath(QStringLiteral("w%1.mdb").arg(width));
            QFile::remove(copy);
            ASSERT_TRUE(QFile::copy(Db, copy));
            {
                TConnection c;
                c.Open(copy);
                TStatement st(c, QStringLiteral("UPDATE [LONGWALL] SET [LW Width] = ?1"));
                st.BindDouble(1, width);
                st.Step();
            }
            const TProcessResult compute = Ostrel(Args(QStringLiteral("compute"), copy, model)
                                                  << QStringLiteral("--what") << QStringLiteral("seams"));
            ASSERT_EQ(compute.Status, 0) << compute.Err.toStdString();
            const QStringList seams = Lines(compute.Out);
            ASSERT_EQ(seams.size(), 5); // header and the demo's four seams
            EXPECT_TRUE(seams[0].startsWith(QStringLiteral("Seam,DepthFrom,DepthTo,Thickness,Side,")));
            const QStringList row = rows[k + 1].split(QLatin1Char(','));
            EXPECT_EQ(row[0], QString::number(width));
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(row[3 + s], seams[s + 1].split(QLatin1Char(',')).last()) << width << " seam " << s;
        }
    }
    // And as the sqlite3 shell reads it: the stored width is the demo's.
    const TProcessResult shell =
        RunProcess(QStringLiteral("sqlite3"), {Db, QStringLiteral("SELECT [LW Width] FROM [LONGWALL]")});
    ASSERT_EQ(shell.Status, 0) << shell.Err.toStdString();
    EXPECT_EQ(shell.Out.trimmed(), QStringLiteral("250.0"));
}

TEST_F(SweepCommand, InputErrorsAreOneLineWithStatusTwo) {
    struct TCase {
        QStringList More;
        const char* Says;
    };
    const TCase cases[] = {
        {{QStringLiteral("--vary"), QStringLiteral("width=400")}, "\"LW Width\": 50 to 350 m"},
        {{QStringLiteral("--vary"), QStringLiteral("depth=90:200:10")}, "\"Seam Depth\""},
        {{QStringLiteral("--vary"), QStringLiteral("girth=1:2:1")}, "unknown sweep parameter"},
        {{}, "missing --vary"},
    };
    for (const TCase& c : cases) {
        const TProcessResult r =
            Ostrel(Args(QStringLiteral("sweep"), Db, QStringLiteral("roof-large")) + c.More);
        EXPECT_EQ(r.Status, 2) << c.Says;
        EXPECT_EQ(Lines(r.Err).size(), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Says))) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

} // namespace ostrel
