#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace ostrel {

class TAllData;

// The waiting dialog of the export: shown modally, it starts the export 100 ms after it appears, shows
// the rows written, and closes itself when the export ends, whether it succeeded or not. A failure is
// reported after it has closed; the export is all or nothing, so the file then holds the previous
// results unchanged.

class TExportDelayForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportDelayForm(QWidget* parent = nullptr);

    void SetAllData(TAllData* data) { AllData = data; }
    // The shown results no longer match the project data: the export asks first.
    void SetResultsOutOfDate(bool outOfDate) { OutOfDate = outOfDate; }

    // The whole export as the project window runs it: the out-of-date question, the modal dialog and
    // the failure report. mrOk after a complete export, mrCancel when the user declined, mrAbort after a
    // failure.
    int Execute();

    // The error of the last export, empty after success.
    QString GetError() const { return Error; }
    bool IsRunning() const { return Running; }

    QLabel* DescriptionLbl = nullptr;
    QLabel* InfoLbl = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer StartTimer;

public slots:
    // The user cannot close the dialog; it closes itself.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TntFormCreate();
    void StartTimerTimer();

    TAllData* AllData = nullptr;
    bool OutOfDate = false;
    bool Running = false;
    QString Error;
};

} // namespace ostrel
