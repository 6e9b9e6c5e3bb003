#pragma once

// A wrapping SQLite VFS (the engine's own extension point) that passes every call to the system's
// VFS and fails the Nth read, write, sync or lock of any file, as a failing disk or a full one would.
// Installed as the default VFS, it sits under every connection the program opens.

#include <cstdint>

namespace ostrel {

enum class TFaultKind { Read, Write, Sync, Lock };

namespace faultvfs {

// Registers the VFS as the default (once); later calls do nothing.
void Install();
// Counts the operations of that kind from now on and fails the nth (1-based); 0 fails none.
void Arm(TFaultKind kind, int nth);
// Stops failing; the counter keeps counting.
void Disarm();
// Operations of the armed kind since the last Arm.
int Count();
// Whether the armed fault was injected.
bool Fired();

} // namespace faultvfs

} // namespace ostrel
