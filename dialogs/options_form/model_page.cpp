// The model page of the options dialog: the conversion formula between sonic velocity and UCS.

#include "dialogs/options_form/options_form.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

using namespace ostrel::ui;

QWidget* TOptionsForm::CreateModelPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ConversionLbl = new QLabel(page);
    ConversionFormulaGrid = CreateChoiceGrid(page, "Conversion Formula Name", "Conversion Formula ID");
    ConversionLbl->setBuddy(ConversionFormulaGrid);
    layout->addWidget(ConversionLbl);
    layout->addWidget(ConversionFormulaGrid, 1);
    return page;
}
