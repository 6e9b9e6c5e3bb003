#include "platform/db/file_safety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

QString UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("%1").arg(uid);
}

bool InGroup(uid_t uid, gid_t gid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    if (found->pw_gid == gid) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return true;
    return false;
}

// Whether a user may write the file, as its mode grants (an owner may always grant it to himself).
bool MayWrite(uid_t uid, const struct stat& file) {
    if (uid == 0 || uid == file.st_uid || (file.st_mode & S_IWOTH)) return true;
    return (file.st_mode & S_IWGRP) && InGroup(uid, file.st_gid);
}

} // namespace

TFileIdentity IdentityOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

TFileIdentity IdentityAt(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

QString ForeignSideFile(const QString& databaseFile, int dbFd) {
    struct stat db {};
    if (::fstat(dbFd, &db) != 0) return QStringLiteral("it cannot be examined");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString name = databaseFile + QLatin1String(suffix);
        const QString shown = QFileInfo(name).fileName();
        // A path descriptor: closing it keeps the locks this process holds on the file (closing any
        // other descriptor of it would drop them), and it never blocks on a pipe.
        const int fd = ::open(QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return QStringLiteral("%1 beside it cannot be examined (%2)")
                .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        }
        struct stat side {};
        const bool examined = ::fstat(fd, &side) == 0;
        ::close(fd);
        if (examined && S_ISLNK(side.st_mode))
            return QStringLiteral("%1 beside it is a symbolic link").arg(shown);
        if (!examined || !S_ISREG(side.st_mode))
            return QStringLiteral("%1 beside it is not a regular file").arg(shown);
        // Whoever may write the side file may change what the database shows: only those who may write
        // the database itself.
        if (!MayWrite(side.st_uid, db))
            return QStringLiteral("%1 beside it belongs to user %2, who cannot write the database")
                .arg(shown, UserName(side.st_uid));
        const bool dbForAll = db.st_mode & S_IWOTH;
        if ((side.st_mode & S_IWOTH) && !dbForAll)
            return QStringLiteral("%1 beside it may be written by every user, the database not").arg(shown);
        if ((side.st_mode & S_IWGRP) && !dbForAll && !((db.st_mode & S_IWGRP) && side.st_gid == db.st_gid))
            return QStringLiteral("%1 beside it may be written by its group, who cannot write the database")
                .arg(shown);
    }
    return {};
}

QString LockHolders(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const qint64 self = ::getpid();
    std::set<qint64> pids;
    // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 1073741824 1073741825"; waiting locks ("->") hold nothing.
    // Only the inode is compared: the device number shown differs from stat's on layered file systems.
    const QString inode = QStringLiteral(":%1").arg(static_cast<qulonglong>(st.st_ino));
    for (const QByteArray& raw : table.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6 || fields.contains(QLatin1String("->"))) continue;
        if (!fields[5].endsWith(inode) || fields[5].count(QLatin1Char(':')) != 2) continue;
        bool ok = false;
        const qint64 pid = fields[4].toLongLong(&ok);
        if (ok && pid > 0 && pid != self) pids.insert(pid);
    }
    QStringList holders;
    for (const qint64 pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name =
            comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        holders << (name.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                   : QStringLiteral("process %1, %2").arg(pid).arg(name));
    }
    return holders.join(QStringLiteral("; "));
}

QString WritableTarget(const QString& path, QString* refusal) {
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0) return path; // a new file: its folder decides
    QString target = path;
    if (S_ISLNK(link.st_mode)) {
        // The rule the system applies to its own opens in such a folder (protected symlinks): another
        // user's link there may point anywhere that user chose.
        const QFileInfo info(path);
        struct stat folder {};
        if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) == 0 &&
            (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
            link.st_uid != folder.st_uid) {
            *refusal = QStringLiteral("it is a symbolic link of user %1 in a shared folder")
                           .arg(UserName(link.st_uid));
            return {};
        }
        target = info.canonicalFilePath();
        if (target.isEmpty()) target = info.symLinkTarget(); // a link to a file yet to be made
        if (target.isEmpty()) target = path;
    }
    // Replacing a file needs only its folder to be writable; the user must be able to write the file.
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return target;
    }
    if (errno == ENOENT) return target;
    *refusal = errno == ELOOP ? QStringLiteral("it is a symbolic link")
               : errno == EACCES || errno == EPERM
                   ? QStringLiteral("permission denied: the file is not yours to write")
                   : QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

int CreateBeside(const QString& target, QString* name) {
    QByteArray temp = QFile::encodeName(target) + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) *name = QFile::decodeName(temp);
    return fd;
}

void TakeOverPermissions(int fd, const QString& target) {
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        // The group first: changing it may clear the set-group bit that the mode then restores.
        mode_t mode = old.st_mode & 07777;
        // Not a group of this user: the file gets the user's own, which gets none of the old group's rights.
        if (::fchown(fd, ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
        ::fchmod(fd, mode);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace ostrel
