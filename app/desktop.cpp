#include "app/desktop.h"

#include "app/application.h"
#include "app/main_data.h"
#include "app/main_form.h"
#include "app/splash_form.h"
#include "data/string_table.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QFileInfo>
#include <QIcon>

using namespace ostrel::ui;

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
        const int text = desktop->MainData->Access == schema::TFileAccess::ReadOnlyNewer ? schema::kNewerFileTextID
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

int RunDesktopProgram(int argc, char** argv) {
    TOstrelApplication app(argc, argv);
    TOstrelApplication::setApplicationName(QStringLiteral("Ostrel Demo"));
    TOstrelApplication::setOrganizationName(QStringLiteral("Velmora"));
    TOstrelApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ostrel.svg")));
    try {
        std::unique_ptr<TDesktop> desktop = StartDesktop(QStringLiteral("ostrel.mdb"));
        if (!desktop) return 1;
        desktop->MainForm->show();
        if (desktop->SplashForm) desktop->SplashForm->raise();
        return TOstrelApplication::exec();
    } catch (...) {
        ShowCurrentException();
        return 1;
    }
}
