#pragma once

// The options dialog: colours, coal seam patterns and alignment, units, shown lithology values, the
// extra heading, the project's geology set and conversion formula, and the seam gas table's relaxation
// threshold and coal density, all in the project's OPTIONS row. The row is in edit state for the whole
// showing: OK stores it, Cancel discards every change.

#include "platform/ui/data_aware/bound_controls.h"
#include "platform/ui/data_aware/db_grid.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ostrel {

class TChildData;
class TColourCombo;
class TPatternCombo;
class TAlignmentCombo;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // Shows the dialog on the project's data module; unitsEnabled is false while the project holds
    // user annotations (their positions are in the units they were drawn in). True after OK.
    bool ShowForProject(TChildData& data, bool unitsEnabled);
    // The unusual values the user accepted already (the project window's list); null: this dialog's own.
    QStringList* AcceptedUnusual = nullptr;
    // Whether the last OK changed the conversion formula (the results then no longer match).
    bool FormulaChanged() const { return FormulaChangedFlag; }

    // The steps of a showing, for tests that drive a bound dialog.
    void Bind(TChildData& data, bool unitsEnabled);
    void FormShow();
    void FormClose(bool ok);
    void Unbind();

    struct TColourList {
        TColourCombo* Combo;
        const char* Field;
        int Fallback;
    };
    std::vector<TColourList> ColourLists; // the 23 colour lists, in the order of the pages

    QTabWidget* PageControl;
    QWidget* ModelTab;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    TColourCombo* NoRelaxColourCombo;
    TPatternCombo* CoalPatternCombo;
    TPatternCombo* MinedPatternCombo;
    TAlignmentCombo* CoalAlignmentCombo;
    ui::TDBCheckBox* HiDefColoursCheck;
    // Fills the relaxation, curve fit and stress lists with the ordered scales of a new project.
    QPushButton* OrderedScalesBtn;
    ui::TDBRadioGroup* UnitsRadio;
    ui::TDBCheckBox* ShowSVCheck;
    ui::TDBCheckBox* ShowUCSCheck;
    ui::TDBCheckBox* ShowExtraHdgCheck;
    QLabel* ShowExtraHdgLbl;
    QLabel* GeologySetLbl;
    // Shown when the project's set (formula) no longer exists: a click on a row chooses one.
    QLabel* GeologySetMissingLbl;
    ui::TDBGrid* GeologySetGrid;
    QLabel* ConversionLbl;
    QLabel* FormulaMissingLbl;
    ui::TDBGrid* ConversionFormulaGrid;
    QGroupBox* SeamGasGroup;
    QLabel* RelaxationThresholdLbl;
    ui::TDBEdit* RelaxationThresholdEdt;
    QLabel* CoalDensityLbl;
    ui::TDBEdit* CoalDensityEdt;

    // Reads the lists of sets and formulae again and stands them on the project's choices (on
    // showing and whenever the dialog is activated, since another program may have changed them).
    void RereadChoices();
    void UseOrderedScales();

protected:
    void accept() override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* CreateMapColoursPage();
    QWidget* CreateOtherColoursPage();
    QWidget* CreateViewPage();
    QWidget* CreateModelPage();
    void FormCreate();
    TColourCombo* AddColour(QWidget* parent, QGridLayout* layout, int row, int labelText, const char* field,
                            int fallback);
    // A read-only grid of names whose current row chooses the ID stored in OPTIONS.
    ui::TDBGrid* CreateChoiceGrid(QWidget* parent, const char* nameField, const char* idField);
    // Writes the ID of the grid's current row into the OPTIONS field (a click or a key).
    void GridChoice(ui::TDBGrid* grid, const char* idField);
    // Shows the notes of choices that no longer exist.
    void UpdateMissingNotes();
    // Stores what the number edits hold; false (the refused edit focused) when a field refused it.
    bool UpdateEdits();
    // Lists an unusual coal density for the user to accept; false: Cancel, back to correct it.
    bool ConfirmUsualValues();

    TChildData* Data = nullptr;
    QStringList OwnAccepted;
    int FormulaAtShow = 0;
    bool Rereading = false; // the lists move while they are read again; that chooses nothing
    bool FormulaChangedFlag = false;
    std::vector<std::pair<QLabel*, int>> Labels;
    std::vector<std::pair<QGroupBox*, int>> Groups;
};

} // namespace ostrel
