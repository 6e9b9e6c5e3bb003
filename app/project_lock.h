#pragma once

// A project open in one program's window, marked for every other program on the machine: a lock file
// beside the database, named after the project, held while the window is open. A second program that
// finds it held opens the project for viewing only, so that its next store of annotations cannot
// silently overwrite those of the first. The command line's writers take the same lock while they
// write (and refuse while another program holds it). A program that dies leaves a stale lock, which
// the next one takes over (the lock records the holder's process).

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace ostrel {

// The message shown when the project is open in another program.
constexpr int kProjectOpenElsewhereTextID = 6099;

class TProjectLock {
public:
    enum class TState {
        Acquired,      // this program holds the project
        HeldElsewhere, // another running program holds it
        Unavailable,   // no lock can be made beside the file (a read-only folder: nothing is written anyway)
    };

    TProjectLock(const QString& databaseFile, int projectID);
    ~TProjectLock();
    TProjectLock(const TProjectLock&) = delete;
    TProjectLock& operator=(const TProjectLock&) = delete;

    TState State() const { return Result; }
    // Who holds the lock when it is held elsewhere: "process 123 on host, ostrel".
    QString Holder() const;
    // Beside the file itself (a link is followed), so that every path to one file finds one lock.
    static QString LockFileName(const QString& databaseFile, int projectID);
    // The holders of the project locks beside databaseFile that running programs hold, one for each
    // project; stale locks are left to be taken over.
    static QStringList HoldersBeside(const QString& databaseFile);

private:
    std::unique_ptr<QLockFile> Lock;
    TState Result = TState::Unavailable;
};

} // namespace ostrel
