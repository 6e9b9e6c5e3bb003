#include "app/application.h"

#include "app/text_format.h"
#include "data/string_table.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>
#include <memory>

namespace ostrel {

using namespace ui;

TOstrelApplication::TOstrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOstrelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

bool InstallQtTranslations(const QString& languageCode) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    if (languageCode.isEmpty()) return true;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the file, colour, font and print dialogs.
    if (!translator->load(QStringLiteral("qtbase_") + languageCode,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

void ShowErrorBox(const QString& message) {
    // Without the text table (start-up) the message stands alone under the program's name.
    const QString caption = GetStringTableText(6317, false);
    const QString format = GetStringTableText(7023, false);
    const bool table = !caption.isEmpty() && caption != QLatin1String("undef");
    ShowMessageBox(nullptr,
                   table && format != QLatin1String("undef") ? SubstituteText(format, {message}) : message,
                   table ? caption : QStringLiteral("Ostrel"), TMessageButtons::Ok, TMessageIcon::Error);
}

void ShowCurrentException() {
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.Message);
    } catch (const EWideException& e) {
        ShowErrorBox(e.Message);
    } catch (const EConvertError& e) {
        ShowErrorBox(e.Message);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
}

} // namespace ostrel
