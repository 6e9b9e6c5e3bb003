#include "app/cli/command_output.h"

#include "app/cli/command_line.h"
#include "platform/db/file_safety.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

QString& ProtectedDatabase() {
    static QString file;
    return file;
}

} // namespace

void ProtectFromOutput(const QString& databaseFile) {
    ProtectedDatabase() = databaseFile;
}

void RefuseProtectedOutput(const QString& file) {
    const QString& db = ProtectedDatabase();
    if (db.isEmpty() || file.isEmpty() || file == QLatin1String("-")) return;
    const TFileIdentity output = IdentityAt(file);
    if (!output.Valid()) return;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString side = db + QLatin1String(suffix);
        if (!(IdentityAt(side) == output)) continue;
        if (*suffix == '\0')
            throw ECommandError(
                QStringLiteral("cannot write %1: it is the database; name another file").arg(file));
        throw ECommandError(
            QStringLiteral("cannot write %1: it is %2, a file of the database %3; name another file")
                .arg(file, side, db));
    }
}

QString OutputErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("disk full");
    case EDQUOT:
        return QStringLiteral("disk quota exceeded");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case EROFS:
        return QStringLiteral("the file system is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EPIPE:
        return QStringLiteral("the reader closed the pipe");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

void FlushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno != 0 ? errno : EIO;
        std::clearerr(stdout);
        if (error == EPIPE) throw EOutputClosed();
        throw ECommandError(
            QStringLiteral("cannot write to standard output: %1").arg(OutputErrorText(error)));
    }
}

TCommandOutput::TCommandOutput(const QString& file) : File(file == QLatin1String("-") ? QString() : file) {
    if (File.isEmpty()) {
        // Text printed before goes out first, in order.
        FlushStandardOutput();
        Fd = STDOUT_FILENO;
        return;
    }
    const QByteArray path = QFile::encodeName(File);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            throw ECommandError(QStringLiteral("cannot write %1: it is a folder").arg(File));
        // A pipe or a device: written through, never replaced by a regular file.
        Fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) Fail(errno);
        return;
    }
    RefuseProtectedOutput(File);
    QString refusal;
    Target = WritableTarget(File, &refusal);
    if (Target.isEmpty()) throw ECommandError(QStringLiteral("cannot write %1: %2").arg(File, refusal));
    Fd = CreateBeside(Target, &Temp);
    if (Fd < 0) Fail(errno);
    // The new file gets the old one's permissions, or those a new file would get.
    TakeOverPermissions(Fd, Target);
}

TCommandOutput::~TCommandOutput() {
    if (Fd >= 0 && Fd != STDOUT_FILENO) ::close(Fd);
    if (!Committed && !Temp.isEmpty()) ::unlink(QFile::encodeName(Temp).constData());
}

void TCommandOutput::Fail(int error) const {
    if (error == EPIPE) throw EOutputClosed();
    if (File.isEmpty())
        throw ECommandError(
            QStringLiteral("cannot write to standard output: %1").arg(OutputErrorText(error)));
    throw ECommandError(QStringLiteral("cannot write %1: %2").arg(File, OutputErrorText(error)));
}

void TCommandOutput::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(Fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (n == 0) Fail(EIO);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void TCommandOutput::Commit() {
    if (Committed) return;
    if (Fd == STDOUT_FILENO) {
        // A full disk behind a redirection shows at the latest when the data reaches it.
        // Pipes and terminals cannot be synced; only a lost write is an error.
        if (::fsync(Fd) != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EIO)) Fail(errno);
        Committed = true;
        return;
    }
    if (!Temp.isEmpty() && ::fsync(Fd) != 0) Fail(errno);
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0) Fail(errno);
    if (!Temp.isEmpty() &&
        ::rename(QFile::encodeName(Temp).constData(), QFile::encodeName(Target).constData()) != 0)
        Fail(errno);
    Committed = true;
}

} // namespace ostrel
