#pragma once

// One connection to the database file, with the settings every connection of the program uses.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TConnection {
public:
    enum class TOpenMode { Existing, CreateNew };

    TConnection() = default;
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Opens the file, runs a quick integrity check and applies the connection settings. Throws
    // EDatabaseError naming the file for a missing, unreadable, foreign or corrupt file.
    void Open(const QString& fileName, TOpenMode mode = TOpenMode::Existing);
    void Close();
    bool Connected() const { return Db != nullptr; }
    const QString& FileName() const { return File; }
    sqlite3* Handle() const { return Db; }

    // Runs SQL text without parameters (schema scripts); several statements are allowed.
    void ExecuteScript(const QString& sql);
    bool TableExists(const QString& table) const;
    std::int64_t LastInsertRowId() const;
    bool InTransaction() const;

    // An error message of the engine, prefixed with context.
    [[noreturn]] void Fail(const QString& context) const;

private:
    sqlite3* Db = nullptr;
    QString File;
};

// A prepared statement, finalised by its owner. Parameters are bound by position (1-based).
class TStatement {
public:
    TStatement(TConnection& connection, const QString& sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int index, const QVariant& value);
    void BindAll(const std::vector<QVariant>& values);
    // Steps once; true while a row is available.
    bool Step();
    void Reset();
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QVariant Column(int column) const;
    int Changes() const;

private:
    TConnection& Conn;
    sqlite3_stmt* Stmt = nullptr;
    QString Sql;
};

// A write transaction (BEGIN IMMEDIATE) that rolls back unless committed. Inside another transaction
// it becomes a savepoint, so helpers can nest.
class TTransaction {
public:
    explicit TTransaction(TConnection& connection);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();

private:
    TConnection& Conn;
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
