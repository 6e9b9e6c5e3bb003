// ostrel import-las on a copy of the demo database: the log replaces the lithology (twice leaves one
// log), the models accept it, the compressional curve is taken and named on standard error, the
// tolerance follows the velocity unless given in m/s, and a malformed file names its line and stores
// nothing.

#include "platform/db/connection.h"
#include "tests/support/demo_database.h"
#include "tests/support/process_runner.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

const QString kProject = QStringLiteral("Demo Panel LW101");
const QString kLog = QStringLiteral(OSTREL_FIXTURES "/las/demo_bore_feet.las");

TProcessResult Ostrel(const QStringList& args) {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    return RunProcess(QStringLiteral(OSTREL_EXE), args);
}

// The project's lithology rows as "from-to:velocity/ucs", in depth order.
QStringList Lithology(const QString& db) {
    TConnection connection;
    connection.Open(db, TConnection::TOpenMode::ReadOnly);
    TStatement st(connection,
                  QStringLiteral("SELECT [Depth From], [Depth To], [Sonic Velocity], UCS FROM LITHOLOGY "
                                 "WHERE [Project ID] = 1 ORDER BY [Depth From]"));
    QStringList rows;
    while (st.Step())
        rows << QStringLiteral("%1-%2:%3/%4")
                    .arg(st.Column(0).toDouble())
                    .arg(st.Column(1).toDouble())
                    .arg(st.Column(2).toInt())
                    .arg(st.Column(3).toInt());
    return rows;
}

QStringList Import(const TDemoDatabase& db, const QString& file, const QStringList& more = {}) {
    return QStringList{QStringLiteral("import-las"),
                       QStringLiteral("--db"),
                       db.File(),
                       QStringLiteral("--project"),
                       kProject,
                       QStringLiteral("--file"),
                       file} +
           more;
}

TEST(ImportLasCommand, ReplacesTheLithologySoThatTheModelsRun) {
    TDemoDatabase db;
    const QStringList before = Lithology(db.File());
    ASSERT_FALSE(before.isEmpty());

    const TProcessResult dry = Ostrel(Import(db, kLog, {QStringLiteral("--dry-run")}));
    ASSERT_EQ(dry.Status, 0) << dry.Err.toStdString();
    EXPECT_EQ(Lithology(db.File()), before);
    // Feet depths, slowness in us/ft and a null value; boundaries at the seam's roof (350 m) and floor
    // (353 m), the seam one interval.
    EXPECT_EQ(dry.Out, QStringLiteral("Depth From,Depth To,Sonic Velocity,UCS\n"
                                      "150.00,219.50,3000,73\n"
                                      "219.50,299.50,4300,119\n"
                                      "299.50,350.00,2596,59\n"
                                      "350.00,353.00,2467,54\n"
                                      "353.00,460.00,3800,101\n"));

    for (int time = 0; time < 2; ++time) {
        const TProcessResult r = Ostrel(Import(db, kLog));
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(Lithology(db.File()),
                  (QStringList{"150-219.5:3000/73", "219.5-299.5:4300/119", "299.5-350:2596/59",
                               "350-353:2467/54", "353-460:3800/101"}))
            << time;
    }
    for (const char* model : {"floor", "roof-medium", "roof-large"}) {
        const TProcessResult check =
            Ostrel({QStringLiteral("check"), QStringLiteral("--db"), db.File(), QStringLiteral("--project"),
                    kProject, QStringLiteral("--model"), QString::fromLatin1(model)});
        EXPECT_EQ(check.Status, 0) << model << check.Out.toStdString() << check.Err.toStdString();
    }
}

QString Las(const char* name) {
    return QStringLiteral(OSTREL_FIXTURES "/las/") + QString::fromLatin1(name);
}

TEST(ImportLasCommand, TakesTheCompressionalCurveAndNamesItOnStandardError) {
    TDemoDatabase db;
    const QStringList dry{QStringLiteral("--dry-run")};
    const struct {
        const char* Fixture;
        QStringList More;
        const char* Says;
        const char* FirstRow;
    } cases[] = {
        {"shear_first.las", dry, "curve DTCO (US/F), 4 intervals, the thinnest 3.00 m",
         "300.00,329.75,3036,74"},
        {"shear_first.las", dry + QStringList{QStringLiteral("--curve"), QStringLiteral("DTSM")},
         "curve DTSM (US/F)", "300.00,329.75,1666,26"},
        {"no_unit.las",
         dry + QStringList{QStringLiteral("--unit"), QStringLiteral("us/ft"),
                           QStringLiteral("--min-thickness"), QStringLiteral("0")},
         "curve DT (us/ft, from --unit), 2 intervals", "100.00,101.50,3000,73"},
        {"vers12.las", dry, "curve DT (US/M), 2 intervals", "116.00,118.00,2500,56"},
    };
    for (const auto& c : cases) {
        const TProcessResult r = Ostrel(Import(db, Las(c.Fixture), c.More));
        ASSERT_EQ(r.Status, 0) << c.Fixture << r.Err.toStdString();
        // One line, after the file was read and before the intervals are stored.
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("ostrel import-las: ") + QString::fromLatin1(c.Says)))
            << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
        EXPECT_EQ(r.Out.section(QLatin1Char('\n'), 1, 1), QString::fromLatin1(c.FirstRow))
            << r.Out.toStdString();
    }
}

TEST(ImportLasCommand, TheDefaultToleranceFollowsTheVelocityAndAPlainOneIsMetresPerSecond) {
    TDemoDatabase db;
    const auto intervals = [&](const QStringList& more) {
        const TProcessResult r =
            Ostrel(Import(db, Las("noisy_12_strata.las"), QStringList{"--dry-run"} + more));
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        return r.Out.count(QLatin1Char('\n')) - 1;
    };
    const qsizetype byDefault = intervals({});
    EXPECT_GE(byDefault, 10);
    EXPECT_LE(byDefault, 14);
    EXPECT_EQ(intervals({QStringLiteral("--tolerance"), QStringLiteral("8%")}), byDefault);
    EXPECT_GT(intervals({QStringLiteral("--tolerance"), QStringLiteral("150")}), 14);
}

TEST(ImportLasCommand, MalformedFilesAndBadOptionsStoreNothing) {
    TDemoDatabase db;
    const QStringList before = Lithology(db.File());
    QFile good(kLog);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray text = good.readAll();
    const auto broken = [&](const char* name, const char* from, const char* to) {
        QByteArray changed = text;
        changed.replace(from, to);
        QFile f(db.FilePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(changed);
        return f.fileName();
    };
    // The letter O in line 16; a depth in line 17 that a 32-bit float would store as infinity.
    const QString bad = broken("bad.las", "  60.0  101.6000\n495.4068", "  60.0  1O1.6000\n495.4068");
    const QString huge = broken("huge.las", "\n495.4068\n", "\n1e300\n");
    const struct {
        QStringList Args;
        const char* Says;
    } cases[] = {
        {Import(db, bad), "bad.las: line 16: '1O1.6000' is not a number"},
        {Import(db, huge),
         "huge.las: line 17: '1e300' lies beyond the range of a 32-bit floating point number"},
        {Import(db, kLog, {QStringLiteral("--curve"), QStringLiteral("GR")}),
         "line 12: the unit 'GAPI' of curve GR"},
        {Import(db, kLog, {QStringLiteral("--curve"), QStringLiteral("RHOB")}), "no curve 'RHOB'"},
        {Import(db, kLog, {QStringLiteral("--tolerance"), QStringLiteral("-5")}), "--tolerance must be"},
        {Import(db, kLog, {QStringLiteral("--from"), QStringLiteral("600")}),
         "no interval in the depth range"},
        {Import(db, db.FilePath(QStringLiteral("none.las"))), "cannot read"},
        {Import(db, broken("shear.las", " DT  .US/FT : SONIC TRANSIT TIME", " DTS .US/FT : SHEAR SONIC")),
         "line 13: the log's only sonic curves, DTS, are shear-wave curves"},
        {Import(db, Las("no_unit.las")), "line 12: curve DT gives no unit"},
        {Import(db, Las("no_unit.las"), {QStringLiteral("--unit"), QStringLiteral("g/cc")}),
         "--unit must be us/ft, us/m, m/s or ft/s"},
        {Import(db, Las("las30_core_only.las")),
         "las30_core_only.las: line 16: the sections ~Log_Definition"},
        {Import(db, kLog, {QStringLiteral("--tolerance"), QStringLiteral("x%")}), "--tolerance must be"},
    };
    for (const auto& c : cases) {
        const TProcessResult r = Ostrel(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Says;
        EXPECT_TRUE(r.Err.contains(QString::fromLatin1(c.Says))) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    }
    EXPECT_EQ(Lithology(db.File()), before);
}

} // namespace

} // namespace ostrel
