/*
 * Asks whether to go on, in a small window that stays on top. The reply is left in the flags
 * Continue and Stop, and OnAnswer tells the owner to read them; ShowChoice and HideChoice enable
 * and disable the question.
 */
#include "window/animate_form.h"

#include "data/string_table.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

TAnimateForm::TAnimateForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(GetStringTableText(2500));
    InfoLbl = new QLabel(GetStringTableText(213), this);
    YesBtn = new QPushButton(GetStringTableText(905), this);
    NoBtn = new QPushButton(GetStringTableText(906), this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(InfoLbl);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    column->addLayout(buttons);
    connect(YesBtn, &QPushButton::clicked, this, [this] {
        Continue = true;
        if (OnAnswer) OnAnswer();
    });
    connect(NoBtn, &QPushButton::clicked, this, [this] {
        Stop = true;
        if (OnAnswer) OnAnswer();
    });
    HideChoice();
}

void TAnimateForm::showEvent(QShowEvent* event) {
    // Clears the reply from an earlier showing, so it is not taken for a new one.
    Continue = Stop = false;
    QWidget::showEvent(event);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        move(owner.center() - rect().center());
    }
}

void TAnimateForm::closeEvent(QCloseEvent* event) {
    Stop = true;
    // Without a listener the event stays accepted and the window simply closes.
    if (!OnAnswer) return;
    // The run's end hides it.
    event->ignore();
    OnAnswer();
}

void TAnimateForm::ShowChoice() {
    for (QWidget* w : std::initializer_list<QWidget*>{InfoLbl, YesBtn, NoBtn})
        w->setEnabled(true);
    // Paints at once, without waiting for the event loop.
    repaint();
    if (OnChoiceShown) OnChoiceShown(*this);
}

void TAnimateForm::HideChoice() {
    // The reply is lost here, so it must be read before this call.
    Continue = Stop = false;
    for (QWidget* w : std::initializer_list<QWidget*>{InfoLbl, YesBtn, NoBtn})
        w->setEnabled(false);
    repaint();
}

} // namespace ostrel
