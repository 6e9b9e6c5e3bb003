#pragma once

// The project data dialog: geometry, lithology log and coal seams of one project, edited in the
// project window's data module with the field rules. The whole showing runs in one transaction on
// the module's connection: OK stores everything, Cancel leaves every table as it was.

#include "dialogs/data_form/grid_clipboard.h"
#include "platform/ui/data_aware/bound_controls.h"
#include "platform/ui/data_aware/db_grid.h"
#include "platform/ui/data_aware/db_navigator.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ostrel {

class TChildData;
class TConnection;
class TTransaction;
class TLongwallSketch;
class TWorkingSeamBar;

class TDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataForm(QWidget* parent = nullptr);
    ~TDataForm() override;

    enum TPage { Geometry = 0, Lithology = 1, CoalSeams = 2 };
    void SetPage(int page);
    // Puts the keyboard in the current page's first field.
    void FocusFirstField();

    // Shows the dialog on the project's data module. True after OK (every change stored), false
    // after Cancel (every change undone and the tables read again).
    bool ShowForProject(TChildData& data);
    // Binds without showing (ShowForProject does this; tests drive a bound dialog directly).
    void Bind(TChildData& data);
    void Unbind();
    // The labels and grid titles for a unit system (2 imperial).
    void Relabel(int units);
    // Stores every pending row (OK); a failure is reported and false returned.
    bool PostAll();
    // Drops every pending row (Cancel).
    void CancelAll();
    // The desktop session ends while the dialog is shown: what was typed is posted where its rules
    // accept it (a refused row is given up, since nobody is there to mend it), the showing's work is
    // committed and the dialog closes. ShowForProject then returns false: the window is ending.
    void EndSession();
    // After the rows are stored: true when the log holds no unusual value the user has not accepted
    // yet, or the user accepts them in one message (OK); false (Cancel) keeps the dialog open.
    bool ConfirmUsualValues();
    // The unusual values accepted so far, kept by the project window for its session so that a
    // computation does not ask again for what was accepted here; null: for this showing only.
    QStringList* AcceptedUnusual = nullptr;

    void EditCopy1Execute();
    void EditPaste1Execute();
    void GeologyGridCellClick(int row);
    // Reads the geology sets again and offers the rocks of the project's set, or says it is gone
    // (on showing and whenever the dialog is activated, since another program may have changed them).
    void RereadGeology();
    ui::TDBGrid* CurrentGrid() const { return Current; }
    // The grid's columns as the clipboard reads and writes them: its order, titles and hidden ones.
    static std::vector<TGridColumn> ClipboardColumns(const ui::TDBGrid& grid);
    // The style of a data grid cell: bold and shaded rows against the working seam.
    void MyDataGridDrawColumnCell(ui::TDBGrid* grid, ui::TCellStyle& style) const;

    QTabWidget* PageControl1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLabel* ProjectNameLbl;
    ui::TDBText* ProjectNameTxt;
    QAction* EditCopy1;
    QAction* EditPaste1;

    // Geometry
    TLongwallSketch* Sketch;
    QLabel *MineNameLbl, *BoreNameLbl, *PanelNameLbl, *SeamDepthLbl, *SeamThicknessLbl, *PillarWidthLbl,
        *LWWidthLbl, *LWLengthLbl, *RetreatRateLbl, *StressRatioLbl, *StressDirectionLbl, *GasReleaseLbl;
    QLabel *Units1Lbl, *Units2Lbl, *Units3Lbl, *Units4Lbl, *Units5Lbl, *Units6Lbl, *Units7Lbl, *Units8Lbl;
    QLabel *PillarWidthNoteLbl, *HorizontalStressNoteLbl;
    QGroupBox* HorizontalStressGroup;
    ui::TDBEdit *MineNameEdt, *BoreNameEdt, *LWNameEdt, *SeamDepthEdt, *SeamThickEdt, *PillarWidthEdt,
        *LWWidthEdt, *LWLengthEdt, *LWRatioEdt, *StressRatioEdt, *DirectionEdt, *GasReleaseZoneEdt;
    ui::TDBRadioGroup* GoafLoadRadio;

    // Lithology
    ui::TDBGrid* LithologyGrid;
    ui::TDBNavigator* LithologyNavigator;
    ui::TDBRadioGroup* RoofDataRadio;
    ui::TDBEdit* UCSEdt;
    QLabel* GeologyTableLbl;
    ui::TDBGrid* GeologyGrid;
    // Shown in place of the rocks when the project's geology set no longer exists.
    QLabel* GeologySetMissingLbl;
    TWorkingSeamBar* Seam1Shape;

    // Coal seams
    ui::TDBGrid* CoalSeamsGrid;
    ui::TDBNavigator* CoalSeamsNavigator;
    // Shows the grid's "Gas Content" and "Correction" columns; the choice is the project's OPTIONS
    // "Show Gas Content", stored with OK like the rest.
    ui::TDBCheckBox* ShowGasContentCheck;
    TWorkingSeamBar* Seam2Shape;

protected:
    void accept() override;
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* CreateGeometryPage();
    QWidget* CreateLithologyPage();
    QWidget* CreateCoalSeamsPage();
    void TntFormCreate();
    void MyDataGridEnter(ui::TDBGrid* grid);
    void AddClipboardActions(ui::TDBGrid* grid);

    TChildData* Data = nullptr;
    TTransaction* Showing = nullptr; // the work of ShowForProject, while it runs
    bool SessionEnded = false;
    ui::TDBGrid* Current = nullptr;
    QStringList OwnAccepted;
};

} // namespace ostrel
