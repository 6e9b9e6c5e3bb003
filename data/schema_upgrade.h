#pragma once

// Files made by earlier versions of the program keep working: the file records its schema version in
// PRAGMA user_version, and opening an older file runs the steps that bring it up to date (new tables,
// columns, settings) in one transaction, never touching existing rows. Texts added to the seed reach
// older files the same way, whatever their version.
//
// A change that adds a table or column adds it to the schema and appends a step to the list in
// schema_upgrade.cpp with the next version number; a new text needs only its seed entry.

#include <QString>

#include <cstdint>
#include <set>

namespace ostrel {

class TConnection;

namespace schema {

// The version this program writes: the number of the last upgrade step.
int CurrentVersion();

// PRAGMA application_id of our files ("OSTR" in ASCII), set by init-db and by the upgrade, so that a
// file type check can tell them from other SQLite files. Older files have none (0) and still open; a
// file marked by another program does not.
constexpr std::int32_t kApplicationID = 0x4F535452;

enum class TFileAccess {
    ReadWrite,     // current (or just upgraded)
    ReadOnlyNewer, // written by a newer program: opened read-only, nothing can be changed
    ReadOnly,      // asked for, or the file or its folder cannot be written: nothing can be changed
};

// What the caller means to do with the file. Reading opens it read-only and changes nothing in it,
// not even its journal mode or an older schema.
enum class TOpenIntent { ReadWrite, Read };

// Opens fileName for the program's data modules: upgrades an older file, opens a newer one read-only,
// and checks that every table and column is there. A file that cannot be written (or whose folder
// cannot) is opened read-only. Read-only, an older file is read as the current schema would show it
// (missing columns with the values the upgrade would give them, missing tables empty) without a byte
// of it changing; so is a newer file, or one whose upgrade fails. Throws EDatabaseError naming the file.
TFileAccess OpenDatabase(TConnection& connection, const QString& fileName,
                         TOpenIntent intent = TOpenIntent::ReadWrite);

// True when nothing can be written through a connection opened with that access.
inline bool IsReadOnly(TFileAccess access) {
    return access != TFileAccess::ReadWrite;
}

// The text shown when a file that cannot be written was opened for viewing only.
constexpr int kReadOnlyFileTextID = 6091;

// Upgrades an open read-write connection in one transaction: every step above the file's version,
// then the seed texts it lacks (English and the built-in translations) and the application id; a file
// that still lacks a table or column afterwards is left as it was (EDatabaseError). Returns whether
// anything was written.
bool UpgradeSchema(TConnection& connection);

// Inserts the seed texts of the English language that the file lacks (by identifier), leaving every
// existing row as it is. Returns how many were added; 0 when the file has no English language row.
int AddMissingTexts(const TConnection& connection);
// The identifiers of the texts the file holds in that language.
std::set<int> TextIdentifiers(const TConnection& connection, int languageID);

// Step helpers: create a table of the current schema (with its indexes) that the file lacks, or add
// a column of the current schema that its table lacks. Existing tables and columns are left alone.
void AddMissingTable(const TConnection& connection, const QString& table);
void AddMissingColumn(const TConnection& connection, const QString& table, const QString& column);
// Rewords a seed text of the English language where the file still holds it exactly as seeded; a text
// the user has edited stays as it is.
void ReplaceSeededText(const TConnection& connection, int identifier, const QString& seeded,
                       const QString& replacement);

// The text shown when a file newer than the program was opened read-only.
constexpr int kNewerFileTextID = 6090;

} // namespace schema

} // namespace ostrel
