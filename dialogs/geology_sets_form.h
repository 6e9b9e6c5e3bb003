#pragma once

// The geology sets window: the shared sets and the rocks of the current set with their typical sonic
// velocity and UCS, shown and typed in the window's own units (not any project's). A tool window
// that stays open beside the project windows; every change goes to the file through the grids and
// the navigator, which follows the grid being worked in.

#include "platform/ui/data_aware/db_grid.h"
#include "platform/ui/data_aware/db_navigator.h"

#include <QWidget>

class QGroupBox;
class QRadioButton;
class QSplitter;

namespace ostrel {

class TGeoTblForm : public QWidget {
    Q_OBJECT
public:
    // sets and rocks are the application's GEOLOGY_SET and GEOLOGY datasets (rocks a detail of sets).
    TGeoTblForm(TDataSet* sets, TDataSet* rocks, QWidget* parent = nullptr);
    ~TGeoTblForm() override;

    // Stores what the grids hold unposted (closing the window or the program); false when a row
    // could not be stored and the user keeps the window open on it.
    bool StorePending();

    bool Imperial() const;
    void UnitsRadioClick();

    ui::TDBGrid* GeologySetGrid;
    QSplitter* Splitter1;
    ui::TDBGrid* GeologyGrid;
    ui::TDBNavigator* Navigator;
    QGroupBox* UnitsRadio;
    QRadioButton* MetricBtn;
    QRadioButton* ImperialBtn;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TntFormCreate();
    void GeologyGridEnter(ui::TDBGrid* grid);

    TDataSet* Sets;
    TDataSet* Rocks;
};

} // namespace ostrel
