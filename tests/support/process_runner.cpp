#include "tests/support/process_runner.h"

#include <QProcess>

namespace ostrel {

TProcessResult RunProcess(const QString& program, const QStringList& args, const TProcessOptions& options) {
    QProcess p;
    if (!options.WorkingDirectory.isEmpty()) p.setWorkingDirectory(options.WorkingDirectory);
    p.setProcessEnvironment(options.Environment);
    if (!options.StandardOutputFile.isEmpty()) p.setStandardOutputFile(options.StandardOutputFile);
    p.start(program, args);
    const bool finished = p.waitForFinished(options.TimeoutMs);
    TProcessResult r;
    r.Status = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace ostrel
