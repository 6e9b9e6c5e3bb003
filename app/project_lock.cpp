#include "app/project_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

QString DatabasePath(const QString& databaseFile) {
    const QFileInfo info(databaseFile);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// What is found under a lock's name, examined through one descriptor (never through a link).
struct TFoundLock {
    enum class TKind { None, Live, OtherHost, Stale } Kind = TKind::None;
    QString Holder; // "process 123 on host, ostrel"
    QString Host;   // of a holder elsewhere
    QString Reason; // why a stale one is not honoured
};

QString ProcessName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

// An Ostrel program: the program itself, or one built on its code that recorded its own name in the
// lock (a test program); the system keeps 15 characters of a process's name.
bool IsOstrelProcess(const QString& name, const QString& application) {
    return name == QLatin1String("ostrel") || (!name.isEmpty() && name == application.left(15));
}

TFoundLock Examine(const QString& lockFile) {
    TFoundLock found;
    const int fd = ::open(QFile::encodeName(lockFile).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return found;
        found.Kind = TFoundLock::TKind::Stale;
        found.Reason =
            errno == ELOOP ? QStringLiteral("a symbolic link") : QStringLiteral("a lock that cannot be read");
        return found;
    }
    struct stat st {};
    QByteArray text;
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[1024];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) text = QByteArray(buffer, static_cast<int>(n));
        // A holder keeps the file locked while it holds the project; a file written by hand is not.
        held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!held) ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    found.Kind = TFoundLock::TKind::Stale;
    if (!S_ISREG(st.st_mode)) {
        found.Reason = QStringLiteral("no regular file");
        return found;
    }
    // As QLockFile writes it: the process, the application, the machine.
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    const QString application = QString::fromUtf8(lines.value(1)).trimmed();
    const QString host = QString::fromUtf8(lines.value(2)).trimmed();
    if (text.isEmpty() || !ok || pid <= 0) {
        found.Reason =
            text.isEmpty() ? QStringLiteral("an empty lock") : QStringLiteral("a lock that names no process");
        return found;
    }
    found.Holder = QStringLiteral("process %1").arg(pid);
    if (!host.isEmpty()) found.Holder += QStringLiteral(" on %1").arg(host);
    if (!application.isEmpty()) found.Holder += QStringLiteral(", %1").arg(application);
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        // Its process cannot be seen from here.
        found.Kind = TFoundLock::TKind::OtherHost;
        found.Host = host;
        return found;
    }
    if (!held) {
        found.Reason = QStringLiteral("the lock of process %1, which no program holds").arg(pid);
        return found;
    }
    struct stat process {};
    if (::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(pid)).constData(), &process) != 0) {
        found.Reason = QStringLiteral("the lock of process %1, which has ended").arg(pid);
        return found;
    }
    if (process.st_uid != st.st_uid) {
        found.Reason = QStringLiteral("the lock of process %1, which is not of the lock's owner").arg(pid);
        return found;
    }
    const QString name = ProcessName(pid);
    if (!IsOstrelProcess(name, application)) {
        found.Reason =
            QStringLiteral("the lock of process %1 (%2), which is no Ostrel program").arg(pid).arg(name);
        return found;
    }
    found.Kind = TFoundLock::TKind::Live;
    return found;
}

} // namespace

QString TProjectLock::LockFileName(const QString& databaseFile, int projectID) {
    return DatabasePath(databaseFile) + QStringLiteral(".project-%1.lock").arg(projectID);
}

TProjectLock::TProjectLock(const QString& databaseFile, int projectID)
    : Lock(std::make_unique<QLockFile>(LockFileName(databaseFile, projectID))) {
    // Never stale by age: a window may stay open for days. A dead holder is recognised by its process.
    Lock->setStaleLockTime(0);
    const TFoundLock found = Examine(Lock->fileName());
    switch (found.Kind) {
    case TFoundLock::TKind::Live:
        HolderText = found.Holder;
        Result = TState::HeldElsewhere;
        return;
    case TFoundLock::TKind::OtherHost:
        HolderText = found.Holder;
        HolderHost = found.Host;
        Result = TState::HeldElsewhere;
        return;
    case TFoundLock::TKind::Stale:
        Replaced = found.Reason;
        // What cannot be removed (another user's file in a folder that keeps it) cannot be locked either;
        // it holds nothing.
        if (::unlink(QFile::encodeName(Lock->fileName()).constData()) != 0 && errno != ENOENT) {
            Result = TState::Unavailable;
            return;
        }
        break;
    case TFoundLock::TKind::None:
        break;
    }
    Take();
}

void TProjectLock::Take() {
    if (Lock->tryLock(0)) {
        Result = TState::Acquired;
        return;
    }
    // Another program took it meanwhile.
    Result = Lock->error() == QLockFile::LockFailedError ? TState::HeldElsewhere : TState::Unavailable;
    if (Result == TState::HeldElsewhere) {
        const TFoundLock found = Examine(Lock->fileName());
        HolderText = found.Holder.isEmpty() ? QStringLiteral("another program") : found.Holder;
    }
}

TProjectLock::TState TProjectLock::Break() {
    if (Result != TState::HeldElsewhere) return Result;
    Lock->removeStaleLockFile();
    ::unlink(QFile::encodeName(Lock->fileName()).constData());
    HolderHost.clear();
    Take();
    return Result;
}

TProjectLock::~TProjectLock() = default;

QString TProjectLock::Holder() const {
    return HolderText.isEmpty() ? QStringLiteral("another program") : HolderText;
}

QStringList TProjectLock::HoldersBeside(const QString& databaseFile) {
    const QFileInfo database(DatabasePath(databaseFile));
    const QStringList names =
        database.dir().entryList(QStringList{database.fileName() + QStringLiteral(".project-*.lock")},
                                 QDir::Files | QDir::Hidden | QDir::System);
    QStringList holders;
    for (const QString& name : names) {
        const QString file = database.dir().filePath(name);
        const TFoundLock found = Examine(file);
        if (found.Kind == TFoundLock::TKind::Live || found.Kind == TFoundLock::TKind::OtherHost) {
            // A lock that can be taken was released meanwhile.
            QLockFile lock(file);
            lock.setStaleLockTime(0);
            if (found.Kind == TFoundLock::TKind::Live && lock.tryLock(0)) {
                lock.unlock();
                continue;
            }
            holders << found.Holder;
        } else if (found.Kind == TFoundLock::TKind::Stale) {
            // Left by nobody running: nothing to keep.
            ::unlink(QFile::encodeName(file).constData());
        }
    }
    return holders;
}

} // namespace ostrel
