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

class TSessionEnd;

struct TDesktop {
    TDesktop();
    ~TDesktop();
    std::unique_ptr<TMainData> MainData;
    QPointer<TSplashForm> SplashForm; // closes (and deletes) itself after five seconds
    std::unique_ptr<TMainForm> MainForm;
};

// The desktop program while it runs: the database open now, replaced by another that the main
// window's Open Database, its recent list or a drop asks for, and the end of the session.
class TRunningDesktop {
public:
    TRunningDesktop();
    ~TRunningDesktop();
    // Starts on databaseFile (StartDesktop); false when the program must end.
    bool Start(const QString& databaseFile);
    TDesktop* Desktop() const { return Current.get(); }
    // Closes the current database's windows (already asked by the main window) and opens file in
    // their place; when that fails (the reason was shown) the previous database opens again.
    void Replace(const QString& file);

private:
    void Connect();

    std::unique_ptr<TDesktop> Current;
    std::unique_ptr<TSessionEnd> SessionEnd;
};

// The fixed start-up message when a database file named on the command line is missing.
inline const char* const kNoDatabaseText = "No database found!";
inline const char* const kFatalErrorCaption = "Fatal Error";

// Steps 2 to 5 of start-up on databaseFile (a QApplication exists). Null when the program must end:
// the reason has been shown in a message box, and nothing was created or written.
// Without the splash window (another database opened while the program runs) the language is chosen
// all the same. A database started on joins the user's recent list.
std::unique_ptr<TDesktop> StartDesktop(const QString& databaseFile, bool splash = true);

// The desktop entry's name; the icon theme holds the program icon under the same name.
inline const char* const kDesktopFileName = "example.velmora.Ostrel";

// The whole program on databaseFile, or on ./ostrel.mdb when it is empty (offering to create one when
// it is missing); returns the exit status.
int RunDesktopProgram(int argc, char** argv, const QString& databaseFile = QString());

} // namespace ostrel
