#include "model/worker_threads.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// In a ThreadSanitizer build (OSTREL_TSAN) this file is compiled without the sanitizer: oneTBB from
// Debian is not instrumented, so the sanitizer sees none of the ordering that its scheduler gives the
// templates instantiated here and would report their every step. Instead the ordering that
// ParallelRanges promises is told to it: a range starts after the call began and ends before it
// returns. Two ranges stay unordered, so that a race between them is still found.
#ifdef OSTREL_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace ostrel {

namespace {

void Acquire([[maybe_unused]] void* token) {
#ifdef OSTREL_TSAN
    __tsan_acquire(token);
#endif
}

void Release([[maybe_unused]] void* token) {
#ifdef OSTREL_TSAN
    __tsan_release(token);
#endif
}

// One arena per thread limit asked for; the scheduler's threads stay alive between calls, and an arena
// only caps how many of them join a call.
tbb::task_arena& Arena(int threads) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<tbb::task_arena>> arenas;
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<tbb::task_arena>& arena = arenas[threads];
    if (!arena) {
        arena = std::make_unique<tbb::task_arena>(threads);
        arena->initialize();
    }
    return *arena;
}

std::atomic<int> defaultThreads{0};

} // namespace

void SetDefaultThreads(int threads) {
    defaultThreads = threads < 0 ? 0 : threads;
}

int DefaultThreads() {
    const int threads = defaultThreads;
    return threads > 0 ? threads : HardwareThreads();
}

int HardwareThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

void ParallelRanges(std::size_t count, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    // More threads than the machine has would only wait for each other.
    if (threads <= 0) threads = DefaultThreads();
    if (threads > HardwareThreads()) threads = HardwareThreads();
    if (threads == 1 || count == 1) {
        body(0, count);
        return;
    }
    char started = 0, finished = 0; // only their addresses are used
    Release(&started);
    Arena(threads).execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count),
                          [&](const tbb::blocked_range<std::size_t>& r) {
                              Acquire(&started);
                              body(r.begin(), r.end());
                              Release(&finished);
                          });
    });
    Acquire(&finished);
}

bool ParallelInOrder(std::size_t count, int threads,
                     const std::function<void(std::size_t k, std::size_t slot)>& make,
                     const std::function<bool(std::size_t k, std::size_t slot)>& take, std::size_t inFlight) {
    if (threads <= 0) threads = DefaultThreads();
    if (threads > HardwareThreads()) threads = HardwareThreads();
    if (threads == 1 || count <= 1) {
        for (std::size_t k = 0; k < count; ++k) {
            make(k, 0);
            if (!take(k, 0)) return false;
        }
        return true;
    }
    // Indices enter and leave in order and at most `tokens` are in flight, so those in flight are
    // consecutive and k modulo `tokens` names a slot that no other index in flight holds.
    const std::size_t tokens = inFlight > 0 ? inFlight : static_cast<std::size_t>(threads);
    std::vector<char> marks(tokens); // only their addresses are used, to tell the ordering
    std::atomic<bool> stop{false};
    std::size_t next = 0;
    char started = 0, finished = 0;
    Release(&started);
    Arena(threads).execute([&] {
        tbb::parallel_pipeline(
            tokens,
            tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                                [&](tbb::flow_control& fc) -> std::size_t {
                                                    if (next >= count || stop) {
                                                        fc.stop();
                                                        return 0;
                                                    }
                                                    return next++;
                                                }) &
                tbb::make_filter<std::size_t, std::size_t>(tbb::filter_mode::parallel,
                                                           [&](std::size_t k) {
                                                               Acquire(&started);
                                                               Acquire(&marks[k % tokens]);
                                                               if (!stop) make(k, k % tokens);
                                                               Release(&marks[k % tokens]);
                                                               return k;
                                                           }) &
                tbb::make_filter<std::size_t, void>(tbb::filter_mode::serial_in_order, [&](std::size_t k) {
                    Acquire(&marks[k % tokens]);
                    if (!stop && !take(k, k % tokens)) stop = true;
                    Release(&marks[k % tokens]);
                    Release(&finished);
                }));
    });
    Acquire(&finished);
    return !stop;
}

} // namespace ostrel
