#include "app/cli/model_commands.h"
#include "app/project_session.h"
#include "data/results_csv.h"
#include "model/floor_model.h"
#include "model/model.h"
#include "platform/db/connection.h"
#include "tests/support/process_runner.h"

#ifdef OSTREL_WITH_GUI
#include "dialogs/export_delay_form.h"
#include "platform/ui/dialog_runner.h"

#include <QApplication>
#endif

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

struct TRun {
    int Status = -1;
    QString Out, Err;
};

TRun Ostrel(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OSTREL_EXE), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString NewDemo(const QTemporaryDir& dir, const QString& name) {
    const QString file = dir.filePath(name);
    EXPECT_EQ(Ostrel({QStringLiteral("init-db"), file, QStringLiteral("--demo")}).Status, 0);
    return file;
}

// The exported rows of a file in a comparable form: the set's fields and sums over the cells filed
// under it, without the IDs.
QStringList ExportedRows(const QString& file) {
    const auto session = OpenProjectSession(file, QStringLiteral("#1"));
    QStringList rows;
    for (const char* sql :
         {"SELECT [Project ID], [Model Option], Distance, Resolution FROM CALCULATION_SET",
          "SELECT count(*), total(Fracture), total(x * z), total(Block), total(Smooth) FROM "
          "CALCULATED_FRACTURE"
          " WHERE [Calculation Set ID] IN (SELECT [Calculation Set ID] FROM CALCULATION_SET)",
          "SELECT count(*), total(Stress), total(x * z), total(Shear), total(Gas) FROM CALCULATED_STRESS"
          " WHERE [Calculation Set ID] IN (SELECT [Calculation Set ID] FROM CALCULATION_SET)"}) {
        TStatement st(session->ChildData->Connection, QString::fromLatin1(sql));
        while (st.Step()) {
            QStringList values;
            for (int c = 0; c < st.ColumnCount(); ++c)
                values << st.Column(c).toString();
            rows << values.join(QLatin1Char(','));
        }
    }
    return rows;
}

// The floor section at 30 m of file's demo project exported, its cells also written to csv.
TRun ExportFloorCsv(const QString& file, const QString& csv) {
    return Ostrel({QStringLiteral("export"), QStringLiteral("--db"), file, QStringLiteral("--project"),
                   QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("floor"),
                   QStringLiteral("--distance"), QStringLiteral("30"), QStringLiteral("--csv"), csv});
}

TEST(ExportCommand, WritesTheSetAndTheCellsOfItsModel) {
    QTemporaryDir dir;
    const QString file = NewDemo(dir, QStringLiteral("a.mdb"));
    const QString csv = dir.filePath(QStringLiteral("cells.csv"));
    const TRun floor = Ostrel({QStringLiteral("export"), QStringLiteral("--db"), file,
                               QStringLiteral("--project"), QStringLiteral("#1"), QStringLiteral("--model"),
                               QStringLiteral("floor"), QStringLiteral("--distance"), QStringLiteral("30")});
    ASSERT_EQ(floor.Status, 0) << floor.Err.toStdString();
    const TRun roof =
        Ostrel({QStringLiteral("export"), QStringLiteral("--db"), file, QStringLiteral("--project"),
                QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("roof-large"),
                QStringLiteral("--distance"), QStringLiteral("120"), QStringLiteral("--csv"), csv});
    ASSERT_EQ(roof.Status, 0) << roof.Err.toStdString();
    EXPECT_TRUE(roof.Out.contains(QStringLiteral(" cells exported under calculation set ")))
        << roof.Out.toStdString();
    const QStringList rows = ExportedRows(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1,3,120,"))) << rows[0].toStdString();
    const int cells = rows[1].section(QLatin1Char(','), 0, 0).toInt();
    EXPECT_GT(cells, 0);
    EXPECT_TRUE(roof.Out.startsWith(QString::number(cells) + QLatin1Char(' ')));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("0,"))); // the floor cells stay with the floor set
    QFile text(csv);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    EXPECT_EQ(lines.front(), QByteArray("x,z,Fracture,RawFracture,Block,Smooth"));
    EXPECT_EQ(lines.size(), cells + 2); // header, cells, the empty rest after the last line feed

    const TRun bad =
        Ostrel({QStringLiteral("export"), QStringLiteral("--db"), file, QStringLiteral("--project"),
                QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("floor")});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_EQ(bad.Err.count(QLatin1Char('\n')), 1) << bad.Err.toStdString();
}

// "--csv -" keeps standard output for the CSV alone: the count goes to standard error.
TEST(ExportCommand, CsvOnStandardOutputLeavesTheCountToStandardError) {
    QTemporaryDir dir;
    const QString file = NewDemo(dir, QStringLiteral("a.mdb"));
    const QString csv = dir.filePath(QStringLiteral("cells.csv"));
    auto exportTo = [&](const QString& target) { return ExportFloorCsv(file, target); };
    const TRun toFile = exportTo(csv);
    ASSERT_EQ(toFile.Status, 0) << toFile.Err.toStdString();
    const TRun piped = exportTo(QStringLiteral("-"));
    ASSERT_EQ(piped.Status, 0) << piped.Err.toStdString();
    QFile text(csv);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(piped.Out, QString::fromUtf8(text.readAll()));
    const QString count = toFile.Out.section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(piped.Err.startsWith(count + QStringLiteral(" cells exported under calculation set ")))
        << piped.Err.toStdString();
    EXPECT_EQ(piped.Err.count(QLatin1Char('\n')), 1);
}

// The help names the status a script sees when the database refuses the export.
TEST(ExportCommand, TheHelpStatesTheStatusOfARefusedExport) {
    QTemporaryDir dir;
    const QString file = NewDemo(dir, QStringLiteral("a.mdb"));
    {
        TConnection c;
        c.Open(file);
        c.ExecuteScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CALCULATION_SET BEGIN "
                                       "SELECT RAISE(ABORT, 'refused'); END;"));
    }
    const TRun refused =
        Ostrel({QStringLiteral("export"), QStringLiteral("--db"), file, QStringLiteral("--project"),
                QStringLiteral("#1"), QStringLiteral("--model"), QStringLiteral("floor"),
                QStringLiteral("--distance"), QStringLiteral("40")});
    ASSERT_NE(refused.Status, 0);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("refused"))) << refused.Err.toStdString();
    const QString help = Ostrel({QStringLiteral("export"), QStringLiteral("--help")}).Out;
    const QRegularExpressionMatch stated =
        QRegularExpression(QStringLiteral("(\\d)[^,]*the database refused the export")).match(help);
    ASSERT_TRUE(stated.hasMatch()) << help.toStdString();
    EXPECT_EQ(stated.captured(1).toInt(), refused.Status);
}

// All or nothing: a CSV that cannot be written leaves the database as it was, and a set the database
// refuses leaves the CSV that was there.
TEST(ExportCommand, AFailedCsvOrSetChangesNeitherTheDatabaseNorTheCsv) {
    QTemporaryDir dir;
    const QString file = NewDemo(dir, QStringLiteral("a.mdb"));
    const QString csv = dir.filePath(QStringLiteral("cells.csv"));
    auto exportTo = [&](const QString& target) { return ExportFloorCsv(file, target); };
    auto rows = [&] { return ExportedRows(file).join(QLatin1Char('|')).toStdString(); };
    const std::string before = rows();
    const TRun unwritable = exportTo(dir.filePath(QStringLiteral("missing/cells.csv")));
    EXPECT_EQ(unwritable.Status, 2) << unwritable.Err.toStdString();
    EXPECT_EQ(rows(), before);

    {
        QFile old(csv);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept\n");
    }
    {
        TConnection c;
        c.Open(file);
        c.ExecuteScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CALCULATION_SET BEGIN "
                                       "SELECT RAISE(ABORT, 'refused'); END;"));
    }
    const TRun refused = exportTo(csv);
    EXPECT_NE(refused.Status, 0);
    QFile text(csv);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("kept\n"));
    EXPECT_EQ(rows(), before);
}

#ifdef OSTREL_WITH_GUI
TEST(ExportCommand, WritesTheSameRowsAsTheDialog) {
    int argc = 1;
    char name[] = "test_app";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString byCommand = NewDemo(dir, QStringLiteral("command.mdb"));
    const QString byDialog = NewDemo(dir, QStringLiteral("dialog.mdb"));
    ASSERT_EQ(Ostrel({QStringLiteral("export"), QStringLiteral("--db"), byCommand,
                      QStringLiteral("--project"), QStringLiteral("#1"), QStringLiteral("--model"),
                      QStringLiteral("floor"), QStringLiteral("--distance"), QStringLiteral("40")})
                  .Status,
              0);
    {
        const auto session =
            OpenProjectSession(byDialog, QStringLiteral("#1"), schema::TOpenIntent::ReadWrite);
        const auto model = CreateModel(TModelKind::Floor, session->AllData.get(), session->Conversion.get());
        ASSERT_EQ(model->CheckData(), 0);
        model->Initialise(40);
        model->CalculateSonicVelocity();
        dynamic_cast<TFloorModel&>(*model).CalculateLoad();
        model->Calculate();
        TExportDelayForm form;
        form.SetAllData(session->AllData.get());
        ui::TScopedAnswerer answers({}, [](QDialog& d) { return d.exec(); });
        EXPECT_EQ(form.Execute(), ui::mrOk);
    }
    const QStringList expected = ExportedRows(byCommand);
    EXPECT_EQ(ExportedRows(byDialog), expected);
    EXPECT_FALSE(expected[2].startsWith(QStringLiteral("0,")));
}
#endif

} // namespace

} // namespace ostrel
