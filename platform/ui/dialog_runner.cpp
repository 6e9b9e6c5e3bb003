#include "platform/ui/dialog_runner.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace ostrel {

namespace ui {

namespace {

TScopedAnswerer* Current = nullptr;

bool Headless() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QMessageBox::StandardButtons ButtonsOf(TMessageButtons buttons) {
    switch (buttons) {
    case TMessageButtons::Ok:
        return QMessageBox::Ok;
    case TMessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TMessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TMessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TMessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case TMessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(TMessageIcon icon) {
    switch (icon) {
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int ResultOf(int standardButton) {
    switch (standardButton) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Cancel:
        return mrCancel;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Abort:
        return mrAbort;
    case QMessageBox::Retry:
        return mrRetry;
    case QMessageBox::Ignore:
        return mrIgnore;
    default:
        return mrCancel;
    }
}

} // namespace

int ShowMessageBox(const TMessageRequest& request) {
    if (Current) {
        Current->Messages_.push_back(request);
        if (Current->MessageAnswerer) return Current->MessageAnswerer(request);
        return mrCancel;
    }
    if (Headless()) return mrCancel;
    QMessageBox box(IconOf(request.Icon), request.Caption, request.Text, ButtonsOf(request.Buttons),
                    request.Parent);
    return ResultOf(box.exec());
}

int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, TMessageButtons buttons,
                   TMessageIcon icon) {
    return ShowMessageBox(TMessageRequest{parent, text, caption, buttons, icon});
}

int RunModalDialog(QDialog& dialog) {
    if (Current) {
        ++Current->Dialogs_;
        const int result = Current->DialogAnswerer ? Current->DialogAnswerer(dialog) : mrCancel;
        dialog.setResult(result);
        return result;
    }
    if (Headless()) return mrCancel;
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void Beep() {
    if (Current) {
        ++Current->Beeps_;
        return;
    }
    QApplication::beep();
}

TScopedAnswerer::TScopedAnswerer(TMessageAnswerer messages, TDialogAnswerer dialogs)
    : MessageAnswerer(std::move(messages)), DialogAnswerer(std::move(dialogs)), Previous(Current) {
    Current = this;
}

TScopedAnswerer::~TScopedAnswerer() {
    Current = Previous;
}

} // namespace ui

} // namespace ostrel
