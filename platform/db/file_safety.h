#pragma once

// Checks made on opened files (their descriptors), never on names alone, so that nothing can be
// swapped between a check and the use: the logs beside a database, the identity of an open file,
// the targets of files that are written and replaced, and who holds a file's locks. Shared project
// folders on multi-user machines hold files of several users; what another user planted there must
// not take effect.

#include <QString>

#include <sys/types.h>

namespace ostrel {

// The device and inode of a file: one file, whatever the path that reaches it.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool Valid() const { return Inode != 0; }
    bool operator==(const TFileIdentity&) const = default;
};

TFileIdentity IdentityOf(int fd);
// The identity of what the path names now (links followed); invalid when nothing is there.
TFileIdentity IdentityAt(const QString& path);

// The engine reads a log (-wal, -journal) or shared-memory file (-shm) beside a database as part of
// it. Such a file is refused, by the reason and its name, when its owner could not write the
// database, when someone who cannot write the database may write it, or when it is a link or no
// regular file. dbFd is a descriptor of the database file (a path descriptor will do). Empty: all of them
// pass.
QString ForeignSideFile(const QString& databaseFile, int dbFd);

// Which other processes hold a lock on the file, from the system's table of locks (no descriptor is
// opened, so that none of this process's own locks is dropped): "process 123, ostrel"; empty when none.
QString LockHolders(const QString& file);

// Where a write to path may go. A link is followed only where the system's own rule for a
// world-writable sticky folder allows (its owner is the user or the folder's owner); the file found
// there must be one the user could open for writing. Returns the path to replace (the link's target,
// or path itself); empty with *refusal set to the reason ("it is a link of another user") otherwise.
QString WritableTarget(const QString& path, QString* refusal);

// A new file with a unique name beside target, created exclusively ("target.tmp-XXXXXX"); returns its
// descriptor and sets *name, or -1 with errno set.
int CreateBeside(const QString& target, QString* name);

// Gives the file written aside what the file it replaces had: its mode and, where the user may set it,
// its group. A new file (nothing at target) gets what the user's umask gives.
void TakeOverPermissions(int fd, const QString& target);

} // namespace ostrel
