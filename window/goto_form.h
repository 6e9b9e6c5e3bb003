#pragma once

// The distance of a section (goto layout) or the range, step, delay and pause of an animation
// (animate layout). Distances are whole metres; the slider and edits show feet in imperial units.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace ostrel {

// Metres to feet truncates; feet to metres rounds, halves away from zero.
int MetresToFeet(int metres);
int FeetToMetres(int feet);

// Every time the dialog opens, the focus is in the field with its text selected, so that typing
// replaces it and Enter applies it.
void FocusFirstFieldOnOpening(QDialog& dialog, QLineEdit& field);

class TGotoForm : public QDialog {
    Q_OBJECT
public:
    explicit TGotoForm(QWidget* parent = nullptr);

    void SetAnimateMode(bool animate);
    bool GetAnimateMode() const { return AnimateMode; }
    void SetUnitSystem(int units);
    // Set the range first: the proposed distance is limited to the range in force.
    void SetDistanceRange(int minimum, int maximum);
    void SetDistance(int metres);
    int GetDistance() const;
    int GetStartDistance() const;
    int GetEndDistance() const;
    int GetStep() const;     // 0 when the step is not a whole number greater than 0
    double GetDelay() const; // -1 when the delay is not a number of at least 0
    bool GetPause() const;

    // OK closes only with valid fields; the animation's fields count only in the animate layout,
    // where they are shown.
    bool CanClose() const;
    void accept() override;

    QSlider* DistanceTrack;
    QLineEdit* DistanceEdit;
    QLabel* DistanceLabel;
    QLabel* Units1Label;
    QLineEdit* StepEdit;
    QLabel* StepLabel;
    QLabel* Units2Label;
    QLineEdit* DelayEdit;
    QLabel* DelayLabel;
    QLabel* SecondsLabel;
    QCheckBox* PauseCheck;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The slider's selection: from the start distance to the chosen end (slider units).
    int SelStart = 0;
    int SelEnd = 0;

private:
    int ToMetres(int sliderValue) const;
    int ToSlider(int metres) const;
    void DistanceTrackChange(int position);
    void DistanceEditChange(const QString& text);

    bool AnimateMode = false;
    int UnitSystem = 1;
};

} // namespace ostrel
