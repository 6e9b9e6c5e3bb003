#pragma once

// What the reliability tests share: running the real program, looking at a database file from the
// outside, and how long the loops run (short in ctest, long with OSTREL_DEEP=1).

#include "tests/support/process_runner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

namespace ostrel {

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Runs build/app/ostrel with args; stdoutFile (if given) receives its standard output.
TProcessResult Ostrel(const QStringList& args, const QString& stdoutFile = QString());

// The same, as the unprivileged user "nobody" when the tests run as root (for whom no file is
// read-only). The folders on the way to the files must be open to that user.
TProcessResult OstrelAsUser(const QStringList& args);
bool RunningAsRoot();

// The number of rounds of a loop: shortRounds in ctest, deepRounds under OSTREL_DEEP=1.
int Rounds(int shortRounds, int deepRounds);

// Reads the whole file (empty when it does not exist).
QByteArray FileBytes(const QString& file);

// integrity_check and foreign_key_check both clean; otherwise what they found.
QString CheckDatabase(const QString& file);

// Runs SQL on the file through the engine directly (fixtures that the program would refuse).
void ExecSql(const QString& file, const char* sql);

// A demo database "ostrel.mdb" in dir (made by the program's own init-db).
QString MakeDemo(const QString& dir);

class TConnection;

// The write pattern of the annotation store: the project's rows deleted and inserted again in one
// transaction, every row of one store (kRowsPerStore objects with a text each) carrying its generation.
constexpr int kRowsPerStore = 40;
void StoreGeneration(TConnection& c, int generation);
// Empty when the project holds one whole store (or none); otherwise what it holds.
QString StoreIsWhole(const QString& file);

class TAllData;

// The write pattern of an export: a snapshot of project 1 whose kExportCells roof cells and
// kExportSeamRows seam gas rows all carry the generation (as "Smooth" and "Seam Name"), saved as the
// program saves a section's results. More cells than one batch of progress, so that a kill or a fault
// can fall between batches.
constexpr int kExportCells = 20000;
constexpr int kExportSeamRows = 4;
void FillExportGeneration(TAllData& all, int generation);
// Empty when project 1 holds exactly one calculation set with all its cells and seam gas rows of one
// generation, and no result row belongs to a missing set; otherwise what the file holds.
std::string ExportIsWhole(const QString& file);
// The generation of project 1's set (its cells' marker), 0 when there is none.
int ExportedGeneration(const QString& file);

// One line on standard error, with the exit status 2 or 3.
bool OneClearLine(const TProcessResult& r);

} // namespace ostrel
