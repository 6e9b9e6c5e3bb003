#pragma once

// The conversion formulae window: the shared formulae between sonic velocity and UCS and, for the
// current one, its terms in each direction. A tool window; changes go to the file through the grids
// and the navigator, which follows the grid being worked in.

#include "platform/ui/data_aware/db_grid.h"
#include "platform/ui/data_aware/db_navigator.h"

#include <QWidget>

class QLabel;

namespace ostrel {

class TConvTblForm : public QWidget {
    Q_OBJECT
public:
    // The application's CONVERSION_FORMULA, SV_CONVERSION and UCS_CONVERSION datasets (the term
    // tables details of the formula table).
    TConvTblForm(TDataSet* formulas, TDataSet* svTerms, TDataSet* ucsTerms, QWidget* parent = nullptr);
    ~TConvTblForm() override;

    // Stores what the grids hold unposted (closing the window or the program); false when a row
    // could not be stored and the user keeps the window open on it.
    bool StorePending();

    // Stores a formula being inserted and stands on it, so that its terms get its number.
    void ConversionFormulaGridExit();

    ui::TDBGrid* ConversionFormulaGrid;
    QLabel* SVConversionLbl;
    ui::TDBGrid* SVConversionGrid;
    QLabel* UCSConversionLbl;
    ui::TDBGrid* UCSConversionGrid;
    ui::TDBNavigator* Navigator;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TntFormCreate();
    void ConversionFormulaGridEnter(ui::TDBGrid* grid);

    TDataSet* Formulas;
};

} // namespace ostrel
