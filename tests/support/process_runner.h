#pragma once

// Runs a program as a script would and collects what it printed.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ostrel {

struct TProcessResult {
    int Status = -1; // exit status; -1 when it did not finish
    QString Out;
    QString Err;
};

struct TProcessOptions {
    QString WorkingDirectory; // empty: the test's own
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    int TimeoutMs = 120000;
    QString StandardOutputFile; // empty: collected into Out
};

TProcessResult RunProcess(const QString& program, const QStringList& args,
                          const TProcessOptions& options = {});

} // namespace ostrel
