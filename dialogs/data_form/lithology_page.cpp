// The Lithology page of the project data dialog: the bore's log, the roof choice of the floor model
// and the rocks of the project's geology set, whose click fills the current log row.

#include "data/child_data.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/data_form/working_seam_bar.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

namespace ostrel {

using namespace ui;

namespace {
TDataColumn Column(const char* field, int width = 90) {
    TDataColumn c;
    c.FieldName = QLatin1String(field);
    c.Width = width;
    return c;
}
} // namespace

QWidget* TDataForm::CreateLithologyPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    LithologyGrid = new TDBGrid(page);
    LithologyGrid->SetColumns({Column("Depth From", 70), Column("Depth To", 70), Column("Depth Ind", 66),
                               Column("Sonic Velocity", 78), Column("UCS", 58), Column("Rock", 100)});
    LithologyGrid->SetMultiSelect(true);
    LithologyGrid->SetRowSelect(false);
    LithologyGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    LithologyGrid->horizontalHeader()->setMinimumHeight(36);
    layout->addWidget(LithologyGrid, 0, 0, 3, 1);

    LithologyNavigator = new TDBNavigator(page);
    LithologyNavigator->BeforeAction = [this](TNavigateBtn button) {
        // The log is read again from the file: the row being typed is stored first.
        if (button != TNavigateBtn::Refresh || !LithologyNavigator->DataSet()) return;
        TDataSet& d = *LithologyNavigator->DataSet();
        d.CheckBrowseMode();
        d.Close();
        d.Open();
    };
    LithologyNavigator->DeleteRows = [this] { return LithologyGrid->DeleteSelectedRows(); };
    layout->addWidget(LithologyNavigator, 3, 0, Qt::AlignLeft);

    RoofDataRadio = new TDBRadioGroup(page);
    RoofDataRadio->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3")};
    UCSEdt = new TDBEdit(page);
    UCSEdt->setFixedWidth(70);
    auto* roof = new QGridLayout;
    roof->addWidget(RoofDataRadio, 0, 0, 2, 1);
    roof->addWidget(UCSEdt, 1, 1, Qt::AlignTop);
    layout->addLayout(roof, 0, 1);

    GeologyTableLbl = new QLabel(page);
    layout->addWidget(GeologyTableLbl, 1, 1);
    GeologyGrid = new TDBGrid(page);
    GeologyTableLbl->setBuddy(GeologyGrid);
    GeologyGrid->SetColumns({Column("Description", 120), Column("Sonic Velocity", 78), Column("UCS", 58)});
    GeologyGrid->SetReadOnly(true);
    GeologyGrid->SetRowSelect(true);
    GeologyGrid->horizontalHeader()->setMinimumHeight(36);
    GeologySetMissingLbl = new QLabel(page);
    GeologySetMissingLbl->setWordWrap(true);
    GeologySetMissingLbl->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    GeologySetMissingLbl->hide();
    layout->addWidget(GeologyGrid, 2, 1, 2, 1);
    layout->addWidget(GeologySetMissingLbl, 2, 1, 2, 1);
    connect(GeologyGrid, &TDBGrid::CellClicked, this, [this](int row, int) { GeologyGridCellClick(row); });
    // Enter on a rock fills the current log row, as a click does.
    connect(GeologyGrid, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        GeologyGridCellClick(GeologyGrid->DataModel()->DataSetRow(index.row()));
    });

    Seam1Shape = new TWorkingSeamBar(page);
    layout->addWidget(Seam1Shape, 4, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    return page;
}

} // namespace ostrel
