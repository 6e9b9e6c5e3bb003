#pragma once

// Where a subcommand's output goes: standard output, or the file named by --out ("-" is standard
// output too). A regular file is written aside and renamed into place on Commit, so a failure never
// leaves half a file; anything else that exists (a pipe, a device) is written through and never replaced.
// Every write, flush and close is checked: a failure throws ECommandError ("cannot write FILE: disk full"),
// a closed pipe EOutputClosed.
// A link planted by another user in a shared folder is not followed, a file the user could not write is
// not replaced, and the database a subcommand works on (or a file beside it) is never an output.

#include "app/cli/command_line.h"

#include <QString>

#include <cstddef>
#include <string>

namespace ostrel {

// The reader of an output closed its end (head, a pager that quits): the program ends without a
// message, exit status 2, as tools in a pipeline do. Anyone catching command errors still sees one.
class EOutputClosed : public ECommandError {
public:
    EOutputClosed() : ECommandError(QStringLiteral("the reader closed the pipe")) {}
};

class TCommandOutput {
public:
    // An empty file name or "-" is standard output.
    explicit TCommandOutput(const QString& file);
    // Without Commit, a file written aside is removed and the target stays as it was.
    ~TCommandOutput();
    TCommandOutput(const TCommandOutput&) = delete;
    TCommandOutput& operator=(const TCommandOutput&) = delete;

    void Write(const char* data, std::size_t size);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Flushes, syncs and closes; a regular file is then renamed over the target.
    void Commit();

private:
    [[noreturn]] void Fail(int error) const;

    QString File;   // as given, for messages
    QString Target; // the path that is replaced (the symbolic link's target, if any)
    QString Temp;   // the file written aside; empty when writing through
    int Fd = -1;
    bool Committed = false;
};

// The database file of the running subcommand: no output may be it or one of its side files, whatever
// path names it.
void ProtectFromOutput(const QString& databaseFile);
// Throws ECommandError when file is the protected database or one of its side files.
void RefuseProtectedOutput(const QString& file);

// The reason of an output error as users read it: "disk full" rather than the system's wording.
QString OutputErrorText(int error);

// Standard output flushed and checked once a subcommand is done; ECommandError when it failed.
void FlushStandardOutput();

} // namespace ostrel
