/*
 * Lets the user choose a zoom percentage, by slider or by typing, or fit instead. The slider holds
 * the value: typed text is carried over to it at each edit, and GetZoom reads only the slider.
 * Prepare brings the edit back in line with the slider before the dialog is shown again.
 */
#include "window/zoom_form.h"

#include "data/string_table.h"
#include "dialogs/help_topic.h"
#include "platform/ui/accessibility.h"
#include "window/goto_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace ostrel {

TZoomForm::TZoomForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(GetStringTableText(2400));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    SetHelpTopic(this, QStringLiteral("zooming"));
    ZoomTrack = new QSlider(Qt::Horizontal, this);
    // The range also limits typed factors, as the slider clamps what it is given: 200 becomes 150
    // and 20 becomes 50.
    ZoomTrack->setRange(50, 150);
    ZoomTrack->setPageStep(5);
    ZoomTrack->setTickInterval(5);
    ZoomTrack->setTickPosition(QSlider::TicksBelow);
    ZoomTrack->setValue(100);
    ZoomEdt = new QLineEdit(this);
    ZoomLbl = new QLabel(GetStringTableText(2401), this);
    FitChk = new QCheckBox(GetStringTableText(2402), this);
    OKBtn = new QPushButton(GetStringTableText(901), this);
    CancelBtn = new QPushButton(GetStringTableText(902), this);
    ZoomLbl->setBuddy(ZoomEdt);
    ui::SetAccessibleName(ZoomTrack, GetStringTableText(2401));
    // Enter is OK wherever the focus is.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    OKBtn->setDefault(true);

    // A layout sizes the controls to their translated texts, and the dialog to them.
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(ZoomTrack, 0, 0, 1, 3);
    grid->addWidget(ZoomLbl, 1, 0);
    grid->addWidget(ZoomEdt, 1, 1);
    grid->addWidget(FitChk, 1, 2, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // Setting the text in code does not emit textEdited, so this does not call back into the
    // slider.
    connect(ZoomTrack, &QSlider::valueChanged, this, [this](int p) { ZoomEdt->setText(QString::number(p)); });
    connect(ZoomEdt, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const int value = t.trimmed().toInt(&ok);
        // Without the blocker the slider would rewrite the text during typing: the "1" of "120"
        // clamps to 50, and the edit would at once show 50.
        const QSignalBlocker block(ZoomTrack);
        // Empty or non-numeric text counts as the minimum, 50.
        ZoomTrack->setValue(ok ? value : ZoomTrack->minimum());
    });
    // Fit only disables the two inputs; the slider keeps its factor, so GetZoom still returns it
    // and GetFit tells whether it applies.
    connect(FitChk, &QCheckBox::toggled, this, [this](bool fit) {
        ZoomTrack->setEnabled(!fit);
        ZoomEdt->setEnabled(!fit);
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstFieldOnOpening(*this, *ZoomEdt);
    Prepare();
}

void TZoomForm::Prepare() {
    ZoomEdt->setText(QString::number(ZoomTrack->value()));
    // Unticking emits toggled, which enables the slider and the edit again if the last use left
    // fit on.
    FitChk->setChecked(false);
}

int TZoomForm::GetZoom() const {
    return ZoomTrack->value();
}
bool TZoomForm::GetFit() const {
    return FitChk->isChecked();
}

} // namespace ostrel
