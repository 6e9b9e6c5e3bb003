#pragma once

// The choices of File, Export Volume: the analysis and the distances from, to and step, in whole
// metres. OK closes only with distances that the analysis offers and a step of at least 1 m.

#include "section/analysis.h"
#include "section/volume_file.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrel {

class TVolumeExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TVolumeExportForm(QWidget* parent = nullptr);

    // The analysis proposed, the distances each analysis offers and the proposed range.
    void SetChoices(TModelKind kind, std::function<TDistanceRange(TModelKind)> offered,
                    const TVolumeRange& range);
    TModelKind GetModel() const;
    // Step 0 when a field is no whole number.
    TVolumeRange GetRange() const;
    // The reason OK does not close, empty when it does.
    QString Refusal() const;
    void accept() override;

    QComboBox* ModelCombo;
    QLineEdit* FromEdit;
    QLineEdit* ToEdit;
    QLineEdit* StepEdit;
    QLabel* RangeLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void ShowOffered();

    std::function<TDistanceRange(TModelKind)> Offered;
};

} // namespace ostrel
