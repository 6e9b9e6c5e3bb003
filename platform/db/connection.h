#pragma once

// One connection to the database file, with the settings every connection of the program uses.

#include "platform/db/file_safety.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ostrel {

class TConnection {
public:
    // ReadOnly: an existing file, opened so that nothing can change it (no journal-mode switch); a
    // file in write-ahead-log mode in a folder that cannot be written is read as immutable.
    // AsItIs: read-write, but the journal mode stays as the file has it until UseWriteAheadLog, so
    // that a file found unfit for writing can be closed unchanged.
    enum class TOpenMode { Existing, CreateNew, ReadOnly, AsItIs };

    TConnection() = default;
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Opens the file, runs a quick integrity check and applies the connection settings. Throws
    // EDatabaseError naming the file for a missing, unreadable, foreign or corrupt file.
    // Anything but a regular file (or a link to one), such as a pipe or a device, is refused at once,
    // and so is a log beside it that someone who cannot write the file may have written
    // (ForeignSideFile), before anything is read. A read-write connection closes without folding its
    // log into the file until the file is accepted (UseWriteAheadLog), so that a file refused after
    // opening keeps every byte, and so does its log.
    void Open(const QString& fileName, TOpenMode mode = TOpenMode::Existing);
    // Takes an existing file for this connection alone, until Close: no other connection has it open
    // (each holds a shared lock on it while open in write-ahead-log mode, or while it reads in
    // rollback mode), and none can read or write it meanwhile. Its log is folded into the file and
    // the file left in rollback-journal mode, so that nothing of it remains beside it. Returns false
    // (and stays closed) when the file is no database. Throws EDatabaseInUse when another connection
    // holds it, EDatabaseError when its log cannot be folded in.
    bool OpenSole(const QString& fileName);
    // Switches a connection opened AsItIs to write-ahead-log mode, as Existing does at once; the file is
    // then accepted, and its log folded into it on closing.
    void UseWriteAheadLog();
    // Whether the file opened is still the one at its path (it was not replaced, moved or removed).
    bool StillAtPath() const;
    // Throws EDatabaseError when the file is no longer at its path: nothing written would reach it.
    void RequireStillAtPath() const;
    void Close();
    bool Connected() const { return Db != nullptr; }
    bool IsReadOnly() const { return ReadOnlyFile; }
    const QString& FileName() const { return File; }
    sqlite3* Handle() const { return Db; }

    // Runs SQL text without parameters (schema scripts); several statements are allowed.
    void ExecuteScript(const QString& sql) const;
    // The names of a table's columns in the file; empty when the table does not exist.
    QStringList TableColumns(const QString& table) const;
    // PRAGMA user_version: the schema version the file says it has.
    int UserVersion() const;
    void SetUserVersion(int version) const;
    // PRAGMA application_id: the 32-bit number in the file's header that names the program it is for.
    std::int32_t ApplicationId() const;
    void SetApplicationId(std::int32_t id) const;
    bool TableExists(const QString& table) const;
    std::int64_t LastInsertRowId() const;
    bool InTransaction() const;

    // An error message of the engine, prefixed with context.
    [[noreturn]] void Fail(const QString& context) const;

private:
    void OpenHandle(const QByteArray& path, int flags, const QString& fileName);
    static void RefuseNonRegular(const QString& fileName);
    static void RefuseForeignSideFiles(const QString& fileName, int pathFd);
    // Keeps the identity of the file the engine opened, which must be the one examined before.
    void TakeIdentity(int pathFd);
    void QuickCheck();

    sqlite3* Db = nullptr;
    QString File;
    QString AbsoluteFile;
    TFileIdentity Identity;
    bool ReadOnlyFile = false;
};

// How long connections opened from now on wait for another program's lock (5 s unless set). A command
// line waits less: a desktop program's data dialog may hold its write transaction for minutes, and the
// command says who holds the file instead of waiting silently.
void SetBusyTimeout(int milliseconds);

// Which other process holds a lock on the database file, for messages: "process 123, ostrel"; empty
// when none is seen (a lock of this process is not seen). Only where this process has no connection to
// the file: closing the descriptor it asks through drops every lock this process holds on the file.
QString DatabaseLockHolder(const QString& fileName);

// A prepared statement, finalised by its owner. Parameters are bound by position (1-based).
class TStatement {
public:
    TStatement(const TConnection& connection, const QString& sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int index, const QVariant& value);
    void BindAll(const std::vector<QVariant>& values);
    // Typed binds without a QVariant, for bulk writes.
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    // A float column's value as its shortest decimal (see ShortestDecimal); a QVariant holding a
    // float binds the same way.
    void BindFloat(int index, float value);
    void BindNull(int index);
    // Steps once; true while a row is available.
    bool Step();
    // Makes the statement ready to run again and clears its parameters.
    void Reset();
    // Ready to run again with the same parameters, for loops that bind every one anew.
    void Rewind();
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QVariant Column(int column) const;
    int Changes() const;

private:
    const TConnection& Conn;
    sqlite3_stmt* Stmt = nullptr;
    QString Sql;
};

// A write transaction (BEGIN IMMEDIATE) that rolls back unless committed. Inside another transaction
// it becomes a savepoint, so helpers can nest.
class TTransaction {
public:
    explicit TTransaction(const TConnection& connection);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();
    // Undoes the work now (the destructor then does nothing); for callers that must re-read after.
    void Rollback();

private:
    const TConnection& Conn;
    bool Nested = false;
    bool Done = false;
};

// An SQL command with bound parameters.
class TCommand {
public:
    TCommand(TConnection* connection, QString sql) : Connection(connection), CommandText(std::move(sql)) {}
    // Runs the command with Parameters bound in order; returns the number of rows changed.
    int Execute();

    TConnection* Connection;
    QString CommandText;
    std::vector<QVariant> Parameters;
};

} // namespace ostrel
