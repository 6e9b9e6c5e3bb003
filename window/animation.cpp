// The animation: a run of sections from the start distance to the end (either way) in steps, with a
// delay after each, an optional prompt between steps and the progress in the status bar. It is a state
// of the window driven by its timer, never a loop of its own: the rest of the program, other windows'
// dialogs and animations included, runs on between the steps, and Escape, No or closing the prompt end
// the run from wherever they come.

#include "window/child_form.h"

#include "common/number_format.h"
#include "data/string_table.h"
#include "model/model.h"
#include "platform/db/errors.h"
#include "platform/ui/paint_box.h"
#include "window/animate_form.h"
#include "window/child_form_host.h"
#include "window/goto_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

// What is left of a step's delay once the step itself took elapsed milliseconds.
int RemainingDelay(int interval, qint64 elapsed) {
    return static_cast<int>(std::max<qint64>(0, interval - elapsed));
}

} // namespace

// Escape for the running animation of its window, whichever widget has the focus: the menus used by
// keyboard, the prompt or a toolbar leave it somewhere else than the page. Open menus and dialogs
// keep their own Escape.
class TAnimationEscape : public QObject {
public:
    explicit TAnimationEscape(TChildForm& form) : Form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inPrompt = widget && widget->window() == Form.AnimationPrompt();
        if (!inPrompt && !Form.IsActiveWindow()) return false;
        Form.StopAnimation();
        return true;
    }

private:
    TChildForm& Form;
};

// What a run copied from the dialog when it started, and where it is.
struct TChildForm::TAnimationRun {
    std::unique_ptr<TModel> Model;
    std::int64_t Start = 0;
    std::int64_t End = 0;
    std::int64_t Step = 1; // negative when the end lies before the start
    std::int64_t Position = 0;
    bool Pause = false;
    int Interval = 0;
    int Percent = 0;
    bool AskNext = false;   // the prompt comes when the delay after this section is over
    bool Computing = false; // a section is being computed: a stop waits for its end
    bool Stopped = false;
    std::unique_ptr<TAnimationEscape> Escape;
};

void TChildForm::TAnimationRunDelete::operator()(TAnimationRun* run) const {
    delete run;
}

bool TChildForm::IsAnimating() const {
    return Animation != nullptr;
}

bool TChildForm::IsActiveWindow() const {
    return Host.IsActive(*this);
}

void TChildForm::StartAnimation(std::unique_ptr<TModel> model) {
    const TGotoForm& form = Host.GotoForm();
    auto run = std::make_unique<TAnimationRun>();
    run->Model = std::move(model);
    run->Start = form.GetStartDistance();
    run->End = form.GetEndDistance();
    const std::int64_t step = std::max(1, form.GetStep());
    run->Step = run->End < run->Start ? -step : step;
    run->Position = run->Start;
    run->Pause = form.GetPause();
    run->Interval = DelayInterval(form.GetDelay());
    run->Escape = std::make_unique<TAnimationEscape>(*this);
    Animation.reset(run.release());
    SetBusy(true);
    SetAnimationCursor(true);
    QElapsedTimer began;
    began.start();
    if (!ComputeStep(static_cast<int>(Animation->Start), true)) {
        FinishAnimation();
        return;
    }
    AnimateTimer->start(RemainingDelay(Animation->Interval, began.elapsed()));
}

bool TChildForm::ComputeStep(int distance, bool first) {
    Animation->Computing = true;
    bool computed = false;
    try {
        computed = ComputeSection(*Animation->Model, distance, first);
    } catch (const EDatabaseError& e) {
        ShowModelError(e.Message);
    }
    Animation->Computing = false;
    return computed && !Animation->Stopped;
}

void TChildForm::AnimateTimerTimer() {
    if (!Animation) return;
    TAnimationRun& run = *Animation;
    if (run.AskNext) {
        run.AskNext = false;
        AskToContinue();
        return;
    }
    const std::int64_t next = run.Position + run.Step;
    if (run.Step > 0 ? next > run.End : next < run.End) {
        FinishAnimation();
        return;
    }
    // The delay counts from the start of the step, so that a slow step is not followed by the whole
    // delay as well, nor a timer's slack added to every step.
    QElapsedTimer began;
    began.start();
    run.Percent = static_cast<int>(std::llabs((next - run.Start) * 100 / (run.End - run.Start)));
    ShowAnimationProgress();
    if (!ComputeStep(static_cast<int>(next), false)) {
        FinishAnimation();
        return;
    }
    VOutputArea->viewport()->repaint(); // shown before the next step is computed
    run.Position = next;
    // Asked only where another step follows.
    const std::int64_t after = next + run.Step;
    run.AskNext = run.Pause && (run.Step > 0 ? after <= run.End : after >= run.End);
    AnimateTimer->start(RemainingDelay(run.Interval, began.elapsed()));
}

void TChildForm::AskToContinue() {
    SetAnimationCursor(false);
    AnimateForm->OnAnswer = [this] {
        if (!Animation) return;
        const bool goOn = AnimateForm->GetContinue();
        AnimateForm->HideChoice();
        if (!goOn) {
            FinishAnimation();
            return;
        }
        SetAnimationCursor(true);
        AnimateTimer->start(0);
    };
    if (!AnimateForm->isVisible()) AnimateForm->show();
    AnimateForm->ShowChoice(); // last: the answer may come at once
}

void TChildForm::StopAnimation() {
    if (!Animation) return;
    if (Animation->Computing) {
        Animation->Stopped = true; // the step in progress ends the run when it is done
        return;
    }
    FinishAnimation();
}

void TChildForm::FinishAnimation() {
    if (!Animation) return;
    AnimateTimer->stop();
    const auto run = std::move(Animation);
    AnimateForm->OnAnswer = {};
    AnimateForm->hide();
    AnimateForm->HideChoice();
    SetAnimationCursor(false);
    SetStatus(0, QString());
    if (IsActiveWindow()) Host.SetProgress(-1);
    SetBusy(false);
}

void TChildForm::ShowAnimationProgress() {
    if (!IsActiveWindow()) return;
    if (!Animation) {
        Host.SetProgress(-1);
        return;
    }
    SetStatus(0, QString::fromStdString(FormatMessage(GetStringTableText(6130).toStdString(),
                                                      {std::int64_t{Animation->Percent}})));
    Host.SetProgress(Animation->Percent);
}

void TChildForm::SetAnimationCursor(bool busy) {
    // This window's own cursor: the other windows stay usable meanwhile.
    for (ui::TPaintBox* area : {VOutputArea, HOutputArea}) {
        if (busy)
            area->viewport()->setCursor(Qt::BusyCursor);
        else
            area->SetCursorId(area->CursorId());
    }
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

} // namespace ostrel
