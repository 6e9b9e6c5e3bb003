#pragma once

// A project open in one program's window, marked for every other program on the machine: a lock file
// beside the database, named after the project, held while the window is open. A second program that
// finds it held opens the project for viewing only, so that its next store of annotations cannot
// silently overwrite those of the first. The command line's writers take the same lock while they
// write (and refuse while another program holds it). A lock is honoured only when its holder is a
// live Ostrel process of the lock file's owner on this machine; one of another machine is honoured and
// named (its process cannot be seen from here), and can be broken on purpose. Anything else found under
// the lock's name (a dead holder's lock, an empty, unreadable or foreign one, a link) is taken over and
// reported: what another user plants in a shared folder never makes a project view-only.

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace ostrel {

// The message shown when the project is open in another program.
constexpr int kProjectOpenElsewhereTextID = 6099;
// The question asked when a program on another machine holds the project (%s: the holder).
constexpr int kProjectOpenOnOtherHostTextID = 6400;
// The notice that a lock no running program held was taken over (%s: what it was).
constexpr int kProjectLockTakenOverTextID = 6401;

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
    // The machine of a holder elsewhere when it is not this one; empty otherwise.
    const QString& OtherHost() const { return HolderHost; }
    // What was found and taken over instead of being honoured ("the lock of process 1, which is no
    // Ostrel program"); empty when nothing was.
    const QString& TakenOver() const { return Replaced; }
    // Takes the project from a holder on another machine, which the user has confirmed is gone.
    // Returns the new state.
    TState Break();
    // Beside the file itself (a link is followed), so that every path to one file finds one lock.
    static QString LockFileName(const QString& databaseFile, int projectID);
    // The holders of the project locks beside databaseFile that running programs hold, one for each
    // project; stale locks are left to be taken over.
    static QStringList HoldersBeside(const QString& databaseFile);

private:
    void Take();

    std::unique_ptr<QLockFile> Lock;
    TState Result = TState::Unavailable;
    QString HolderText;
    QString HolderHost;
    QString Replaced;
};

} // namespace ostrel
