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

// Loads Qt's own translations (file, colour, font and print dialogs, standard buttons) of the language
// code ("de") into the application, replacing those loaded before; English needs none. False when the
// system has none for it.
bool InstallQtTranslations(const QString& languageCode);

// The error box for an unexpected failure: its message (empty when there is none) in a box with the
// error icon. Works before the text table exists.
void ShowErrorBox(const QString& message);
// Shows the current exception (inside a catch block); a silent abort shows nothing.
void ShowCurrentException();

} // namespace ostrel
