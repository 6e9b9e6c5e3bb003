#include "dialogs/geology_sets_form.h"

#include "data/field_rules.h"
#include "data/string_table.h"
#include "dialogs/accessible_names.h"
#include "dialogs/data_aware_texts.h"
#include "dialogs/reference_use.h"
#include "platform/ui/data_aware/field_entry.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

TGeoTblForm::TGeoTblForm(TDataSet* sets, TDataSet* rocks, QWidget* parent)
    : QWidget(parent, Qt::Tool), Sets(sets), Rocks(rocks) {
    resize(678, 225);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    GeologySetGrid = new TDBGrid(Splitter1);
    GeologyGrid = new TDBGrid(Splitter1);
    Splitter1->setSizes({201, 477});
    TDataColumn name;
    name.FieldName = QStringLiteral("Geology Set Name");
    GeologySetGrid->SetColumns({name});
    GeologySetGrid->horizontalHeader()->setStretchLastSection(true);
    TDataColumn description;
    description.FieldName = QStringLiteral("Description");
    description.Width = 260;
    TDataColumn sv;
    sv.FieldName = QStringLiteral("Sonic Velocity");
    sv.Width = 110;
    TDataColumn ucs;
    ucs.FieldName = QStringLiteral("UCS");
    ucs.Width = 90;
    GeologyGrid->SetColumns({description, sv, ucs});
    GeologyGrid->horizontalHeader()->setMinimumHeight(36);

    Navigator = new TDBNavigator(this);
    UnitsRadio = new QGroupBox(this);
    MetricBtn = new QRadioButton(UnitsRadio);
    ImperialBtn = new QRadioButton(UnitsRadio);
    auto* units = new QHBoxLayout(UnitsRadio);
    units->addWidget(MetricBtn);
    units->addWidget(ImperialBtn);
    connect(MetricBtn, &QRadioButton::clicked, this, &TGeoTblForm::UnitsRadioClick);
    connect(ImperialBtn, &QRadioButton::clicked, this, &TGeoTblForm::UnitsRadioClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Navigator, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bottom->addStretch(1);
    bottom->addWidget(UnitsRadio);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(bottom);

    GeologySetGrid->SetDataSet(Sets);
    GeologyGrid->SetDataSet(Rocks);
    Navigator->SetDataSet(Sets);
    connect(GeologySetGrid, &TDBGrid::Entered, this, [this] { GeologyGridEnter(GeologySetGrid); });
    connect(GeologyGrid, &TDBGrid::Entered, this, [this] { GeologyGridEnter(GeologyGrid); });
    AttachGeologyRules(
        *Rocks, [this] { return isVisible(); }, [this] { return Imperial(); });
    RefuseDeletingUsedRows(*Sets, QStringLiteral("Geology Set ID"), 5106);
    TntFormCreate();
    NameByTexts({{GeologySetGrid, 5101}, {GeologyGrid, 5100}});
}

TGeoTblForm::~TGeoTblForm() {
    GeologySetGrid->SetDataSet(nullptr);
    GeologyGrid->SetDataSet(nullptr);
    Navigator->SetDataSet(nullptr);
}

void TGeoTblForm::TntFormCreate() {
    InstallDataAwareTexts();
    setWindowTitle(GetStringTableText(5100, false));
    GeologySetGrid->SetColumnTitle(0, GetStringTableText(5101, false));
    GeologyGrid->SetColumnTitle(0, GetStringTableText(5102, false));
    GeologyGrid->SetColumnTitle(1, GetStringTableText(5103, false));
    GeologyGrid->SetColumnTitle(2, GetStringTableText(5104, false));
    UnitsRadio->setTitle(GetStringTableText(5105, false));
    MetricBtn->setText(GetStringTableText(6000, false));
    ImperialBtn->setText(GetStringTableText(6001, false));
    MetricBtn->setChecked(true);
    UnitsRadioClick();
}

bool TGeoTblForm::Imperial() const {
    return ImperialBtn->isChecked();
}

void TGeoTblForm::UnitsRadioClick() {
    const bool imperial = Imperial();
    GeologyGrid->SetColumnTitle(1, GetStringTableText(5103, false) + QLatin1Char(' ') +
                                       GetStringTableText(imperial ? 956 : 955, false));
    GeologyGrid->SetColumnTitle(2, GetStringTableText(5104, false) + QLatin1Char(' ') +
                                       GetStringTableText(imperial ? 958 : 957, false));
    // Every row is shown again in the new units; no stored value changes.
    GeologyGrid->viewport()->update();
}

void TGeoTblForm::GeologyGridEnter(TDBGrid* grid) {
    // A new set is stored before rocks are entered for it, so that they have its ID.
    if (grid == GeologyGrid && Sets->GetState() == TDataSetState::Insert)
        RunFieldEntry(this, [this] { Sets->Post(); });
    Navigator->SetDataSet(grid->DataSet());
}

bool TGeoTblForm::StorePending() {
    return StorePendingRows(this, {GeologyGrid, GeologySetGrid});
}

void TGeoTblForm::closeEvent(QCloseEvent* event) {
    if (StorePending())
        event->accept();
    else
        event->ignore();
}

} // namespace ostrel
