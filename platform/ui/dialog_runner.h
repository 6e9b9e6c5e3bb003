#pragma once

#include <QString>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace ostrel {

// Every modal dialog and message box goes through here, so that tests can answer them: an installed
// answerer replaces the person. Without one, under the offscreen platform nothing is shown and the
// answer is Cancel, so that a forgotten answerer fails a test instead of hanging it.
namespace ui {

enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class TMessageIcon { None, Information, Warning, Error, Question };

struct TMessageRequest {
    QWidget* Parent = nullptr;
    QString Text;
    QString Caption;
    TMessageButtons Buttons = TMessageButtons::Ok;
    TMessageIcon Icon = TMessageIcon::None;
};

using TMessageAnswerer = std::function<int(const TMessageRequest&)>;
// May read and change the dialog's controls before answering, as a person would.
using TDialogAnswerer = std::function<int(QDialog&)>;

int ShowMessageBox(const TMessageRequest& request);
int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption,
                   TMessageButtons buttons = TMessageButtons::Ok, TMessageIcon icon = TMessageIcon::None);
int RunModalDialog(QDialog& dialog);
// The exclamation beep.
void Beep();

// Installs answerers for its lifetime and records what was asked; restores the previous ones after.
class TScopedAnswerer {
public:
    explicit TScopedAnswerer(TMessageAnswerer messages, TDialogAnswerer dialogs = {});
    ~TScopedAnswerer();
    TScopedAnswerer(const TScopedAnswerer&) = delete;
    TScopedAnswerer& operator=(const TScopedAnswerer&) = delete;

    const std::vector<TMessageRequest>& Messages() const { return Messages_; }
    int Dialogs() const { return Dialogs_; }
    int Beeps() const { return Beeps_; }

private:
    friend int ShowMessageBox(const TMessageRequest&);
    friend int RunModalDialog(QDialog&);
    friend void Beep();
    TMessageAnswerer MessageAnswerer;
    TDialogAnswerer DialogAnswerer;
    TScopedAnswerer* Previous;
    std::vector<TMessageRequest> Messages_;
    int Dialogs_ = 0;
    int Beeps_ = 0;
};

} // namespace ui

} // namespace ostrel
