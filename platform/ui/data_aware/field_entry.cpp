#include "platform/ui/data_aware/field_entry.h"

#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

namespace ostrel::ui {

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

bool RunFieldEntry(QWidget* parent, const std::function<void()>& op) {
    try {
        op();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EWideException& e) {
        ReportFieldError(parent, e.Message);
    } catch (const EConvertError& e) {
        ReportFieldError(parent, e.Message);
    } catch (const EDatabaseError& e) {
        ReportFieldError(parent, e.Message);
    }
    return false;
}

bool ConfirmDelete(QWidget* parent) {
    return ShowMessageBox(parent, Texts().ConfirmDelete, QString(), TMessageButtons::OkCancel,
                          TMessageIcon::Question) == mrOk;
}

} // namespace ostrel::ui
