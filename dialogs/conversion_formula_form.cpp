#include "dialogs/conversion_formula_form.h"

#include "data/string_table.h"
#include "dialogs/accessible_names.h"
#include "dialogs/data_aware_texts.h"
#include "dialogs/reference_use.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware/field_entry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

namespace {
std::vector<TDataColumn> TermColumns() {
    TDataColumn coefficient;
    coefficient.FieldName = QStringLiteral("Coefficient");
    coefficient.Width = 128;
    TDataColumn power;
    power.FieldName = QStringLiteral("Power");
    return {coefficient, power};
}
} // namespace

TConvTblForm::TConvTblForm(TDataSet* formulas, TDataSet* svTerms, TDataSet* ucsTerms, QWidget* parent)
    : QWidget(parent, Qt::Tool), Formulas(formulas) {
    resize(430, 329);
    ConversionFormulaGrid = new TDBGrid(this);
    TDataColumn name;
    name.FieldName = QStringLiteral("Conversion Formula Name");
    ConversionFormulaGrid->SetColumns({name});
    ConversionFormulaGrid->horizontalHeader()->setStretchLastSection(true);
    ConversionFormulaGrid->setFixedWidth(201);
    SVConversionLbl = new QLabel(this);
    SVConversionGrid = new TDBGrid(this);
    SVConversionGrid->SetColumns(TermColumns());
    UCSConversionLbl = new QLabel(this);
    UCSConversionGrid = new TDBGrid(this);
    UCSConversionGrid->SetColumns(TermColumns());
    SetBuddies({{SVConversionLbl, SVConversionGrid}, {UCSConversionLbl, UCSConversionGrid}});
    Navigator = new TDBNavigator(this);

    auto* terms = new QSplitter(Qt::Vertical, this);
    auto* upper = new QWidget(terms);
    auto* uv = new QVBoxLayout(upper);
    uv->setContentsMargins(0, 0, 0, 0);
    uv->addWidget(SVConversionLbl);
    uv->addWidget(SVConversionGrid);
    auto* lower = new QWidget(terms);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(UCSConversionLbl);
    lv->addWidget(UCSConversionGrid);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ConversionFormulaGrid, 0, 0);
    layout->addWidget(terms, 0, 1);
    layout->addWidget(Navigator, 1, 0, 1, 2, Qt::AlignLeft);

    ConversionFormulaGrid->SetDataSet(formulas);
    SVConversionGrid->SetDataSet(svTerms);
    UCSConversionGrid->SetDataSet(ucsTerms);
    Navigator->SetDataSet(formulas);
    for (TDBGrid* g : {ConversionFormulaGrid, SVConversionGrid, UCSConversionGrid})
        connect(g, &TDBGrid::Entered, this, [this, g] { ConversionFormulaGridEnter(g); });
    connect(ConversionFormulaGrid, &TDBGrid::Exited, this, &TConvTblForm::ConversionFormulaGridExit);
    RefuseDeletingUsedRows(*formulas, QStringLiteral("Conversion Formula ID"), 5006);
    TntFormCreate();
    NameBuddiesFromLabels(*this);
    NameByTexts({{ConversionFormulaGrid, 5000}});
}

TConvTblForm::~TConvTblForm() {
    for (TDBGrid* g : {ConversionFormulaGrid, SVConversionGrid, UCSConversionGrid})
        g->SetDataSet(nullptr);
    Navigator->SetDataSet(nullptr);
}

void TConvTblForm::TntFormCreate() {
    InstallDataAwareTexts();
    setWindowTitle(GetStringTableText(5000, false));
    ConversionFormulaGrid->SetColumnTitle(0, GetStringTableText(5001, false));
    SVConversionLbl->setText(GetStringTableText(5002, false));
    UCSConversionLbl->setText(GetStringTableText(5005, false));
    for (TDBGrid* g : {SVConversionGrid, UCSConversionGrid}) {
        g->SetColumnTitle(0, GetStringTableText(5003, false));
        g->SetColumnTitle(1, GetStringTableText(5004, false));
    }
}

void TConvTblForm::ConversionFormulaGridEnter(TDBGrid* grid) {
    if (grid != ConversionFormulaGrid) ConversionFormulaGridExit();
    Navigator->SetDataSet(grid->DataSet());
}

void TConvTblForm::ConversionFormulaGridExit() {
    if (Formulas->GetState() != TDataSetState::Insert) return;
    // The post reads the new row back with its number and stands on it, wherever the order puts it.
    RunFieldEntry(this, [this] {
        Formulas->Post();
        const QVariant id = Formulas->FieldByName(QStringLiteral("Conversion Formula ID"))->Value();
        Formulas->Locate(QStringLiteral("Conversion Formula ID"), id);
    });
}

bool TConvTblForm::StorePending() {
    return StorePendingRows(this, {SVConversionGrid, UCSConversionGrid, ConversionFormulaGrid});
}

void TConvTblForm::closeEvent(QCloseEvent* event) {
    if (StorePending())
        event->accept();
    else
        event->ignore();
}

} // namespace ostrel
