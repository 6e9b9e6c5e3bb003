#include "window/goto_form.h"

#include "common/rounding.h"
#include "data/string_table.h"
#include "data/units.h"
#include "dialogs/help_topic.h"
#include "platform/ui/accessibility.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace ostrel {

int MetresToFeet(int metres) {
    return TruncToInt(metres * kFeetPerMetre);
}

int FeetToMetres(int feet) {
    return RoundHalfAway(static_cast<float>(feet * kMetresPerFoot));
}

TGotoForm::TGotoForm(QWidget* parent) : QDialog(parent) {
    DistanceTrack = new QSlider(Qt::Horizontal, this);
    DistanceTrack->setRange(-50, 2000);
    DistanceTrack->setPageStep(50);
    DistanceTrack->setTickInterval(50);
    DistanceTrack->setTickPosition(QSlider::TicksBelow);
    DistanceTrack->setValue(5);
    DistanceEdit = new QLineEdit(this);
    DistanceLabel = new QLabel(GetStringTableText(1601), this);
    Units1Label = new QLabel(this);
    StepEdit = new QLineEdit(this);
    StepLabel = new QLabel(GetStringTableText(1602), this);
    Units2Label = new QLabel(this);
    DelayEdit = new QLineEdit(QStringLiteral("0"), this);
    DelayLabel = new QLabel(GetStringTableText(1604), this);
    SecondsLabel = new QLabel(GetStringTableText(952), this);
    PauseCheck = new QCheckBox(GetStringTableText(1603), this);
    OKBtn = new QPushButton(GetStringTableText(901), this);
    CancelBtn = new QPushButton(GetStringTableText(902), this);
    // Screen readers name the edits by their labels; the track bar reads as the distance too.
    DistanceLabel->setBuddy(DistanceEdit);
    StepLabel->setBuddy(StepEdit);
    DelayLabel->setBuddy(DelayEdit);
    ui::SetAccessibleName(DistanceTrack, GetStringTableText(1601));
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(DistanceTrack, 0, 0, 1, 6);
    grid->addWidget(DistanceLabel, 1, 0);
    grid->addWidget(DistanceEdit, 1, 1);
    grid->addWidget(Units1Label, 1, 2);
    grid->addWidget(StepLabel, 2, 0);
    grid->addWidget(StepEdit, 2, 1);
    grid->addWidget(Units2Label, 2, 2);
    grid->addWidget(DelayLabel, 2, 3);
    grid->addWidget(DelayEdit, 2, 4);
    grid->addWidget(SecondsLabel, 2, 5);
    grid->addWidget(PauseCheck, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 6);

    connect(DistanceTrack, &QSlider::valueChanged, this, [this](int p) { DistanceTrackChange(p); });
    connect(DistanceEdit, &QLineEdit::textEdited, this, [this](const QString& t) { DistanceEditChange(t); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetUnitSystem(1);
    SetAnimateMode(false);
}

void TGotoForm::SetAnimateMode(bool animate) {
    AnimateMode = animate;
    setWindowTitle(GetStringTableText(animate ? 2500 : 1600));
    SetHelpTopic(this, animate ? QStringLiteral("stepping") : QStringLiteral("computing"));
    for (QWidget* w : std::initializer_list<QWidget*>{StepEdit, StepLabel, Units2Label, DelayEdit, DelayLabel,
                                                      SecondsLabel, PauseCheck})
        w->setVisible(animate);
    adjustSize();
}

void TGotoForm::SetUnitSystem(int units) {
    UnitSystem = units;
    const QString unit = GetStringTableText(IsImperial(units) ? 951 : 950);
    Units1Label->setText(unit);
    Units2Label->setText(unit);
}

int TGotoForm::ToMetres(int sliderValue) const {
    return IsImperial(UnitSystem) ? FeetToMetres(sliderValue) : sliderValue;
}

int TGotoForm::ToSlider(int metres) const {
    return IsImperial(UnitSystem) ? MetresToFeet(metres) : metres;
}

void TGotoForm::SetDistanceRange(int minimum, int maximum) {
    {
        const QSignalBlocker block(DistanceTrack);
        DistanceTrack->setRange(ToSlider(minimum), ToSlider(maximum));
    }
    DistanceEdit->setText(QString::number(DistanceTrack->value()));
    StepEdit->setText(IsImperial(UnitSystem) ? QStringLiteral("3") : QStringLiteral("1"));
    SelStart = SelEnd = DistanceTrack->value();
}

void TGotoForm::SetDistance(int metres) {
    {
        const QSignalBlocker block(DistanceTrack);
        DistanceTrack->setValue(ToSlider(metres));
    }
    // The edit and the selection follow the slider, so that an animation starts at the distance.
    DistanceEdit->setText(QString::number(DistanceTrack->value()));
    SelStart = SelEnd = DistanceTrack->value();
}

int TGotoForm::GetDistance() const {
    return ToMetres(DistanceTrack->value());
}
int TGotoForm::GetStartDistance() const {
    return ToMetres(SelStart);
}
int TGotoForm::GetEndDistance() const {
    return ToMetres(SelEnd);
}

int TGotoForm::GetStep() const {
    bool ok = false;
    const int step = StepEdit->text().trimmed().toInt(&ok);
    if (!ok || step <= 0) return 0;
    if (!IsImperial(UnitSystem)) return step;
    const int metres = FeetToMetres(step);
    return metres < 1 ? 1 : metres;
}

double TGotoForm::GetDelay() const {
    bool ok = false;
    const double delay = QLocale().toDouble(DelayEdit->text().trimmed(), &ok);
    if (!ok || !std::isfinite(delay) || delay < 0) return -1;
    return delay;
}

bool TGotoForm::GetPause() const {
    return PauseCheck->isChecked();
}

bool TGotoForm::CanClose() const {
    return !AnimateMode || (GetStep() > 0 && GetDelay() >= 0);
}

void TGotoForm::accept() {
    if (CanClose()) QDialog::accept();
}

void TGotoForm::DistanceTrackChange(int position) {
    DistanceEdit->setText(QString::number(position));
    if (AnimateMode) SelEnd = position;
}

void TGotoForm::DistanceEditChange(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    {
        const QSignalBlocker block(DistanceTrack);
        DistanceTrack->setValue(ok ? value : DistanceTrack->minimum());
    }
    if (AnimateMode) SelEnd = DistanceTrack->value();
}

} // namespace ostrel
