#include "platform/db/connection.h"

#include "platform/db/errors.h"

#include "common/number_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ostrel {

namespace {

QString EngineMessage(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

int& BusyTimeoutMs() {
    static int timeout = 5000;
    return timeout;
}

// The engine's wording for the conditions a user can act on ("database is locked", "attempt to write a
// readonly database", "disk I/O error" on a full disk), as what holds or blocks the file and what to do.
// Empty for anything else.
QString ConditionMessage(sqlite3* db, const QString& file) {
    if (!db) return {};
    const int code = sqlite3_extended_errcode(db);
    const int error = sqlite3_system_errno(db);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: {
        const QString holder = LockHolders(file);
        return QStringLiteral("another program is changing the file%1; try again once it has finished "
                              "(in the desktop program: close its data dialog or the window of the project)")
            .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder));
    }
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT ||
            code == SQLITE_READONLY_CANTLOCK || !QFileInfo(QFileInfo(file).absolutePath()).isWritable())
            return QStringLiteral("its folder is read-only, and the engine needs to write files beside it; "
                                  "copy the file to a folder you can write, or ask for write access");
        return QStringLiteral("the file is open read-only");
    case SQLITE_FULL:
        return QStringLiteral("the disk is full; free some space and try again");
    case SQLITE_IOERR:
        if (error == ENOSPC || error == EDQUOT)
            return QStringLiteral("the disk is full; free some space and try again");
        return {};
    case SQLITE_CORRUPT:
        return QStringLiteral("the file is damaged (the engine found an inconsistency in it); nothing more "
                              "was written. Use a copy of it, or ask whoever made it");
    default:
        return {};
    }
}

// The engine's text for a broken rule of the file ("CHECK constraint failed: [x] >= 0") is meant for
// developers; users get what went wrong, naming the column where the engine names it.
QString ReadableMessage(sqlite3* db) {
    const QString engine = EngineMessage(db);
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
    static const QRegularExpression dotted(QStringLiteral("\\.([^.,]+)$"));
    switch (code) {
    case SQLITE_CONSTRAINT_CHECK: {
        // A column's own rule is reported by the column's name, a table rule by its expression.
        static const QRegularExpression plainName(QStringLiteral("^[\\w ]+$"));
        const QString rule = engine.section(QLatin1Char(':'), 1).trimmed();
        const auto m = bracketed.match(rule);
        const QString column =
            m.hasMatch() ? m.captured(1) : (plainName.match(rule).hasMatch() ? rule : QString());
        return column.isEmpty()
                   ? QStringLiteral("a value is outside what the file allows")
                   : QStringLiteral("the value of '%1' is outside what the file allows").arg(column);
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        const auto m = dotted.match(engine);
        return m.hasMatch() ? QStringLiteral("'%1' must have a value").arg(m.captured(1))
                            : QStringLiteral("a required value is missing");
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("the row refers to a row that does not exist, or other rows refer to it");
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("a row with the same key exists already");
    default: {
        const QString condition =
            ConditionMessage(db, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
        return condition.isEmpty() ? engine : condition;
    }
    }
}

// What a failed script says: a condition the user can act on, or the engine's text.
QString ScriptMessage(sqlite3* db, char* err, const QString& file) {
    const QString condition = ConditionMessage(db, file);
    const QString msg = !condition.isEmpty() ? condition : err ? QString::fromUtf8(err) : EngineMessage(db);
    sqlite3_free(err);
    return msg;
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// sqlite3_exec that waits out a lock as long as the busy timeout would. The engine skips its busy
// handler where waiting could deadlock (a journal-mode switch while another connection holds a write
// transaction), and returns "database is locked" at once; here the statement is simply tried again.
int ExecWaiting(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                char** err) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int rc = sqlite3_exec(db, sql, callback, arg, err);
        if (!IsBusy(rc) || clock.elapsed() >= BusyTimeoutMs()) return rc;
        sqlite3_free(*err);
        *err = nullptr;
        QThread::msleep(20);
    }
}

// A URI that opens the file as immutable: no lock, no shared-memory file, nothing written beside it.
QByteArray ImmutableUri(const QString& fileName) {
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded() + "?immutable=1";
}

// A path descriptor of the file (links followed): enough to know the file and examine it, and closing
// it never drops a lock that this process holds on the file. -1 when there is none.
class TPathDescriptor {
public:
    explicit TPathDescriptor(const QString& fileName)
        : Fd(::open(QFile::encodeName(fileName).constData(), O_PATH | O_CLOEXEC)) {}
    ~TPathDescriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    TPathDescriptor(const TPathDescriptor&) = delete;
    TPathDescriptor& operator=(const TPathDescriptor&) = delete;
    int Fd;
};

bool DiskFull(sqlite3* db) {
    const int error = db ? sqlite3_system_errno(db) : 0;
    return error == ENOSPC || error == EDQUOT;
}

} // namespace

TConnection::~TConnection() {
    Close();
}

void TConnection::RefuseNonRegular(const QString& fileName) {
    // The engine would wait for ever on a pipe that nobody writes, and read a device as a database; its
    // companion files are opened the same way.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QFileInfo info(fileName + suffix);
        if (!info.exists() || info.isFile()) continue;
        const QString what =
            info.isDir() ? QStringLiteral("a folder") : QStringLiteral("a pipe, socket or device");
        throw EDatabaseError(
            suffix.isEmpty()
                ? QStringLiteral("Database file %1 is not a regular file but %2.").arg(fileName, what)
                : QStringLiteral("Database file %1 cannot be used: %2 is %3, not a regular file.")
                      .arg(fileName, info.fileName(), what));
    }
}

void TConnection::Open(const QString& fileName, TOpenMode mode) {
    Close();
    const QFileInfo info(fileName);
    if (mode != TOpenMode::CreateNew && !info.exists())
        throw EDatabaseError(QStringLiteral("Database file %1 does not exist.").arg(fileName));
    RefuseNonRegular(fileName);
    const TPathDescriptor path(fileName);
    const bool readOnly = mode == TOpenMode::ReadOnly;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == TOpenMode::CreateNew) flags |= SQLITE_OPEN_CREATE;
    if (path.Fd >= 0) RefuseForeignSideFiles(fileName, path.Fd);
    OpenHandle(QFile::encodeName(fileName), flags, fileName);
    File = fileName;
    ReadOnlyFile = readOnly;
    try {
        TakeIdentity(path.Fd);
        try {
            QuickCheck();
        } catch (const EDatabaseError&) {
            // A file in write-ahead-log mode needs its shared-memory file beside it, which a read-only
            // folder cannot hold. With no log waiting to be folded in, the file alone is the whole
            // database, and nobody can write it there: read it as immutable.
            // On a full disk the shared-memory file cannot be made either.
            const QFileInfo wal(fileName + QStringLiteral("-wal"));
            if (!readOnly || (wal.exists() && wal.size() > 0) ||
                (QFileInfo(info.absolutePath()).isWritable() && !DiskFull(Db)))
                throw;
            Close();
            OpenHandle(ImmutableUri(fileName), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                       fileName);
            TakeIdentity(path.Fd);
            QuickCheck();
        }
        if (readOnly) {
            // Temporary objects (the stand-ins for what an older file lacks) stay in memory, never in a
            // file of their own; query_only then guards the file itself.
            ExecuteScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA trusted_schema=OFF; "
                                         "PRAGMA temp_store=MEMORY; PRAGMA query_only=ON;"));
        } else {
            ExecuteScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA trusted_schema=OFF;"));
            if (mode != TOpenMode::AsItIs) UseWriteAheadLog();
        }
    } catch (...) {
        Close();
        throw;
    }
}

void TConnection::UseWriteAheadLog() {
    char* err = nullptr;
    if (ExecWaiting(Db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = ScriptMessage(Db, err, File);
        throw EDatabaseError(QStringLiteral("Database file %1 cannot be used. %2.").arg(File, msg));
    }
    sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void TConnection::RefuseForeignSideFiles(const QString& fileName, int pathFd) {
    const QString foreign = ForeignSideFile(fileName, pathFd);
    if (!foreign.isEmpty())
        throw EDatabaseError(QStringLiteral("Database file %1 cannot be used: %2. Nothing was read from it; "
                                            "the database's owner should look at that file and remove it.")
                                 .arg(fileName, foreign));
}

void TConnection::TakeIdentity(int pathFd) {
    // The engine opened the file by its name: it must be the one examined.
    Identity = IdentityAt(File);
    if (pathFd >= 0 && !(Identity == IdentityOf(pathFd)))
        throw EDatabaseError(
            QStringLiteral("Database file %1 was replaced while it was being opened; try again.").arg(File));
    AbsoluteFile = QFileInfo(File).absoluteFilePath();
}

bool TConnection::StillAtPath() const {
    return !Db || !Identity.Valid() || IdentityAt(AbsoluteFile) == Identity;
}

void TConnection::RequireStillAtPath() const {
    if (!StillAtPath())
        throw EDatabaseError(QStringLiteral("Database file %1 is no longer the file that was opened: another "
                                            "program replaced, moved or removed it. Nothing was written; "
                                            "open the file again.")
                                 .arg(File));
}

void SetBusyTimeout(int milliseconds) {
    BusyTimeoutMs() = milliseconds;
}

bool TConnection::OpenSole(const QString& fileName) {
    Close();
    if (!QFileInfo::exists(fileName))
        throw EDatabaseError(QStringLiteral("Database file %1 does not exist.").arg(fileName));
    RefuseNonRegular(fileName);
    const TPathDescriptor path(fileName);
    if (path.Fd >= 0) RefuseForeignSideFiles(fileName, path.Fd);
    OpenHandle(QFile::encodeName(fileName), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, fileName);
    File = fileName;
    ReadOnlyFile = false;
    try {
        TakeIdentity(path.Fd);
        // In exclusive locking mode the first read takes the file's exclusive lock and keeps it: in
        // write-ahead-log mode that is refused while any other connection has the file open, in
        // rollback mode while one reads or writes. A program that is just closing the file lets go
        // within moments, so a short wait is allowed.
        ExecuteScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        sqlite3_busy_timeout(Db, 0);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            char* err = nullptr;
            const int rc = sqlite3_exec(Db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, &err);
            const QString msg = err ? QString::fromUtf8(err) : EngineMessage(Db);
            sqlite3_free(err);
            if (rc == SQLITE_OK) break;
            if ((rc & 0xff) == SQLITE_NOTADB) {
                Close();
                return false;
            }
            if (!IsBusy(rc))
                throw EDatabaseError(
                    QStringLiteral("Database file %1 cannot be used. %2.").arg(fileName, msg));
            if (clock.elapsed() >= 1000) {
                Close(); // first: the holder is read through a descriptor of this process
                const QString holder = DatabaseLockHolder(fileName);
                throw EDatabaseInUse(
                    QStringLiteral("Database file %1 is open in another program%2.")
                        .arg(fileName, holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)),
                    holder);
            }
            QThread::msleep(20);
        }
        sqlite3_busy_timeout(Db, BusyTimeoutMs());
        // Alone on the file, the checkpoint folds every committed transaction of the log into it
        // before the log is removed.
        TStatement mode(*this, QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!mode.Step() ||
            mode.Column(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw EDatabaseError(
                QStringLiteral("Database file %1: its log cannot be folded into it.").arg(fileName));
    } catch (...) {
        Close();
        throw;
    }
    return true;
}

void TConnection::OpenHandle(const QByteArray& path, int flags, const QString& fileName) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = EngineMessage(db);
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("Cannot open database file %1. %2.").arg(fileName, msg));
    }
    Db = db;
    sqlite3_extended_result_codes(Db, 1);
    sqlite3_busy_timeout(Db, BusyTimeoutMs());
    // Until the file is accepted, closing leaves a log beside it where it is: folding in a log that is
    // not the file's own would damage the file for good.
    if (flags & SQLITE_OPEN_READWRITE) sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void TConnection::QuickCheck() {
    // A file that is not a database fails on its first read, here.
    char* err = nullptr;
    QString check;
    auto collect = [](void* out, int, char** values, char**) -> int {
        // The first finding is enough to name the damage.
        auto* text = static_cast<QString*>(out);
        if (values[0] && text->isEmpty()) *text = QString::fromUtf8(values[0]);
        return 0;
    };
    const int rc = ExecWaiting(Db, "PRAGMA quick_check", collect, &check, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : EngineMessage(Db);
        sqlite3_free(err);
        QString reason;
        switch (rc & 0xff) {
        case SQLITE_NOTADB:
            reason = QStringLiteral("It is not a database, or its header is damaged.");
            break;
        case SQLITE_CORRUPT:
            reason = QStringLiteral("It is damaged.");
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            reason = QStringLiteral("Another program holds it locked.");
            break;
        default: {
            const QString condition = ConditionMessage(Db, File);
            reason = condition.isEmpty() ? QStringLiteral("The engine says: %1.").arg(msg)
                                         : condition.left(1).toUpper() + condition.mid(1) + QLatin1Char('.');
            break;
        }
        }
        throw EDatabaseError(QStringLiteral("Database file %1 cannot be used. %2").arg(File, reason));
    }
    if (check != QLatin1String("ok"))
        throw EDatabaseError(QStringLiteral("Database file %1 is damaged. The engine found: %2.")
                                 .arg(File, check.simplified()
                                                .remove(QStringLiteral("*** in database main ***"))
                                                .trimmed()
                                                .left(200)));
}

void TConnection::Close() {
    if (Db) sqlite3_close_v2(Db);
    Db = nullptr;
    Identity = {};
}

void TConnection::Fail(const QString& context) const {
    const QString condition = ConditionMessage(Db, File);
    throw EDatabaseError(QStringLiteral("%1: %2 (%3)")
                             .arg(context, condition.isEmpty() ? EngineMessage(Db) : condition, File));
}

void TConnection::ExecuteScript(const QString& sql) const {
    if (!Db) throw EDatabaseError(QStringLiteral("The database connection is not open."));
    char* err = nullptr;
    if (sqlite3_exec(Db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = ScriptMessage(Db, err, File);
        throw EDatabaseError(QStringLiteral("%1 (%2)").arg(msg, File));
    }
}

QStringList TConnection::TableColumns(const QString& table) const {
    QStringList columns;
    TStatement st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    st.Bind(1, table);
    while (st.Step())
        columns << st.Column(0).toString();
    return columns;
}

int TConnection::UserVersion() const {
    TStatement st(*this, QStringLiteral("PRAGMA user_version"));
    return st.Step() ? st.Column(0).toInt() : 0;
}

void TConnection::SetUserVersion(int version) const {
    // A pragma takes no parameters; the value is a number formatted here, never outside text.
    ExecuteScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

std::int32_t TConnection::ApplicationId() const {
    TStatement st(*this, QStringLiteral("PRAGMA application_id"));
    return st.Step() ? static_cast<std::int32_t>(st.Column(0).toLongLong()) : 0;
}

void TConnection::SetApplicationId(std::int32_t id) const {
    ExecuteScript(QStringLiteral("PRAGMA application_id = %1").arg(id));
}

bool TConnection::TableExists(const QString& table) const {
    if (!Db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

std::int64_t TConnection::LastInsertRowId() const {
    return Db ? sqlite3_last_insert_rowid(Db) : 0;
}

bool TConnection::InTransaction() const {
    return Db && sqlite3_get_autocommit(Db) == 0;
}

QString DatabaseLockHolder(const QString& fileName) {
    // The engine's locks are the system's record locks on the bytes from 2^30 on (the pending byte,
    // the reserved byte and the range of shared locks); the system names the process of one of them.
    constexpr off_t kLockBytes = 0x40000000;
    constexpr off_t kLockRange = 512;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kLockBytes;
    probe.l_len = kLockRange;
    const bool found = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    if (!found) return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(probe.l_pid));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("process %1").arg(probe.l_pid)
                          : QStringLiteral("process %1, %2").arg(probe.l_pid).arg(name);
}

TStatement::TStatement(const TConnection& connection, const QString& sql) : Conn(connection), Sql(sql) {
    if (!Conn.Connected()) throw EDatabaseError(QStringLiteral("The database connection is not open."));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(Conn.Handle(), text.constData(), static_cast<int>(text.size()), &Stmt, nullptr) !=
        SQLITE_OK)
        Conn.Fail(QStringLiteral("Cannot prepare \"%1\"").arg(sql.left(120)));
}

TStatement::~TStatement() {
    sqlite3_finalize(Stmt);
}

void TStatement::Bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(Stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(Stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(Stmt, index, value.toLongLong());
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(Stmt, index, ShortestDecimal(value.toFloat()));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(Stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(Stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = value.toString().toUtf8();
            rc = sqlite3_bind_text(Stmt, index, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) Conn.Fail(QStringLiteral("Cannot bind parameter %1").arg(index));
}

void TStatement::BindInt(int index, std::int64_t value) {
    if (sqlite3_bind_int64(Stmt, index, value) != SQLITE_OK)
        Conn.Fail(QStringLiteral("Cannot bind parameter %1").arg(index));
}

void TStatement::BindDouble(int index, double value) {
    if (sqlite3_bind_double(Stmt, index, value) != SQLITE_OK)
        Conn.Fail(QStringLiteral("Cannot bind parameter %1").arg(index));
}

void TStatement::BindFloat(int index, float value) {
    BindDouble(index, ShortestDecimal(value));
}

void TStatement::BindNull(int index) {
    if (sqlite3_bind_null(Stmt, index) != SQLITE_OK)
        Conn.Fail(QStringLiteral("Cannot bind parameter %1").arg(index));
}

void TStatement::BindAll(const std::vector<QVariant>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        Bind(static_cast<int>(i) + 1, values[i]);
}

bool TStatement::Step() {
    // A write outside a transaction (a data-aware control's post) checks here what a transaction checks
    // when it begins.
    if (!sqlite3_stmt_busy(Stmt) && !sqlite3_stmt_readonly(Stmt) && !Conn.InTransaction())
        Conn.RequireStillAtPath();
    const int rc = sqlite3_step(Stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString msg = ReadableMessage(Conn.Handle());
    sqlite3_reset(Stmt);
    throw EDatabaseError(QStringLiteral("%1 (%2)").arg(msg, Conn.FileName()));
}

void TStatement::Reset() {
    sqlite3_reset(Stmt);
    sqlite3_clear_bindings(Stmt);
}

void TStatement::Rewind() {
    sqlite3_reset(Stmt);
}

int TStatement::ColumnCount() const {
    return sqlite3_column_count(Stmt);
}

QString TStatement::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(Stmt, column));
}

QVariant TStatement::Column(int column) const {
    switch (sqlite3_column_type(Stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(Stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(Stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Stmt, column)),
                                          sqlite3_column_bytes(Stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(Stmt, column)),
                                   sqlite3_column_bytes(Stmt, column)));
    default:
        return QVariant();
    }
}

int TStatement::Changes() const {
    return sqlite3_changes(Conn.Handle());
}

TTransaction::TTransaction(const TConnection& connection) : Conn(connection) {
    Nested = Conn.InTransaction();
    if (!Nested) Conn.RequireStillAtPath();
    Conn.ExecuteScript(Nested ? QStringLiteral("SAVEPOINT ostrel_nested")
                              : QStringLiteral("BEGIN IMMEDIATE"));
}

TTransaction::~TTransaction() {
    Rollback();
}

void TTransaction::Rollback() {
    if (Done || !Conn.Connected()) return;
    Done = true;
    char* err = nullptr;
    if (Nested)
        sqlite3_exec(Conn.Handle(), "ROLLBACK TO ostrel_nested; RELEASE ostrel_nested", nullptr, nullptr,
                     &err);
    else
        sqlite3_exec(Conn.Handle(), "ROLLBACK", nullptr, nullptr, &err);
    sqlite3_free(err);
}

void TTransaction::Commit() {
    if (Done) return;
    Conn.ExecuteScript(Nested ? QStringLiteral("RELEASE ostrel_nested") : QStringLiteral("COMMIT"));
    Done = true;
}

int TCommand::Execute() {
    if (!Connection) throw EDatabaseError(QStringLiteral("The command has no connection."));
    TStatement st(*Connection, CommandText);
    st.BindAll(Parameters);
    while (st.Step()) {
    }
    return st.Changes();
}

} // namespace ostrel
