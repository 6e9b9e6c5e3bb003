#include "dialogs/export_delay_form.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "data/string_table.h"
#include "dialogs/help_topic.h"
#include "platform/ui/dialog_runner.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>

namespace ostrel {

TExportDelayForm::TExportDelayForm(QWidget* parent) : QDialog(parent) {
    TntFormCreate();
    SetHelpTopic(this, QStringLiteral("exporting"));
}

void TExportDelayForm::TntFormCreate() {
    // No close box and no system menu: only the end of the export closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetStringTableText(5400));
    DescriptionLbl = new QLabel(GetStringTableText(5401), this);
    DescriptionLbl->setWordWrap(true);
    InfoLbl = new QLabel(GetStringTableText(5402), this);
    InfoLbl->setWordWrap(true);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DescriptionLbl);
    layout->addWidget(InfoLbl);
    layout->addWidget(ProgressBar);
    // The labels wrap: the window is as wide as its layout asks and as high as the wrapped texts need,
    // whatever the font.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    adjustSize();
    resize(std::max(width(), 281), height());
    StartTimer.setInterval(100);
    StartTimer.setSingleShot(true);
    connect(&StartTimer, &QTimer::timeout, this, [this] { StartTimerTimer(); });
}

int TExportDelayForm::Execute() {
    Error.clear();
    if (OutOfDate) {
        const int answer = ui::ShowMessageBox(
            parentWidget(), GetStringTableText(207) + QStringLiteral("\n\n") + GetStringTableText(5403),
            GetStringTableText(5400), ui::TMessageButtons::YesNo, ui::TMessageIcon::Warning);
        if (answer != ui::mrYes) return ui::mrCancel;
    }
    ui::RunModalDialog(*this);
    if (Running) return ui::mrAbort; // cannot happen: the dialog closes only after the export
    if (!Error.isEmpty()) {
        const std::string text = FormatMessage(GetStringTableText(5404).toStdString(), {Error.toStdString()});
        ui::ShowMessageBox(parentWidget(), QString::fromStdString(text), GetStringTableText(5400),
                           ui::TMessageButtons::Ok, ui::TMessageIcon::Error);
        return ui::mrAbort;
    }
    return result() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
}

void TExportDelayForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ProgressBar->setValue(0);
    StartTimer.start();
}

void TExportDelayForm::hideEvent(QHideEvent* event) {
    StartTimer.stop();
    QDialog::hideEvent(event);
}

void TExportDelayForm::closeEvent(QCloseEvent* event) {
    if (Running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TExportDelayForm::StartTimerTimer() {
    StartTimer.stop();
    Error.clear();
    if (AllData) {
        const std::uint8_t option = AllData->CalculationSetData->ModelOption;
        const std::size_t rows = option == 1   ? AllData->CalculatedStressData->Items.size()
                                 : option >= 2 ? AllData->CalculatedFractureData->Items.size()
                                               : AllData->CalculatedStressData->Items.size() +
                                                     AllData->CalculatedFractureData->Items.size();
        ProgressBar->setRange(0, static_cast<int>(std::min<std::size_t>(rows, INT_MAX)));
        Running = true;
        try {
            // Between batches the dialog repaints; what the user types waits, so nothing else starts
            // (and nothing else writes while the export holds the file's write lock).
            AllData->SaveResults([this](std::size_t done) {
                ProgressBar->setValue(static_cast<int>(std::min<std::size_t>(done, ProgressBar->maximum())));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const std::exception& e) {
            Error = QString::fromUtf8(e.what());
        }
        Running = false;
    }
    // Closed whatever the outcome: a dialog without buttons must never stay on screen.
    done(Error.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace ostrel
