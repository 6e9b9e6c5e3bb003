#pragma once

// Worker threads kept for the life of the program, shared by the models and the map painting: starting
// threads for every section would cost more than a section's work on all cores.

#include <cstddef>
#include <functional>

namespace ostrel {

// The CPUs this process may use, at least 1: those of its affinity mask (taskset), fewer where the
// CPU quota of its control group (a container's limit) allows fewer.
int HardwareThreads();

// How many threads work uses when its caller does not choose: the count set here (the command line's
// --threads), else OSTREL_THREADS, else HardwareThreads(). 0 clears the count set here. Results never
// depend on it; it is a program-wide setting for users, tests and shared machines.
void SetDefaultThreads(int threads);
int DefaultThreads();

// A thread count as written by a user: a whole number from 1 up, else 0.
int ParseThreadCount(const char* text);

// The threads ParallelRanges runs on for a request of `threads` (0: DefaultThreads()), the caller
// included: never more than HardwareThreads().
int WorkerCount(int threads);

// Calls body(begin, end) for disjoint ranges that together cover [0, count), on at most `threads`
// threads (0: DefaultThreads()). With one thread, or a single index, the caller runs the whole
// range itself. Returns when every range is done; an exception thrown by the body is passed on.
void ParallelRanges(std::size_t count, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body);

// Calls make(k, slot) for k in [0, count) on at most `threads` threads (0: DefaultThreads()), and
// take(k, slot) in increasing k, one call at a time, each after its make. At most `inFlight` indices
// (0: as many as threads) are in hand at once and slot (below that) tells them apart, so that a
// caller keeps one result per slot, not per index: a slot is handed to a new make only after the take
// of its last index returned. More in flight than threads lets the makes go on while a take is long. A take
// that returns false ends the run (makes under way finish, their takes are not called); so does an exception,
// which is passed on. Returns whether every index was taken.
bool ParallelInOrder(std::size_t count, int threads,
                     const std::function<void(std::size_t k, std::size_t slot)>& make,
                     const std::function<bool(std::size_t k, std::size_t slot)>& take,
                     std::size_t inFlight = 0);

} // namespace ostrel
