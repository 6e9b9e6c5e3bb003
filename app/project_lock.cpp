#include "app/project_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace ostrel {

namespace {

QString DatabasePath(const QString& databaseFile) {
    const QFileInfo info(databaseFile);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString HolderOf(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) return QStringLiteral("another program");
    QString text = QStringLiteral("process %1").arg(pid);
    if (!host.isEmpty()) text += QStringLiteral(" on %1").arg(host);
    if (!application.isEmpty()) text += QStringLiteral(", %1").arg(application);
    return text;
}

} // namespace

QString TProjectLock::LockFileName(const QString& databaseFile, int projectID) {
    return DatabasePath(databaseFile) + QStringLiteral(".project-%1.lock").arg(projectID);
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

QString TProjectLock::Holder() const {
    return HolderOf(*Lock);
}

QStringList TProjectLock::HoldersBeside(const QString& databaseFile) {
    const QFileInfo database(DatabasePath(databaseFile));
    const QStringList names = database.dir().entryList(
        QStringList{database.fileName() + QStringLiteral(".project-*.lock")}, QDir::Files | QDir::Hidden);
    QStringList holders;
    for (const QString& name : names) {
        QLockFile lock(database.dir().filePath(name));
        lock.setStaleLockTime(0);
        // A lock that can be taken was stale (or released meanwhile): taking it and letting go removes it.
        if (lock.tryLock(0)) {
            lock.unlock();
            continue;
        }
        if (lock.error() == QLockFile::LockFailedError) holders << HolderOf(lock);
    }
    return holders;
}

} // namespace ostrel
