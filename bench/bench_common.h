#pragma once

// The start-up the benchmark programs share: their own options, taken out of the command line before
// Qt and the benchmark library read it, and the platform of those that need a GUI application.

#include "model/worker_threads.h"

#include <QtGlobal>

#include <cstdlib>
#include <string_view>

namespace ostrel {

namespace bench {

// The value of the first argument that starts with prefix (as "--dpr="), which is taken out of argv,
// or nullptr when there is none.
inline const char* TakeOption(int& argc, char** argv, std::string_view prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with(prefix)) {
            const char* value = argv[i] + prefix.size();
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return nullptr;
}

// --threads=N: the default worker threads of the models and the map painting (0, as without it: one
// per hardware thread).
inline void TakeThreadsOption(int& argc, char** argv) {
    if (const char* threads = TakeOption(argc, argv, "--threads=")) SetDefaultThreads(std::atoi(threads));
}

// The offscreen platform unless one is chosen in QT_QPA_PLATFORM or, with PlatformOrDisplay, unless
// there is a display to show on.
enum class TOffscreenUnless { PlatformChosen, PlatformOrDisplay };

inline void ChooseOffscreenPlatform(TOffscreenUnless unless) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    if (unless == TOffscreenUnless::PlatformOrDisplay &&
        (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench

} // namespace ostrel
