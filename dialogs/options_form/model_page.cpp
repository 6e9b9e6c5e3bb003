// The model page of the options dialog: the conversion formula between sonic velocity and UCS, and
// the settings of the seam gas table.

#include "dialogs/options_form/options_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

QWidget* TOptionsForm::CreateModelPage() {
    auto* page = new QWidget;
    ModelTab = page;
    auto* layout = new QVBoxLayout(page);
    ConversionLbl = new QLabel(page);
    ConversionFormulaGrid = CreateChoiceGrid(page, "Conversion Formula Name", "Conversion Formula ID");
    ConversionLbl->setBuddy(ConversionFormulaGrid);
    FormulaMissingLbl = new QLabel(page);
    FormulaMissingLbl->setWordWrap(true);
    FormulaMissingLbl->hide();
    layout->addWidget(ConversionLbl);
    layout->addWidget(FormulaMissingLbl);
    layout->addWidget(ConversionFormulaGrid, 1);

    SeamGasGroup = new QGroupBox(page);
    Groups.emplace_back(SeamGasGroup, 7624);
    auto* gas = new QGridLayout(SeamGasGroup);
    const auto row = [&](int r, QLabel*& label, TDBEdit*& edit, int text) {
        label = new QLabel(SeamGasGroup);
        edit = new TDBEdit(SeamGasGroup);
        edit->setFixedWidth(70);
        label->setBuddy(edit);
        Labels.emplace_back(label, text);
        gas->addWidget(label, r, 0);
        gas->addWidget(edit, r, 1);
    };
    row(0, RelaxationThresholdLbl, RelaxationThresholdEdt, 7625);
    row(1, CoalDensityLbl, CoalDensityEdt, 7626);
    gas->setColumnStretch(2, 1);
    layout->addWidget(SeamGasGroup);
    return page;
}

} // namespace ostrel
