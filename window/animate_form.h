#pragma once

// The prompt between animation steps: continue or stop. Each project window has its own, so that two
// windows animating at once never answer each other's prompt.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace ostrel {

class TAnimateForm : public QWidget {
    Q_OBJECT
public:
    explicit TAnimateForm(QWidget* owner = nullptr);

    // Enables the question and its buttons.
    void ShowChoice();
    // Clears both answers and disables the question and its buttons.
    void HideChoice();
    bool GetContinue() const { return Continue; }
    bool GetStop() const { return Stop; }

    QLabel* InfoLbl;
    QPushButton* YesBtn;
    QPushButton* NoBtn;

    // Called whenever an answer is given (the waiting loop ends on it).
    std::function<void()> OnAnswer;
    // Called after ShowChoice, once the question can be answered (tests answer here).
    std::function<void(TAnimateForm&)> OnChoiceShown;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing it with its window button answers No.
    void closeEvent(QCloseEvent* event) override;

private:
    bool Continue = false;
    bool Stop = false;
};

} // namespace ostrel
