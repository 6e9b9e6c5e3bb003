#pragma once

// The desktop program's application object. An exception that escapes an event handler is caught
// where events are dispatched and shown in the error box; the program goes on.

#include <QApplication>

namespace ostrel {

class TOstrelApplication : public QApplication {
public:
    TOstrelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The error box for an unexpected failure: its message (empty when there is none) in a box with the
// error icon. Works before the text table exists.
void ShowErrorBox(const QString& message);
// Shows the current exception (inside a catch block); a silent abort shows nothing.
void ShowCurrentException();

} // namespace ostrel
