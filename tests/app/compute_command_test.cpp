// ostrel check and ostrel compute on the demo database: the CSV must carry exactly the numbers the
// models hold in memory, and every input error must be one line with exit status 2.

#include "app/cli/command_line.h"
#include "app/project_session.h"
#include "data/string_table.h"
#include "model/floor_model.h"
#include "model/large_width_roof_model.h"
#include "model/longwall_roof_model.h"
#include "platform/db/connection.h"
#include "tests/support/process_runner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ostrel {

namespace {

using TRun = TProcessResult;

TRun Ostrel(const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    TProcessOptions options;
    options.Environment = env;
    return RunProcess(QStringLiteral(OSTREL_EXE), args, options);
}

const QString kProject = QStringLiteral("Demo Panel LW101");

class ComputeCommand : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) App = new QCoreApplication(argc, argv);
        Dir = new QTemporaryDir;
        Db = Dir->filePath(QStringLiteral("ostrel.mdb"));
        ASSERT_EQ(Ostrel({QStringLiteral("init-db"), Db, QStringLiteral("--demo")}).Status, 0);
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }

    static QStringList Args(const QString& command, const QString& model, const QStringList& more = {}) {
        return QStringList{command,  QStringLiteral("--db"),    Db,   QStringLiteral("--project"),
                           kProject, QStringLiteral("--model"), model} +
               more;
    }

    // The model run of a project window, in this process.
    static std::unique_ptr<TProjectSession> Compute(const QString& model, int distance) {
        auto session = OpenProjectSession(Db, kProject);
        std::unique_ptr<TModel> m;
        if (model == QLatin1String("floor"))
            m = std::make_unique<TFloorModel>(session->AllData.get(), session->Conversion.get());
        else if (model == QLatin1String("roof-medium"))
            m = std::make_unique<TLongwallRoofModel>(session->AllData.get(), session->Conversion.get());
        else
            m = std::make_unique<TLargeWidthRoofModel>(session->AllData.get(), session->Conversion.get());
        EXPECT_EQ(m->CheckData(), 0);
        m->Initialise(distance);
        m->CalculateSonicVelocity();
        if (auto* floor = dynamic_cast<TFloorModel*>(m.get())) floor->CalculateLoad();
        m->Calculate();
        return session;
    }

    static inline QCoreApplication* App = nullptr;
    static inline QTemporaryDir* Dir = nullptr;
    static inline QString Db;
};

float F(const QString& s) {
    return std::strtof(s.toUtf8().constData(), nullptr);
}
int I(const QString& s) {
    return s.toInt();
}
bool B(const QString& s) {
    EXPECT_TRUE(s == QLatin1String("0") || s == QLatin1String("1")) << s.toStdString();
    return s == QLatin1String("1");
}

QStringList Lines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.back(), QString()); // the last line ends with a line feed
    lines.removeLast();
    return lines;
}

// Compares the rows of one section with the snapshot; `first` is the index of the first value column.
void ExpectRows(const QStringList& lines, int from, const TAllData& data, const QString& model,
                const QString& what, int first) {
    auto cols = [&](int k) { return lines[from + k].split(QLatin1Char(',')).mid(first); };
    if (what == QLatin1String("profile")) {
        const auto& rows = data.CalculatedSVData->Items;
        ASSERT_GE(lines.size(), from + static_cast<int>(rows.size()));
        for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
            const QStringList c = cols(k);
            ASSERT_EQ(c.size(), 3);
            EXPECT_EQ(F(c[0]), rows[k].z);
            EXPECT_EQ(I(c[1]), rows[k].SonicVelocity);
            EXPECT_EQ(I(c[2]), rows[k].UCS);
        }
    } else if (what == QLatin1String("load")) {
        const auto& rows = data.CalculatedLoadData->Items;
        ASSERT_GE(lines.size(), from + static_cast<int>(rows.size()));
        for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
            const QStringList c = cols(k);
            ASSERT_EQ(c.size(), 2);
            EXPECT_EQ(F(c[0]), rows[k].x);
            EXPECT_EQ(F(c[1]), rows[k].Load);
        }
    } else if (model == QLatin1String("floor")) {
        const auto& cells = data.CalculatedStressData->Items;
        ASSERT_GE(lines.size(), from + static_cast<int>(cells.size()));
        for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
            const QStringList c = cols(k);
            ASSERT_EQ(c.size(), 5);
            ASSERT_EQ(F(c[0]), cells[k].x);
            ASSERT_EQ(F(c[1]), cells[k].z);
            ASSERT_EQ(F(c[2]), cells[k].Stress) << lines[from + k].toStdString();
            ASSERT_EQ(B(c[3]), cells[k].Shear);
            ASSERT_EQ(B(c[4]), cells[k].Gas);
        }
    } else {
        const auto& cells = data.CalculatedFractureData->Items;
        ASSERT_GE(lines.size(), from + static_cast<int>(cells.size()));
        for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
            const QStringList c = cols(k);
            ASSERT_EQ(c.size(), 6);
            ASSERT_EQ(F(c[0]), cells[k].x);
            ASSERT_EQ(F(c[1]), cells[k].z);
            ASSERT_EQ(F(c[2]), cells[k].Fracture) << lines[from + k].toStdString();
            ASSERT_EQ(F(c[3]), cells[k].RawFracture);
            ASSERT_EQ(B(c[4]), cells[k].Block);
            ASSERT_EQ(F(c[5]), cells[k].Smooth);
        }
    }
}

std::size_t RowCount(const TAllData& data, const QString& model, const QString& what) {
    if (what == QLatin1String("profile")) return data.CalculatedSVData->Items.size();
    if (what == QLatin1String("load")) return data.CalculatedLoadData->Items.size();
    return model == QLatin1String("floor") ? data.CalculatedStressData->Items.size()
                                           : data.CalculatedFractureData->Items.size();
}

} // namespace

TEST_F(ComputeCommand, CsvCarriesTheNumbersOfTheModelInMemory) {
    const struct {
        const char* model;
        const char* what;
        const char* header;
    } cases[] = {
        {"floor", "cells", "x,z,Stress,Shear,Gas"},
        {"floor", "profile", "z,SonicVelocity,UCS"},
        {"floor", "load", "x,Load"},
        {"roof-medium", "cells", "x,z,Fracture,RawFracture,Block,Smooth"},
        {"roof-medium", "profile", "z,SonicVelocity,UCS"},
        {"roof-large", "cells", "x,z,Fracture,RawFracture,Block,Smooth"},
    };
    // A decimal-comma locale must not change the file.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    for (const auto& c : cases) {
        const QString model = QString::fromLatin1(c.model);
        const QString what = QString::fromLatin1(c.what);
        const QString out = Dir->filePath(QStringLiteral("out.csv"));
        const TRun r = Ostrel(Args(QStringLiteral("compute"), model,
                                   {QStringLiteral("--distance"), QStringLiteral("120"),
                                    QStringLiteral("--what"), what, QStringLiteral("--out"), out}),
                              env);
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = Lines(QString::fromUtf8(file.readAll()));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front(), QString::fromLatin1(c.header));

        const auto session = Compute(model, 120);
        const std::size_t rows = RowCount(*session->AllData, model, what);
        EXPECT_GT(rows, 0u);
        EXPECT_EQ(static_cast<std::size_t>(lines.size()), rows + 1) << c.model << " " << c.what;
        ExpectRows(lines, 1, *session->AllData, model, what, 0);
    }
}

TEST_F(ComputeCommand, AnimationRunsOneModelOverTheDistances) {
    for (const QString& model : {QStringLiteral("floor"), QStringLiteral("roof-large")}) {
        const TRun r =
            Ostrel(Args(QStringLiteral("compute"), model,
                        {QStringLiteral("--distance"), QStringLiteral("100"), QStringLiteral("--to"),
                         QStringLiteral("125"), QStringLiteral("--step"), QStringLiteral("10")}));
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        const QStringList lines = Lines(r.Out);
        EXPECT_TRUE(lines.front().startsWith(QLatin1String("Distance,x,z,")));
        const QString what = QStringLiteral("cells");
        const int distances[] = {100, 110, 120}; // 130 lies beyond the end
        int from = 1;
        for (int d : distances) {
            const auto session = Compute(model, d);
            const int rows = static_cast<int>(RowCount(*session->AllData, model, what));
            ASSERT_GE(lines.size(), from + rows);
            EXPECT_EQ(lines[from].section(QLatin1Char(','), 0, 0), QString::number(d));
            EXPECT_EQ(lines[from + rows - 1].section(QLatin1Char(','), 0, 0), QString::number(d));
            ExpectRows(lines, from, *session->AllData, model, what, 1);
            from += rows;
        }
        EXPECT_EQ(from, lines.size());
    }
}

TEST_F(ComputeCommand, CheckPrintsZeroOrTheMessage) {
    for (const QString& model :
         {QStringLiteral("floor"), QStringLiteral("roof-medium"), QStringLiteral("roof-large")}) {
        const TRun r = Ostrel(Args(QStringLiteral("check"), model));
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QStringLiteral("0\n"));
    }

    // A copy of the demo with a 1 m gap in the floor log at 362 m.
    const QString broken = Dir->filePath(QStringLiteral("gap.mdb"));
    ASSERT_EQ(Ostrel({QStringLiteral("init-db"), broken, QStringLiteral("--demo")}).Status, 0);
    {
        TConnection c;
        c.Open(broken);
        TStatement s(c, QStringLiteral("UPDATE LITHOLOGY SET [Depth From] = 363 WHERE [Depth From] = 362"));
        s.Step();
        ASSERT_EQ(s.Changes(), 1);
    }
    auto args = [&](const QString& command, const QString& model, const QStringList& more = {}) {
        return QStringList{command,
                           QStringLiteral("--db"),
                           broken,
                           QStringLiteral("--project"),
                           QStringLiteral("#1"),
                           QStringLiteral("--model"),
                           model} +
               more;
    };
    const TRun gap = Ostrel(args(QStringLiteral("check"), QStringLiteral("floor")));
    EXPECT_EQ(gap.Status, 3);
    EXPECT_TRUE(gap.Out.contains(QStringLiteral(" 362 "))) << gap.Out.toStdString();
    EXPECT_FALSE(gap.Out.contains(QStringLiteral("%"))) << gap.Out.toStdString();
    EXPECT_EQ(Ostrel(args(QStringLiteral("check"), QStringLiteral("roof-medium"))).Status, 0);

    const TRun compute = Ostrel(args(QStringLiteral("compute"), QStringLiteral("floor"),
                                     {QStringLiteral("--distance"), QStringLiteral("100")}));
    EXPECT_EQ(compute.Status, 3);
    EXPECT_TRUE(compute.Out.isEmpty());
    EXPECT_TRUE(compute.Err.contains(QStringLiteral(" 362 "))) << compute.Err.toStdString();

    {
        TConnection c;
        c.Open(broken);
        TStatement s(c, QStringLiteral("DELETE FROM LITHOLOGY"));
        s.Step();
    }
    const TRun empty = Ostrel(args(QStringLiteral("check"), QStringLiteral("roof-large")));
    EXPECT_EQ(empty.Status, 3);
    EXPECT_GT(empty.Out.trimmed().size(), 1);
    EXPECT_NE(empty.Out, gap.Out);
}

TEST_F(ComputeCommand, InputErrorsAreOneLineWithStatus2) {
    const QString d = QStringLiteral("--distance");
    const QString missing = Dir->filePath(QStringLiteral("missing.mdb"));
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"no such file",
         {QStringLiteral("compute"), QStringLiteral("--db"), missing, QStringLiteral("--project"), kProject,
          QStringLiteral("--model"), QStringLiteral("floor"), d, QStringLiteral("10")}},
        {"no such project",
         {QStringLiteral("check"), QStringLiteral("--db"), Db, QStringLiteral("--project"),
          QStringLiteral("Nowhere"), QStringLiteral("--model"), QStringLiteral("floor")}},
        {"no such project id",
         {QStringLiteral("check"), QStringLiteral("--db"), Db, QStringLiteral("--project"),
          QStringLiteral("#99"), QStringLiteral("--model"), QStringLiteral("floor")}},
        {"no such model", Args(QStringLiteral("check"), QStringLiteral("roof"))},
        {"floor before -50 m",
         Args(QStringLiteral("compute"), QStringLiteral("floor"), {d, QStringLiteral("-51")})},
        {"roof before 5 m",
         Args(QStringLiteral("compute"), QStringLiteral("roof-medium"), {d, QStringLiteral("4")})},
        {"beyond the panel length",
         Args(QStringLiteral("compute"), QStringLiteral("roof-large"), {d, QStringLiteral("2001")})},
        {"animation end beyond the panel",
         Args(QStringLiteral("compute"), QStringLiteral("floor"),
              {d, QStringLiteral("10"), QStringLiteral("--to"), QStringLiteral("2001")})},
        {"animation end before its start, as sweep refuses it",
         Args(QStringLiteral("compute"), QStringLiteral("floor"),
              {d, QStringLiteral("20"), QStringLiteral("--to"), QStringLiteral("10")})},
        {"fractional distance",
         Args(QStringLiteral("compute"), QStringLiteral("floor"), {d, QStringLiteral("12.5")})},
        {"no distance", Args(QStringLiteral("compute"), QStringLiteral("floor"))},
        {"zero step", Args(QStringLiteral("compute"), QStringLiteral("floor"),
                           {d, QStringLiteral("10"), QStringLiteral("--to"), QStringLiteral("20"),
                            QStringLiteral("--step"), QStringLiteral("0")})},
        {"load of a roof model",
         Args(QStringLiteral("compute"), QStringLiteral("roof-medium"),
              {d, QStringLiteral("10"), QStringLiteral("--what"), QStringLiteral("load")})},
        {"unknown output",
         Args(QStringLiteral("compute"), QStringLiteral("floor"),
              {d, QStringLiteral("10"), QStringLiteral("--what"), QStringLiteral("everything")})},
    };
    for (const auto& c : cases) {
        const TRun r = Ostrel(c.args);
        EXPECT_EQ(r.Status, 2) << c.name;
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << c.name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFile::exists(missing));

    // The ends of the Goto range are accepted.
    EXPECT_EQ(Ostrel(Args(QStringLiteral("compute"), QStringLiteral("floor"),
                          {d, QStringLiteral("-50"), QStringLiteral("--what"), QStringLiteral("load")}))
                  .Status,
              0);
    EXPECT_EQ(
        Ostrel(Args(QStringLiteral("compute"), QStringLiteral("roof-medium"), {d, QStringLiteral("2000")}))
            .Status,
        0);
}

// Values the limits allow but rocks and coal hardly have are warned of on standard error, one line
// each, and the commands go on: same status, same output.
TEST_F(ComputeCommand, UnusualValuesAreWarnedOfAndTheCommandGoesOn) {
    const QString db = Dir->filePath(QStringLiteral("unusual.mdb"));
    ASSERT_EQ(Ostrel({QStringLiteral("init-db"), db, QStringLiteral("--demo")}).Status, 0);
    const auto args = [&](const QString& command, const QStringList& more) {
        return QStringList{command, QStringLiteral("--db"), db, QStringLiteral("--project"), kProject} + more;
    };
    const QStringList cells = {QStringLiteral("--model"), QStringLiteral("roof-large"),
                               QStringLiteral("--distance"), QStringLiteral("100")};
    const TRun usual = Ostrel(args(QStringLiteral("compute"), cells));
    ASSERT_EQ(usual.Status, 0);
    EXPECT_TRUE(usual.Err.isEmpty()) << usual.Err.toStdString();
    {
        // The density changes only the seam gas figures, not the cells.
        TConnection c;
        c.Open(db);
        c.ExecuteScript(QStringLiteral("UPDATE OPTIONS SET [Coal Density] = 2.5;"));
    }
    const TRun warned = Ostrel(args(QStringLiteral("compute"), cells));
    EXPECT_EQ(warned.Status, 0);
    EXPECT_EQ(warned.Out, usual.Out) << "the output is that of the run without a warning";
    EXPECT_EQ(warned.Err,
              QString::fromUtf8("ostrel compute: warning: Options: Coal density 2.5 t/m³ lies outside "
                                "the usual 1.2 to 2 t/m³.\n"));
    {
        TConnection c;
        c.Open(db);
        c.ExecuteScript(QStringLiteral("UPDATE LITHOLOGY SET [Sonic Velocity] = 40 WHERE [Lithology ID] = "
                                       "(SELECT MIN([Lithology ID]) FROM "
                                       "LITHOLOGY); UPDATE LITHOLOGY SET [UCS] = 4000 WHERE [Lithology ID] = "
                                       "(SELECT MAX([Lithology ID]) "
                                       "FROM LITHOLOGY);"));
    }
    for (const QString& command :
         {QStringLiteral("compute"), QStringLiteral("check"), QStringLiteral("render")}) {
        SCOPED_TRACE(command.toStdString());
        QStringList more = command == QLatin1String("check") ? QStringList{} : cells;
        if (command == QLatin1String("render"))
            more << QStringLiteral("--out") << Dir->filePath(QStringLiteral("u.png"));
        const TRun r = Ostrel(args(command, more));
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        const QStringList lines = r.Err.trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << r.Err.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("ostrel %1: warning: ").arg(command)))
                << line.toStdString();
        EXPECT_TRUE(lines[0].contains(
            QStringLiteral(": Sonic Velocity 40 m/s lies outside the usual 1000 to 7000 m/s.")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral(": UCS 4000 MPa lies outside the usual 1 to 300 MPa.")));
        if (command == QLatin1String("check")) {
            EXPECT_EQ(r.Out, QStringLiteral("0\n"));
        }
    }
}

// Annotations of a damaged file far beyond the section (one of them infinite) are drawn at the bound,
// and the render says so once.
TEST_F(ComputeCommand, RenderMovesAnnotationsBeyondTheBoundAndSaysSoOnce) {
    const QString db = Dir->filePath(QStringLiteral("far.mdb"));
    ASSERT_EQ(Ostrel({QStringLiteral("init-db"), db, QStringLiteral("--demo")}).Status, 0);
    {
        TConnection c;
        c.Open(db);
        c.ExecuteScript(QStringLiteral(
            "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Y0, Z0, XD, YD, ZD, Views) "
            "SELECT [Project ID], 32, 3.5e38, -3.5e38, 3.5e38, -3.5e38, 3.5e38, -3.5e38, 3 FROM PROJECT; "
            "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Y0, Z0, XD, YD, ZD, Views) "
            "SELECT [Project ID], 16, 10, 10, 10, 1e999, 20, -1e999, 3 FROM PROJECT; "
            "INSERT INTO DRAW_OBJECT ([Project ID], [Draw Object Type], X0, Y0, Z0, XD, YD, ZD, Views) "
            "SELECT [Project ID], 16, 10, 10, 10, 20, 20, 20, 3 FROM PROJECT;"));
    }
    for (const QString& view : {QStringLiteral("vertical"), QStringLiteral("horizontal")}) {
        SCOPED_TRACE(view.toStdString());
        const TRun r = Ostrel(
            {QStringLiteral("render"), QStringLiteral("--db"), db, QStringLiteral("--project"), kProject,
             QStringLiteral("--model"), QStringLiteral("roof-large"), QStringLiteral("--distance"),
             QStringLiteral("100"), QStringLiteral("--view"), view, QStringLiteral("--zoom"),
             QStringLiteral("150"), QStringLiteral("--out"), Dir->filePath(QStringLiteral("far.png"))});
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Err,
                  QStringLiteral("ostrel render: 2 annotations lay beyond 1000000 m of the section and "
                                 "were moved to that bound.\n"));
    }
}

} // namespace ostrel
