#pragma once

// The LAS import dialog: a LAS 2.0 file, its sonic curve, the merging settings and the depth range,
// with a preview of the curve and the intervals. OK asks for confirmation before it closes; the window
// then stores Intervals() in place of the project's lithology.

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

    QLineEdit* FileEdt = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QComboBox* CurveCombo = nullptr;
    QDoubleSpinBox* ToleranceEdt = nullptr;
    QDoubleSpinBox* MinThicknessEdt = nullptr;
    QDoubleSpinBox* FromEdt = nullptr;
    QDoubleSpinBox* ToEdt = nullptr;
    QLabel* SummaryLbl = nullptr;
    QTableWidget* IntervalGrid = nullptr;
    TLasPreview* Preview = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    void accept() override;

private:
    void BrowseClick();
    void Recompute();
    void ShowError(const QString& message);

    std::optional<TLasLog> Log;
    std::vector<int> SonicCurves;
    std::vector<TLasInterval> Result;
    QString ErrorText;
    float SeamDepth = 0;
    float SeamThickness = 0;
    const TSVUCSConversion* Conversion = nullptr;
    int PresentRows = 0;
    bool Loading = false;
};

} // namespace ostrel
