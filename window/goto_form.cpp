/*
 * Asks for one distance, or for the run, step and delay of an animation, in a single dialog with
 * two layouts. The slider holds the value in the units shown; the edit mirrors it, and the getters
 * convert back to whole metres. Moving the slider rewrites the edit, and typing moves the slider
 * with its signals blocked, so that neither change comes back to its source. Callers set the unit
 * system first, then the range, then the distance, because each step uses the one before. In the
 * animate layout SelStart stays at the distance set while SelEnd follows the user.
 */
#include "window/goto_form.h"

#include "common/rounding.h"
#include "data/string_table.h"
#include "data/units.h"
#include "dialogs/help_topic.h"
#include "platform/ui/accessibility.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <cmath>

namespace ostrel {

// Cutting off loses less than one foot, about 0.3 m, so FeetToMetres brings back the same whole
// metres: 10 m gives 32.8, cut to 32 ft, which is 9.75 m and rounds to 10.
int MetresToFeet(int metres) {
    return TruncToInt(metres * kFeetPerMetre);
}

// Several foot values share one metre: 2, 3 and 4 ft all give 1 m, and 1 ft gives 0, a case that
// GetStep has to catch.
int FeetToMetres(int feet) {
    return RoundHalfAway(static_cast<float>(feet * kMetresPerFoot));
}

namespace {

// The distance slider; in the animate layout it marks the run from its start to the chosen end, so
// that the start stays in sight while the handle picks the end.
class TDistanceTrack : public QSlider {
public:
    explicit TDistanceTrack(const TGotoForm& form, QWidget* parent)
        : QSlider(Qt::Horizontal, parent), Form(form) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The slider paints itself first; the marks go on top and would be covered in the other
        // order.
        QSlider::paintEvent(event);
        if (!Form.GetAnimateMode()) return;
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // The centre of the handle travels the groove less one handle width. With a groove of 200
        // pixels from 0 and a handle of 20, the span is 180, and a value halfway through the range
        // lies at 0 + 10 + 90 = 100.
        const int span = groove.width() - handle.width();
        const auto at = [&](int value) {
            return groove.left() + handle.width() / 2 +
                   QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
        };
        const int start = at(Form.SelStart);
        const int end = at(Form.SelEnd);
        QPainter painter(this);
        const QColor mark = palette().color(QPalette::Highlight);
        // The band stays at least 3 pixels high, however thin the style draws its groove.
        const int band = std::max(3, groove.height() / 2);
        const int top = groove.center().y() - band / 2;
        // The end may lie before the start, hence the minimum and maximum. A QRect made from two
        // points includes both corners, hence the - 1: a band of 3 starting at 10 ends at 12.
        painter.fillRect(
            QRect(QPoint(std::min(start, end), top), QPoint(std::max(start, end), top + band - 1)), mark);
        // The start as a bar standing out of the groove, also where the run has no length yet.
        painter.fillRect(QRect(start - 1, groove.top() - 3, 3, groove.height() + 6), mark.darker(150));
    }

private:
    const TGotoForm& Form;
};

// Every opening of the dialog puts the focus in the field with its text selected, whatever had the
// focus the last time; the window's activation comes after the show and would leave the text
// unselected, so the selection is made when the field takes the focus.
class TFirstField : public QObject {
public:
    TFirstField(QDialog& dialog, QLineEdit& field) : QObject(&dialog), Dialog(dialog), Field(field) {
        dialog.installEventFilter(this);
        field.installEventFilter(this);
    }

protected:
    // Show arms Opening and asks for the focus; the next FocusIn uses it up, so later clicks into
    // the field keep their caret. The filter runs before the field handles the event, so the
    // selection waits for the event loop. False is returned to let both events go on to their
    // widgets.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &Dialog && event->type() == QEvent::Show) {
            Opening = true;
            Field.setFocus(Qt::OtherFocusReason);
            Field.selectAll();
        } else if (watched == &Field && event->type() == QEvent::FocusIn && Opening) {
            Opening = false;
            QTimer::singleShot(0, &Field, [field = &Field] { field->selectAll(); });
        }
        return false;
    }

private:
    QDialog& Dialog;
    QLineEdit& Field;
    bool Opening = false;
};

} // namespace

void FocusFirstFieldOnOpening(QDialog& dialog, QLineEdit& field) {
    // No pointer is kept: the dialog is the filter's parent and deletes it. The field must live as
    // long as the dialog.
    new TFirstField(dialog, field);
}

TGotoForm::TGotoForm(QWidget* parent) : QDialog(parent) {
    // Fixed in size, without a maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    DistanceTrack = new TDistanceTrack(*this, this);
    DistanceTrack->setRange(-50, 2000);
    DistanceTrack->setPageStep(50);
    DistanceTrack->setTickInterval(50);
    DistanceTrack->setTickPosition(QSlider::TicksBelow);
    // No signal is connected yet, so this reaches neither the edit nor the selection;
    // SetDistanceRange and SetDistance fill those.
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
    // Enter is OK wherever the focus is: no button takes over as default when it gets the focus.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout(this);
    // The dialog keeps to the size its layout asks for, so it shrinks and grows as SetAnimateMode
    // hides and shows the animation's fields.
    grid->setSizeConstraint(QLayout::SetFixedSize);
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
    // textEdited comes from typing but not from setText, so the text written by
    // DistanceTrackChange does not call this handler.
    connect(DistanceEdit, &QLineEdit::textEdited, this, [this](const QString& t) { DistanceEditChange(t); });
    // accept is virtual, so this connection runs the override below with its check of the fields.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstFieldOnOpening(*this, *DistanceEdit);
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

// Only the labels change here; the slider's range, value and step keep their numbers. After a
// change of units, SetDistanceRange and SetDistance must be called again.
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

// In feet, -50 to 2000 m becomes -164 to 6561. The slider moves its value into the new range by
// itself; with the signals blocked, the edit and the selection are then filled from the value it
// ended with. The step goes back to its default, 3 ft or 1 m, which GetStep both reads as 1 m.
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
        // The slider limits the value to its range: with a highest value of 500, a distance of 700
        // becomes 500, and the lines below read that back.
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
    // A step of 1 ft rounds to 0 m, which would look like an invalid step and would not advance an
    // animation, so it is raised to 1.
    return metres < 1 ? 1 : metres;
}

double TGotoForm::GetDelay() const {
    bool ok = false;
    // The delay is read by the user's locale, so a decimal comma works where the locale has one.
    // Text such as "inf" or "nan" can pass as a number and is turned away by isfinite.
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
    // With an invalid step or delay the dialog simply stays open; Cancel goes through reject and
    // is not held back.
    if (CanClose()) QDialog::accept();
}

void TGotoForm::DistanceTrackChange(int position) {
    DistanceEdit->setText(QString::number(position));
    // Only the end follows the handle; the start stays where SetDistance or SetDistanceRange put
    // it.
    if (AnimateMode) SelEnd = position;
    DistanceTrack->update();
}

void TGotoForm::DistanceEditChange(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    {
        // With signals on, DistanceTrackChange would overwrite the text during typing. So the "-"
        // that begins "-20" stays in the edit while the slider waits at its minimum, and a number
        // beyond the range stays as typed while the slider stops at its limit. GetDistance reads
        // the slider.
        const QSignalBlocker block(DistanceTrack);
        DistanceTrack->setValue(ok ? value : DistanceTrack->minimum());
    }
    // The blocked signal did not reach DistanceTrackChange, so the end of the run is set here,
    // from the limited value.
    if (AnimateMode) SelEnd = DistanceTrack->value();
    DistanceTrack->update();
}

} // namespace ostrel
