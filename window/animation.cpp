// The animation: a run of sections from the start distance to the end in steps, with a delay after
// each, an optional prompt between steps and the progress in the status bar. Its waits block on
// events, so that every window stays responsive, and end as soon as Busy is cleared (Escape).

#include "window/child_form.h"

#include "data/string_table.h"
#include "platform/ui/paint_box.h"
#include "window/animate_form.h"
#include "window/child_form_host.h"
#include "window/goto_form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cmath>
#include <cstdint>

namespace ostrel {

namespace {

// Longer delays are taken as this: a timer's interval is an int of milliseconds.
constexpr double kLongestDelaySeconds = 3600.0;

// The timer interval of a delay in seconds; 0 for no wait (below a millisecond nothing would fire
// sooner than the next step anyway).
int DelayInterval(double seconds) {
    if (!(seconds > 0)) return 0;
    const double clamped = std::min(seconds, kLongestDelaySeconds);
    return static_cast<int>(clamped * 1000.0);
}

// Points Waiting at a local loop for its lifetime.
class TWait {
public:
    TWait(QEventLoop*& slot, QEventLoop& loop) : Slot(slot) { Slot = &loop; }
    ~TWait() { Slot = nullptr; }
    TWait(const TWait&) = delete;
    TWait& operator=(const TWait&) = delete;

private:
    QEventLoop*& Slot;
};

} // namespace

void TChildForm::AnimateTimerTimer() {
    AnimateTimer->stop();
    TimerTicked = true;
    if (Waiting) Waiting->quit();
}

void TChildForm::WaitForTimer() {
    TimerTicked = false;
    AnimateTimer->start();
    QEventLoop loop;
    TWait wait(Waiting, loop);
    if (!TimerTicked && Busy) loop.exec();
    AnimateTimer->stop();
}

bool TChildForm::WaitForAnswer() {
    // true: go on; false: the user answered No or pressed Escape.
    QEventLoop loop;
    TWait wait(Waiting, loop);
    AnimateForm->OnAnswer = [this] {
        if (Waiting) Waiting->quit();
    };
    if (!AnimateForm->isVisible()) AnimateForm->show();
    AnimateForm->ShowChoice();
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    while (Busy && !AnimateForm->GetContinue() && !AnimateForm->GetStop())
        loop.exec();
    QGuiApplication::restoreOverrideCursor();
    const bool goOn = Busy && AnimateForm->GetContinue();
    AnimateForm->HideChoice();
    return goOn;
}

void TChildForm::RunAnimation(TModel& model) {
    TGotoForm& form = Host.GotoForm();
    const std::int64_t start = form.GetStartDistance();
    const std::int64_t end = form.GetEndDistance();
    const std::int64_t step = form.GetStep();
    const bool pause = form.GetPause();
    const int interval = DelayInterval(form.GetDelay());
    struct THidePrompt {
        TChildForm& Form;
        ~THidePrompt() {
            Form.AnimateForm->hide();
            Form.SetStatus(0, QString());
        }
    } hidePrompt{*this};

    if (!ComputeSection(model, static_cast<int>(start), true)) return;
    if (interval > 0) {
        AnimateTimer->setInterval(interval);
        WaitForTimer();
    }
    const std::int64_t span = end - start;
    for (std::int64_t d = start + step; d <= end && Busy && step > 0; d += step) {
        SetStatus(0, GetStringTableText(5303) + QString::number((d - start) * 100 / span));
        if (!ComputeSection(model, static_cast<int>(d), false)) break;
        VOutputArea->repaint();
        if (interval > 0) WaitForTimer();
        if (pause && d < end) {
            if (!WaitForAnswer()) break;
        } else {
            QCoreApplication::processEvents();
        }
    }
}

} // namespace ostrel
