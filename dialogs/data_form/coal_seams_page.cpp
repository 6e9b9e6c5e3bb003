// The Coal Seams page of the project data dialog: the seams above and below the working seam.

#include "dialogs/data_form/data_form.h"
#include "dialogs/data_form/working_seam_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

QWidget* TDataForm::CreateCoalSeamsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    CoalSeamsGrid = new TDBGrid(page);
    std::vector<TDataColumn> columns;
    for (const char* name : {"Depth From", "Depth To", "Seam Name", "Mined", "Gas Content", "Correction"}) {
        TDataColumn c;
        c.FieldName = QLatin1String(name);
        c.Width = QLatin1String(name) == QLatin1String("Seam Name") ? 220 : 100;
        columns.push_back(c);
    }
    CoalSeamsGrid->SetColumns(columns);
    CoalSeamsGrid->SetMultiSelect(true);
    CoalSeamsGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    CoalSeamsGrid->horizontalHeader()->setMinimumHeight(36);
    layout->addWidget(CoalSeamsGrid, 1);
    auto* below = new QHBoxLayout;
    CoalSeamsNavigator = new TDBNavigator(page);
    CoalSeamsNavigator->DeleteRows = [this] { return CoalSeamsGrid->DeleteSelectedRows(); };
    below->addWidget(CoalSeamsNavigator, 0, Qt::AlignLeft);
    below->addStretch(1);
    // Most users never enter gas figures: the two columns stay out of the way until asked for.
    ShowGasContentCheck = new TDBCheckBox(page);
    ShowGasContentCheck->setObjectName(QStringLiteral("ShowGasContentCheck"));
    connect(ShowGasContentCheck, &QCheckBox::toggled, this, [this](bool shown) {
        CoalSeamsGrid->SetColumnVisible(4, shown);
        CoalSeamsGrid->SetColumnVisible(5, shown);
    });
    below->addWidget(ShowGasContentCheck);
    layout->addLayout(below);
    Seam2Shape = new TWorkingSeamBar(page);
    layout->addWidget(Seam2Shape);
    return page;
}

} // namespace ostrel
