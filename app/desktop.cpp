#include "app/desktop.h"

#include "app/application.h"
#include "app/database_offer.h"
#include "app/main_data.h"
#include "app/main_form.h"
#include "app/session_end.h"
#include "app/settings.h"
#include "app/splash_form.h"
#include "data/string_table.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

namespace ostrel {

using namespace ui;

TDesktop::TDesktop() = default;

TDesktop::~TDesktop() {
    MainForm.reset();
    delete SplashForm.data();
    MainData.reset();
}

std::unique_ptr<TDesktop> StartDesktop(const QString& databaseFile, bool splash) {
    if (!QFileInfo(databaseFile).isFile()) {
        ShowMessageBox(nullptr, QString::fromLatin1(kNoDatabaseText), QString::fromLatin1(kFatalErrorCaption),
                       TMessageButtons::Ok, TMessageIcon::Warning);
        return nullptr;
    }
    auto desktop = std::make_unique<TDesktop>();
    try {
        desktop->MainData = std::make_unique<TMainData>(databaseFile);
    } catch (const EDatabaseError& e) {
        // A damaged file or one that is not a database: the data layer's message names both.
        ShowMessageBox(nullptr, e.Message, QString::fromLatin1(kFatalErrorCaption), TMessageButtons::Ok,
                       TMessageIcon::Error);
        return nullptr;
    }
    if (schema::IsReadOnly(desktop->MainData->Access)) {
        // Viewing works; every command that writes is disabled by the main window.
        const int text = desktop->MainData->Access == schema::TFileAccess::ReadOnlyNewer
                             ? schema::kNewerFileTextID
                             : schema::kReadOnlyFileTextID;
        ShowMessageBox(nullptr, GetStringTableText(text, false), databaseFile, TMessageButtons::Ok,
                       TMessageIcon::Information);
    }
    if (splash) {
        desktop->SplashForm = new TSplashForm(*desktop->MainData);
        desktop->SplashForm->show();
        desktop->SplashForm->repaint();
    } else {
        desktop->MainData->SelectStartupLanguage();
    }
    // Untitled boxes and windows carry the program's name, in the user's language.
    QGuiApplication::setApplicationDisplayName(GetStringTableText(6317, false));
    AddRecentDatabase(databaseFile);
    desktop->MainForm = std::make_unique<TMainForm>(*desktop->MainData, databaseFile);
    return desktop;
}

TRunningDesktop::TRunningDesktop() = default;

TRunningDesktop::~TRunningDesktop() {
    SessionEnd.reset();
    Current.reset();
}

bool TRunningDesktop::Start(const QString& databaseFile) {
    Current = StartDesktop(databaseFile);
    if (!Current) return false;
    Connect();
    if (!SessionEnd)
        SessionEnd = std::make_unique<TSessionEnd>([this](int signal) {
            if (Current && Current->MainForm)
                Current->MainForm->EndSession(signal);
            else
                QCoreApplication::exit(signal > 0 ? 128 + signal : 0);
        });
    return true;
}

void TRunningDesktop::Connect() {
    Current->MainForm->OpenDatabaseHandler = [this](const QString& file) {
        // Not inside the main window's own command: the window goes away.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, file] { Replace(file); });
    };
}

void TRunningDesktop::Replace(const QString& file) {
    if (!Current) return;
    const QString previous = Current->MainForm->DatabaseFileName();
    // Between the two main windows none is shown: that is no reason to end.
    const bool quit = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Current.reset();
    Current = StartDesktop(file, false);
    if (!Current) Current = StartDesktop(previous, false);
    QGuiApplication::setQuitOnLastWindowClosed(quit);
    if (!Current) {
        QCoreApplication::exit(1);
        return;
    }
    Connect();
    Current->MainForm->show();
}

int RunDesktopProgram(int argc, char** argv, const QString& databaseFile) {
    TOstrelApplication app(argc, argv);
    TOstrelApplication::setApplicationName(QStringLiteral("Ostrel"));
    TOstrelApplication::setOrganizationName(QStringLiteral("Velmora"));
    TOstrelApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The installed icon theme's picture where there is one, else the one built into the program.
    TOstrelApplication::setWindowIcon(
        QIcon::fromTheme(QString::fromLatin1(kDesktopFileName), QIcon(QStringLiteral(":/icons/ostrel.svg"))));
    try {
        QString file = databaseFile;
        if (file.isEmpty()) {
            file = QDir::current().absoluteFilePath(QStringLiteral("ostrel.mdb"));
            if (!QFileInfo::exists(file)) {
                bool failed = false;
                file = OfferDatabase(file, &failed);
                if (file.isEmpty()) return failed ? 1 : 0;
            }
        }
        // Project windows open connections of their own later: the name must not depend on the folder.
        TRunningDesktop running;
        if (!running.Start(QFileInfo(file).absoluteFilePath())) return 1;
        running.Desktop()->MainForm->show();
        if (running.Desktop()->SplashForm) running.Desktop()->SplashForm->raise();
        return TOstrelApplication::exec();
    } catch (...) {
        ShowCurrentException();
        return 1;
    }
}

} // namespace ostrel
