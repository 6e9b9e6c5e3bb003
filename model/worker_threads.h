#pragma once

// Worker threads kept for the life of the program, shared by the models and the map painting: starting
// threads for every section would cost more than a section's work on all cores.

#include <cstddef>
#include <functional>

namespace ostrel {

// The hardware threads of the machine, at least 1.
int HardwareThreads();

// How many threads work uses when its caller does not choose (0, the default: one per hardware
// thread). Results never depend on it; it is a program-wide setting for tests and shared machines.
void SetDefaultThreads(int threads);
int DefaultThreads();

// Calls body(begin, end) for disjoint ranges that together cover [0, count), on at most `threads`
// threads (0: DefaultThreads()). With one thread, or a single index, the caller runs the whole
// range itself. Returns when every range is done; an exception thrown by the body is passed on.
void ParallelRanges(std::size_t count, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body);

} // namespace ostrel
