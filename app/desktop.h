#pragma once

// Start-up of the desktop program: the database (offered to be created when the folder has none),
// the application data, the splash window that selects the language, the main window and the shared
// dialogs, then the message loop.

#include <QPointer>
#include <QString>

#include <memory>

namespace ostrel {

class TMainData;
class TMainForm;
class TSplashForm;

struct TDesktop {
    TDesktop();
    ~TDesktop();
    std::unique_ptr<TMainData> MainData;
    QPointer<TSplashForm> SplashForm; // closes (and deletes) itself after five seconds
    std::unique_ptr<TMainForm> MainForm;
};

// The fixed start-up message when a database file named on the command line is missing.
inline const char* const kNoDatabaseText = "No database found!";
inline const char* const kFatalErrorCaption = "Fatal Error";

// Steps 2 to 5 of start-up on databaseFile (a QApplication exists). Null when the program must end:
// the reason has been shown in a message box, and nothing was created or written.
std::unique_ptr<TDesktop> StartDesktop(const QString& databaseFile);

// The desktop entry's name; the icon theme holds the program icon under the same name.
inline const char* const kDesktopFileName = "example.velmora.Ostrel";

// The whole program on databaseFile, or on ./ostrel.mdb when it is empty (offering to create one when
// it is missing); returns the exit status.
int RunDesktopProgram(int argc, char** argv, const QString& databaseFile = QString());

} // namespace ostrel
