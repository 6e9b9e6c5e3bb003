#include "app/project_lock.h"

#include <QFileInfo>
#include <QLockFile>

namespace ostrel {

QString TProjectLock::LockFileName(const QString& databaseFile, int projectID) {
    return QFileInfo(databaseFile).absoluteFilePath() + QStringLiteral(".project-%1.lock").arg(projectID);
}

TProjectLock::TProjectLock(const QString& databaseFile, int projectID)
    : Lock(std::make_unique<QLockFile>(LockFileName(databaseFile, projectID))) {
    // Never stale by age: a window may stay open for days. A dead holder is recognised by its process.
    Lock->setStaleLockTime(0);
    if (Lock->tryLock(0)) {
        Result = TState::Acquired;
        return;
    }
    Result = Lock->error() == QLockFile::LockFailedError ? TState::HeldElsewhere : TState::Unavailable;
}

TProjectLock::~TProjectLock() = default;

} // namespace ostrel
