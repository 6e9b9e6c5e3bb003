#pragma once

// The drawing's zoom factor in percent, or fit to the visible area.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace ostrel {

class TZoomForm : public QDialog {
    Q_OBJECT
public:
    explicit TZoomForm(QWidget* parent = nullptr);

    // Before showing: the edit shows the slider's factor and fit is off.
    void Prepare();
    int GetZoom() const;
    bool GetFit() const;

    QSlider* ZoomTrack;
    QLineEdit* ZoomEdt;
    QLabel* ZoomLbl;
    QCheckBox* FitChk;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

} // namespace ostrel
