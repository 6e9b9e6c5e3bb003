#pragma once

// The command tests' demo database: made by the real program's init-db in a temporary folder, and the
// program run on it as a script runs it.

#include "tests/support/process_runner.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

inline const QString kProject = QStringLiteral("Demo Panel LW101");

inline TProcessResult Ostrel(const QStringList& args) {
    return RunProcess(QStringLiteral(OSTREL_EXE), args);
}

inline QStringList Lines(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class TDemoCommandTest : public testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
        Db = Dir.filePath(QStringLiteral("ostrel.mdb"));
        ASSERT_EQ(Ostrel({QStringLiteral("init-db"), Db, QStringLiteral("--demo")}).Status, 0);
    }
    // A command on the demo project of db with one model.
    static QStringList ModelArgs(const QString& command, const QString& db, const QString& model) {
        return {command,  QStringLiteral("--db"),    db,   QStringLiteral("--project"),
                kProject, QStringLiteral("--model"), model};
    }

    QTemporaryDir Dir;
    QString Db;
};

} // namespace ostrel
