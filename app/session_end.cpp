#include "app/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ostrel {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] is written by the handler, [1] read by the message loop.
int Pipe[2] = {-1, -1};

extern "C" void OnSessionSignal(int signal) {
    // Only async-signal-safe calls here; errno belongs to the interrupted code.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(Pipe[0], &number, 1);
    errno = saved;
}

} // namespace

TSessionEnd::TSessionEnd(std::function<void(int)> end, QObject* parent)
    : QObject(parent), End(std::move(end)) {
    if (Pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0) {
        Pipe[0] = Pipe[1] = -1;
    }
    if (Pipe[0] >= 0) {
        Notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
        connect(Notifier, &QSocketNotifier::activated, this, [this] { ReadSignal(); });
        struct sigaction action = {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : kSignals)
            ::sigaction(s, &action, nullptr);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Logout: the data is committed now, as the session manager asks; the program then ends.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
            if (Ending) return;
            Ending = true;
            End(0);
        });
    }
}

TSessionEnd::~TSessionEnd() {
    if (!Notifier) return;
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    delete Notifier;
    Notifier = nullptr;
}

void TSessionEnd::ReadSignal() {
    unsigned char number = 0;
    while (::read(Pipe[1], &number, 1) == 1) {
        if (Ending) continue;
        Ending = true;
        End(number);
    }
}

} // namespace ostrel
