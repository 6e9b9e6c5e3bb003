#include "app/desktop.h"

#include "app/application.h"
#include "app/database_offer.h"
#include "app/main_data.h"
#include "app/main_form.h"
#include "app/splash_form.h"
#include "data/string_table.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace ostrel {

using namespace ui;

TDesktop::TDesktop() = default;

TDesktop::~TDesktop() {
    MainForm.reset();
    delete SplashForm.data();
    MainData.reset();
}

std::unique_ptr<TDesktop> StartDesktop(const QString& databaseFile) {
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
    desktop->SplashForm = new TSplashForm(*desktop->MainData);
    desktop->SplashForm->show();
    desktop->SplashForm->repaint();
    desktop->MainForm = std::make_unique<TMainForm>(*desktop->MainData, databaseFile);
    return desktop;
}

int RunDesktopProgram(int argc, char** argv, const QString& databaseFile) {
    TOstrelApplication app(argc, argv);
    TOstrelApplication::setApplicationName(QStringLiteral("Ostrel Demo"));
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
        std::unique_ptr<TDesktop> desktop = StartDesktop(QFileInfo(file).absoluteFilePath());
        if (!desktop) return 1;
        desktop->MainForm->show();
        if (desktop->SplashForm) desktop->SplashForm->raise();
        return TOstrelApplication::exec();
    } catch (...) {
        ShowCurrentException();
        return 1;
    }
}

} // namespace ostrel
