#pragma once

// Start-up of the desktop program: the database check, the application data, the splash window that
// selects the language, the main window and the shared dialogs, then the message loop.

#include <QPointer>
#include <QString>

#include <memory>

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

// The fixed start-up message when the database file is missing.
inline const char* const kNoDatabaseText = "No database found!";
inline const char* const kFatalErrorCaption = "Fatal Error";

// Steps 2 to 5 of start-up on databaseFile (a QApplication exists). Null when the program must end:
// the reason has been shown in a message box, and nothing was created or written.
std::unique_ptr<TDesktop> StartDesktop(const QString& databaseFile);

// The whole program on ./ostrel.mdb; returns the exit status.
int RunDesktopProgram(int argc, char** argv);
