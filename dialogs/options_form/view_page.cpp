// The view page of the options dialog: units, shown lithology values, extra heading, geology set.

#include "dialogs/options_form/options_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

QWidget* TOptionsForm::CreateViewPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    UnitsRadio = new TDBRadioGroup(page);
    UnitsRadio->Values = {QStringLiteral("1"), QStringLiteral("2")};
    layout->addWidget(UnitsRadio, 0, 0);

    auto* lithology = new QGroupBox(page);
    Groups.emplace_back(lithology, 1739);
    auto* lv = new QVBoxLayout(lithology);
    ShowSVCheck = new TDBCheckBox(lithology);
    ShowUCSCheck = new TDBCheckBox(lithology);
    lv->addWidget(ShowSVCheck);
    lv->addWidget(ShowUCSCheck);
    layout->addWidget(lithology, 1, 0);

    auto* headings = new QGroupBox(page);
    Groups.emplace_back(headings, 1744);
    auto* hv = new QVBoxLayout(headings);
    ShowExtraHdgCheck = new TDBCheckBox(headings);
    ShowExtraHdgLbl = new QLabel(headings);
    ShowExtraHdgLbl->setWordWrap(true);
    hv->addWidget(ShowExtraHdgCheck);
    hv->addWidget(ShowExtraHdgLbl);
    layout->addWidget(headings, 2, 0);

    GeologySetLbl = new QLabel(page);
    GeologySetMissingLbl = new QLabel(page);
    GeologySetMissingLbl->setWordWrap(true);
    GeologySetMissingLbl->hide();
    GeologySetGrid = CreateChoiceGrid(page, "Geology Set Name", "Geology Set ID");
    GeologySetLbl->setBuddy(GeologySetGrid);
    auto* sets = new QVBoxLayout;
    sets->addWidget(GeologySetLbl);
    sets->addWidget(GeologySetMissingLbl);
    sets->addWidget(GeologySetGrid, 1);
    layout->addLayout(sets, 0, 1, 3, 1);
    return page;
}

} // namespace ostrel
