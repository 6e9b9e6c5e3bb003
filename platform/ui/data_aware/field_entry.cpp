#include "platform/ui/data_aware/field_entry.h"

#include "common/number_format.h"
#include "platform/db/errors.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"

namespace ostrel {

namespace ui {

namespace {
TDataAwareTexts& Texts() {
    static TDataAwareTexts texts;
    return texts;
}
} // namespace

void SetDataAwareTexts(const TDataAwareTexts& texts) {
    Texts() = texts;
}

const TDataAwareTexts& DataAwareTexts() {
    return Texts();
}

void ReportFieldError(QWidget* parent, const QString& message) {
    ShowMessageBox(parent, message, Texts().RefusalCaption, TMessageButtons::Ok, TMessageIcon::Warning);
}

bool RunFieldEntry(QWidget* parent, const std::function<void()>& op, const QString& fieldLabel) {
    const auto report = [&](const QString& message) {
        const QString name = AccessibleText(fieldLabel);
        if (name.isEmpty()) return ReportFieldError(parent, message);
        // A reason that names its field already ("Coal density must be between ...") needs no label
        // in front; the label's unit in brackets is not part of the name.
        const QString bare = name.left(name.indexOf(QLatin1String(" ("))).trimmed();
        if (!bare.isEmpty() && message.startsWith(bare + QLatin1Char(' '), Qt::CaseInsensitive))
            return ReportFieldError(parent, message);
        // A language without the pattern must not lose the reason.
        const QString& named = Texts().NamedRefusal;
        const bool usable = named.contains(QLatin1String("%1")) && named.contains(QLatin1String("%2"));
        const QString pattern = usable ? named : QStringLiteral("%1: %2");
        ReportFieldError(parent, pattern.arg(name, message)); // one pass: a '%' in either stays
    };
    try {
        op();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EWideException& e) {
        report(e.Message);
    } catch (const EConvertError& e) {
        report(e.Message);
    } catch (const EDatabaseError& e) {
        report(e.Message);
    }
    return false;
}

bool ConfirmDelete(QWidget* parent) {
    return ShowMessageBox(parent, Texts().ConfirmDelete, QString(), TMessageButtons::OkCancel,
                          TMessageIcon::Question) == mrOk;
}

bool ConfirmDeleteRows(QWidget* parent, int count) {
    const QString& pattern = Texts().ConfirmDeleteRows;
    const std::string format = pattern.contains(QLatin1String("%d"))
                                   ? pattern.toStdString()
                                   : std::string("Delete the %d selected rows?");
    const QString question =
        QString::fromStdString(FormatMessage(format, {static_cast<std::int64_t>(count)}));
    return ShowMessageBox(parent, question, QString(), TMessageButtons::OkCancel, TMessageIcon::Question) ==
           mrOk;
}

} // namespace ui

} // namespace ostrel
