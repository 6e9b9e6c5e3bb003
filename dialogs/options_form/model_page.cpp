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
    ConversionFormulaGrid = new TDBGrid(page);
    TDataColumn name;
    name.FieldName = QStringLiteral("Conversion Formula Name");
    TDataColumn id;
    id.FieldName = QStringLiteral("Conversion Formula ID");
    id.Visible = false;
    ConversionFormulaGrid->SetColumns({name, id});
    ConversionFormulaGrid->SetReadOnly(true);
    ConversionFormulaGrid->SetRowSelect(true);
    ConversionFormulaGrid->horizontalHeader()->hide();
    ConversionFormulaGrid->horizontalHeader()->setStretchLastSection(true);
    ConversionLbl->setBuddy(ConversionFormulaGrid);
    layout->addWidget(ConversionLbl);
    layout->addWidget(ConversionFormulaGrid, 1);
    connect(ConversionFormulaGrid->DataModel(), &TDataSetModel::CurrentRowChanged, this,
            [this] { GridChoice(ConversionFormulaGrid, "Conversion Formula ID"); });
    return page;
}
