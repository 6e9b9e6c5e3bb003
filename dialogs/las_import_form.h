#pragma once

// The LAS import dialog: a LAS file (typed or chosen), its sonic curve and the unit of its values, the
// merging settings and the depth range, with a preview of the curve and the intervals. OK asks for
// confirmation before it closes; the window then stores Intervals() in place of the project's lithology.

#include "data/las_intervals.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ostrel {

class TSVUCSConversion;

class TLasPreview;

class TLasImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TLasImportForm(QWidget* parent = nullptr);

    // Before showing: the working seam of the project, its conversion formula (may be null) and the
    // number of lithology rows it has now (for the confirmation).
    void Bind(float seamDepth, float seamThickness, const TSVUCSConversion* conversion, int presentRows);
    // Reads a file; a fault is shown in the dialog (naming the line) and leaves no intervals.
    void LoadFile(const QString& fileName);

    const std::vector<TLasInterval>& Intervals() const { return Result; }
    QString Error() const { return ErrorText; }
    // Why no analysis could use the intervals (OK then warns before replacing); empty when one can.
    QString Refusal() const { return RefusalText; }

    QLineEdit* FileEdt = nullptr;
    QPushButton* BrowseBtn = nullptr;
    // The slowness and velocity curves of the log with their units; the compressional one is chosen.
    QComboBox* CurveCombo = nullptr;
    // The file's unit of the curve, or one of LasSonicUnit's, in that order.
    QComboBox* UnitCombo = nullptr;
    QDoubleSpinBox* ToleranceEdt = nullptr;
    QComboBox* ToleranceUnitCombo = nullptr; // per cent of the velocity, or m/s
    QDoubleSpinBox* MinThicknessEdt = nullptr;
    QDoubleSpinBox* FromEdt = nullptr;
    QDoubleSpinBox* ToEdt = nullptr;
    QLabel* SummaryLbl = nullptr;
    QTableWidget* IntervalGrid = nullptr;
    TLasPreview* Preview = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BrowseClick();
    void CurveChange();
    void ToleranceUnitChange();
    void Recompute();
    // choice: the message asks for a choice in the dialog rather than naming a fault of the file.
    void ShowError(const QString& message, bool choice = false);

    std::optional<TLasLog> Log;
    QString LoadedFile;
    std::vector<int> SonicCurves;
    std::vector<TLasInterval> Result;
    QString ErrorText;
    QString RefusalText;
    float SeamDepth = 0;
    float SeamThickness = 0;
    const TSVUCSConversion* Conversion = nullptr;
    int PresentRows = 0;
    bool Loading = false;
};

} // namespace ostrel
