// LAS logs as a hostile or careless sender makes them, through import-las: a large log, a stream
// without end, a device, a pipe, a folder, depths beyond any bore, control bytes echoed back, and a
// log that no model could use. Each is refused with one clear reason and leaves the lithology as it
// was, or is read in bounded time and memory.

#include "tests/reliability/reliability_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ostrel {

namespace {

const char* const kHead = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nNULL. -999.25 : null\n~C\nDEPT.M : depth\n"
                          "DT.US/M : sonic\n~A\n";

// A log of samples every step metres from top, its slowness alternating between two strata, so that
// every sample is an interval of its own until the thin ones are joined.
QString WriteLog(const QString& file, int samples, double top, double step) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kHead);
    QByteArray lines;
    for (int i = 0; i < samples; ++i) {
        lines += QByteArray::number(top + i * step, 'f', 4) + (i % 2 ? " 250\n" : " 500\n");
        if (lines.size() > (1 << 20)) {
            f.write(lines);
            lines.clear();
        }
    }
    f.write(lines);
    return file;
}

class HostileLog : public ::testing::Test {
protected:
    void SetUp() override { Db = MakeDemo(Dir.path()); }
    QStringList Import(const QString& file, bool dryRun = false) const {
        QStringList args = {
            QStringLiteral("import-las"), QStringLiteral("--db"),   Db,  QStringLiteral("--project"),
            QStringLiteral("#1"),         QStringLiteral("--file"), file};
        if (dryRun) args << QStringLiteral("--dry-run");
        return args;
    }
    // Runs with standard input from a file.
    TProcessResult WithInput(const QStringList& args, const QString& input) const {
        QProcess p;
        p.setStandardInputFile(input);
        p.start(QStringLiteral(OSTREL_EXE), args);
        p.waitForFinished(600000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QTemporaryDir Dir;
    QString Db;
};

TEST_F(HostileLog, ALargeLogIsReadAndMergedInOnePass) {
    // 200,000 samples of 2 cm, each its own interval until the thin ones join: quadratic joins took
    // minutes here (bench/ measures a million).
    const QString file = WriteLog(Dir.filePath(QStringLiteral("large.las")), 200000, 100, 0.02);
    const TProcessResult r = Ostrel(Import(file, true));
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Depth From,Depth To,Sonic Velocity,UCS\n")));
    // The same log from standard input.
    const TProcessResult piped = WithInput(Import(QStringLiteral("-"), true), file);
    EXPECT_EQ(piped.Status, 0) << piped.Err.toStdString();
    EXPECT_EQ(piped.Out, r.Out);
}

TEST_F(HostileLog, WhatIsNoRegularFileOfBoundedSizeIsRefused) {
    const QByteArray before = FileBytes(Db);
    const QString fifo = Dir.filePath(QStringLiteral("log.las"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* Name;
        QString File;
        QString Input; // standard input, for "-"
        const char* Says;
    } cases[] = {
        {"a device", QStringLiteral("/dev/zero"), {}, "not a regular file"},
        {"a pipe without a writer", fifo, {}, "not a regular file"},
        {"a folder", Dir.path(), {}, "not a regular file"},
        {"a stream without end", QStringLiteral("-"), QStringLiteral("/dev/zero"), "larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        const TProcessResult r =
            c.Input.isEmpty() ? Ostrel(Import(c.File)) : WithInput(Import(c.File), c.Input);
        EXPECT_EQ(r.Status, 2) << c.Name << ": " << r.Err.toStdString();
        EXPECT_TRUE(OneClearLine(r)) << c.Name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Says))) << c.Name << ": " << r.Err.toStdString();
    }
    EXPECT_EQ(FileBytes(Db), before);
}

TEST_F(HostileLog, DepthsBeyondAnyBoreAndControlBytesAreNamedSafely) {
    const struct {
        const char* Name;
        QByteArray Data;
        const char* Says;
    } cases[] = {
        {"3e38 m", "100 250\n3e38 250\n", "the depth 3e+38 m lies beyond 10000 m"},
        {"10 km and more", "100 250\n10000.01 250\n", "the depth 10000.01 m"},
        {"an escape sequence", "100 \x1b]0;title\x07\n", "'\\x1B]0;title\\x07' is not a number"},
        {"a NUL",
         QByteArray("100 2\0"
                    "50\n",
                    8),
         "'2\\x0050' is not a number"},
    };
    for (const auto& c : cases) {
        const QString file = Dir.filePath(QStringLiteral("hostile.las"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(kHead) + c.Data);
        f.close();
        const TProcessResult r = Ostrel(Import(file));
        EXPECT_EQ(r.Status, 2) << c.Name;
        EXPECT_TRUE(OneClearLine(r)) << c.Name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Says))) << c.Name << ": " << r.Err.toStdString();
        for (const QChar ch : r.Err.chopped(1))
            EXPECT_GE(ch.unicode(), 0x20) << c.Name << ": " << r.Err.toStdString();
    }
}

TEST_F(HostileLog, ALogNoModelCouldUseLeavesTheLithologyAsItWas) {
    // The demo's working seam lies from 350 to 353 m.
    const QByteArray before = FileBytes(Db);
    const struct {
        const char* Name;
        double Top, Step;
        const char* Says;
    } cases[] = {
        {"above the seam", 100, 1, "above the working seam's roof at 350 m"},
        {"below the seam", 400, 1, "below the working seam's floor at 353 m"},
        {"inside the seam", 350.5, 0.01, "within the working seam (350 to 353 m)"},
    };
    for (const auto& c : cases) {
        const QString file = WriteLog(Dir.filePath(QStringLiteral("wrong.las")), 200, c.Top, c.Step);
        for (const bool dryRun : {false, true}) {
            // A dry run, which stores nothing, warns beside its intervals.
            const TProcessResult r = Ostrel(Import(file, dryRun));
            EXPECT_EQ(r.Status, dryRun ? 0 : 3) << c.Name << ": " << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(QLatin1String(c.Says))) << c.Name << ": " << r.Err.toStdString();
            EXPECT_EQ(r.Out.isEmpty(), !dryRun) << c.Name;
        }
    }
    EXPECT_EQ(FileBytes(Db), before);
}

} // namespace

} // namespace ostrel
