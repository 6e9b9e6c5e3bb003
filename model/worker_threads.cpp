#include "model/worker_threads.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
// only caps how many of them join a call. The scheduler's own limit is set first, to the CPUs the
// process may use: the first arena would otherwise fix it, and a later, larger arena is refused with a
// warning on standard error.
tbb::task_arena& Arena(int threads) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<tbb::task_arena>> arenas;
    const std::lock_guard<std::mutex> guard(lock);
    static const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                           static_cast<std::size_t>(HardwareThreads()));
    std::unique_ptr<tbb::task_arena>& arena = arenas[threads];
    if (!arena) {
        arena = std::make_unique<tbb::task_arena>(threads);
        arena->initialize();
    }
    return *arena;
}

std::atomic<int> defaultThreads{0};

// The CPUs the quota of the process's control group (version 2) and of those above it allows, or 0
// for no quota. A quota of 150 % is two CPUs: the half is still worth a thread.
int QuotaCpus() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line, path;
    while (std::getline(groups, line))
        if (line.rfind("0::", 0) == 0) path = line.substr(3);
    if (path.empty() || path.front() != '/') return 0;
    int cpus = 0;
    for (;;) {
        std::ifstream max("/sys/fs/cgroup" + (path == "/" ? std::string() : path) + "/cpu.max");
        std::string quota;
        long long period = 0;
        if (max >> quota >> period && quota != "max" && period > 0) {
            const long long q = std::atoll(quota.c_str());
            if (q > 0) {
                const long long n = std::min<long long>((q + period - 1) / period, INT_MAX);
                if (cpus == 0 || n < cpus) cpus = static_cast<int>(n);
            }
        }
        if (path == "/") break;
        const std::size_t slash = path.rfind('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return cpus;
}

int EnvironmentThreads() {
    static const int threads = ParseThreadCount(std::getenv("OSTREL_THREADS"));
    return threads;
}

} // namespace

int ParseThreadCount(const char* text) {
    if (text == nullptr || *text < '0' || *text > '9') return 0;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || n < 1 || n > INT_MAX) return 0;
    return static_cast<int>(n);
}

void SetDefaultThreads(int threads) {
    defaultThreads = threads < 0 ? 0 : threads;
}

int DefaultThreads() {
    if (const int threads = defaultThreads; threads > 0) return threads;
    if (const int threads = EnvironmentThreads(); threads > 0) return threads;
    return HardwareThreads();
}

int HardwareThreads() {
    // The affinity is read every time (a test narrows it); the quota of a container does not change.
    static const int quota = QuotaCpus();
    int cpus = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
    if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    if (quota > 0 && quota < cpus) cpus = quota;
    return cpus > 0 ? cpus : 1;
}

int WorkerCount(int threads) {
    if (threads <= 0) threads = DefaultThreads();
    // More threads than the process may use would only wait for each other.
    return std::min(threads, HardwareThreads());
}

void ParallelRanges(std::size_t count, int threads,
                    const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    threads = WorkerCount(threads);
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
