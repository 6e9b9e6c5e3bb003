#pragma once

// The end of the desktop session reaches the program as a signal (SIGTERM from the session or a
// service manager, SIGHUP when its terminal goes, SIGINT from Ctrl+C) or as Qt's request to commit
// data at logout. Either way the program stores what it holds and ends, instead of dying with a
// stale project lock and unwritten settings. A signal handler may do almost nothing: it writes the
// signal's number into a pipe, and the message loop reads it like any other event.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace ostrel {

class TSessionEnd : public QObject {
public:
    // end runs on the message loop with the signal's number (0 for logout); it stores, ends the
    // program and must not ask anything.
    explicit TSessionEnd(std::function<void(int signal)> end, QObject* parent = nullptr);
    ~TSessionEnd() override; // the signals' default actions again
    TSessionEnd(const TSessionEnd&) = delete;
    TSessionEnd& operator=(const TSessionEnd&) = delete;

private:
    void ReadSignal();

    std::function<void(int)> End;
    QSocketNotifier* Notifier = nullptr;
    bool Ending = false; // a second signal while storing changes nothing
};

} // namespace ostrel
