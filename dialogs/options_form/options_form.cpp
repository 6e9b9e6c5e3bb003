#include "dialogs/options_form/options_form.h"

#include "data/child_data.h"
#include "data/model_input_rules.h"
#include "data/string_table.h"
#include "dialogs/accessible_names.h"
#include "dialogs/data_aware_texts.h"
#include "dialogs/help_topic.h"
#include "dialogs/options_form/option_lists.h"
#include "dialogs/reference_use.h"
#include "dialogs/unusual_values.h"
#include "platform/db/errors.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware/field_entry.h"
#include "platform/ui/dialog_runner.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ostrel {

using namespace ui;

namespace {
QString Text(int id) {
    return GetStringTableText(id, false);
}

TField* OptionsField(TChildData* data, const char* name) {
    return data && data->OPTIONSTbl->Active() ? data->OPTIONSTbl->FindField(QLatin1String(name)) : nullptr;
}
} // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    // Wider than the original 537 x 330: the stress bands need room for translated colour names.
    setMinimumSize(720, 360);
    SetHelpTopic(this, QStringLiteral("options"));
    PageControl = new QTabWidget(this);
    PageControl->addTab(CreateMapColoursPage(), QString());
    PageControl->addTab(CreateOtherColoursPage(), QString());
    PageControl->addTab(CreateViewPage(), QString());
    PageControl->addTab(CreateModelPage(), QString());
    OkBtn = new QPushButton(this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    connect(OkBtn, &QPushButton::clicked, this, &TOptionsForm::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TOptionsForm::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    FormCreate();
    // The pages made their labels the buddies of the lists, grids and edits beside them.
    NameBuddiesFromLabels(*this);
    NameByTexts({{PageControl, 1700}});
}

TOptionsForm::~TOptionsForm() {
    Unbind();
}

TColourCombo* TOptionsForm::AddColour(QWidget* parent, QGridLayout* layout, int row, int labelText,
                                      const char* field, int fallback) {
    auto* label = new QLabel(parent);
    auto* combo = new TColourCombo(parent);
    label->setBuddy(combo);
    Labels.emplace_back(label, labelText);
    layout->addWidget(label, row, 0);
    layout->addWidget(combo, row, 1);
    ColourLists.push_back({combo, field, fallback});
    return combo;
}

void TOptionsForm::FormCreate() {
    InstallDataAwareTexts();
    setWindowTitle(Text(1700));
    for (int i = 0; i < 4; ++i)
        PageControl->setTabText(i, GetStringTableText(1701 + i, true).trimmed());
    for (const auto& [label, id] : Labels)
        label->setText(Text(id));
    // The warning box that refuses a number names the field it came from.
    RelaxationThresholdEdt->FieldLabel = RelaxationThresholdLbl->text();
    CoalDensityEdt->FieldLabel = CoalDensityLbl->text();
    for (const auto& [group, id] : Groups)
        group->setTitle(Text(id));
    OkBtn->setText(Text(901));
    CancelBtn->setText(Text(902));
    HiDefColoursCheck->setText(Text(1723));
    OrderedScalesBtn->setText(Text(6340));
    OrderedScalesBtn->setToolTip(Text(6341));
    ShowSVCheck->setText(Text(1740));
    ShowUCSCheck->setText(Text(1741));
    ShowExtraHdgCheck->setText(Text(1745));
    ShowExtraHdgLbl->setText(Text(1746));
    GeologySetLbl->setText(Text(1742));
    ConversionLbl->setText(Text(1743));
    GeologySetMissingLbl->setText(Text(6161));
    FormulaMissingLbl->setText(Text(6162));
    UnitsRadio->setTitle(Text(1738));
    UnitsRadio->SetItems({Text(6000), Text(6001)});
    for (const TColourList& list : ColourLists)
        list.Combo->Build();
    CoalPatternCombo->Build();
    MinedPatternCombo->Build();
    CoalAlignmentCombo->Build();
}

void TOptionsForm::Bind(TChildData& data, bool unitsEnabled) {
    Data = &data;
    TDataSet* options = data.OPTIONSTbl.get();
    HiDefColoursCheck->SetField(options, QStringLiteral("High Resolution Colours"));
    UnitsRadio->SetField(options, QStringLiteral("Units"));
    ShowSVCheck->SetField(options, QStringLiteral("Show SV"));
    ShowUCSCheck->SetField(options, QStringLiteral("Show UCS"));
    ShowExtraHdgCheck->SetField(options, QStringLiteral("Show Extra Heading"));
    RelaxationThresholdEdt->SetField(options, QStringLiteral("Relaxation Threshold"));
    CoalDensityEdt->SetField(options, QStringLiteral("Coal Density"));
    UnitsRadio->setEnabled(unitsEnabled);
    GeologySetGrid->SetDataSet(data.GEOLOGY_SETTbl.get());
    ConversionFormulaGrid->SetDataSet(data.CONVERSION_FORMULATbl.get());
    if (options->Active() && options->RecordCount() > 0) options->Edit();
    const TField* formula = OptionsField(Data, "Conversion Formula ID");
    FormulaAtShow = formula ? formula->AsInteger() : 0;
    FormulaChangedFlag = false;
}

void TOptionsForm::FormShow() {
    PageControl->setCurrentIndex(0);
    for (const TColourList& list : ColourLists) {
        const TField* f = OptionsField(Data, list.Field);
        list.Combo->SelectColour(f && !f->IsNull() ? f->AsInteger() : list.Fallback);
    }
    const auto code = [this](const char* name, int fallback) {
        const TField* f = OptionsField(Data, name);
        return f && !f->IsNull() ? f->AsInteger() : fallback;
    };
    SelectCode(*CoalPatternCombo, code("Coal Seam Pattern", 2), 0xFF);
    SelectCode(*MinedPatternCombo, code("Mined Coal Seam Pattern", 3), 0xFF);
    SelectCode(*CoalAlignmentCombo, code("Coal Seam Alignment", 0));
    RereadChoices();
}

void TOptionsForm::RereadChoices() {
    if (!Data) return;
    // A choice that no longer exists leaves the list where the re-read put it; the note says so.
    Rereading = true;
    try {
        RereadReferenceTables(*Data);
    } catch (...) {
        Rereading = false;
        throw;
    }
    Rereading = false;
    UpdateMissingNotes();
}

void TOptionsForm::UpdateMissingNotes() {
    const auto missing = [this](const TDBGrid* grid, const char* idField) {
        const TField* chosen = OptionsField(Data, idField);
        const TDataSet* list = grid->DataSet();
        if (!chosen || !list || !list->Active()) return false;
        return list->RecordCount() == 0 || chosen->IsNull() ||
               list->FieldByName(QLatin1String(idField))->AsInteger() != chosen->AsInteger();
    };
    GeologySetMissingLbl->setHidden(!missing(GeologySetGrid, "Geology Set ID"));
    FormulaMissingLbl->setHidden(!missing(ConversionFormulaGrid, "Conversion Formula ID"));
}

void TOptionsForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Lists that cannot be read just now stay as they are until the next activation.
    try {
        RereadChoices();
    } catch (const EDatabaseError&) {
    }
}

void TOptionsForm::FormClose(bool ok) {
    if (!Data) return;
    TDataSet& options = *Data->OPTIONSTbl;
    if (ok && (options.GetState() == TDataSetState::Edit || options.GetState() == TDataSetState::Insert)) {
        const auto write = [&](const char* name, std::optional<int> value) {
            // A list with no selection (a stored code it lacks) leaves its field as it was.
            if (TField* f = options.FindField(QLatin1String(name)); f && value) f->SetAsInteger(*value);
        };
        for (const TColourList& list : ColourLists)
            write(list.Field, list.Combo->SelectedColour());
        write("Coal Seam Pattern", SelectedCode(*CoalPatternCombo));
        write("Mined Coal Seam Pattern", SelectedCode(*MinedPatternCombo));
        write("Coal Seam Alignment", SelectedCode(*CoalAlignmentCombo));
    }
}

TDBGrid* TOptionsForm::CreateChoiceGrid(QWidget* parent, const char* nameField, const char* idField) {
    auto* grid = new TDBGrid(parent);
    TDataColumn name;
    name.FieldName = QLatin1String(nameField);
    TDataColumn id;
    id.FieldName = QLatin1String(idField);
    id.Visible = false;
    grid->SetColumns({name, id});
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // A choice by click or by key writes the row's ID; a click on the row already highlighted
    // chooses it too (it may stand there only because the project's choice no longer exists).
    connect(grid->DataModel(), &TDataSetModel::CurrentRowChanged, this,
            [this, grid, idField] { GridChoice(grid, idField); });
    connect(grid, &TDBGrid::CellClicked, this, [this, grid, idField] { GridChoice(grid, idField); });
    return grid;
}

void TOptionsForm::GridChoice(TDBGrid* grid, const char* idField) {
    if (!Data || !grid->DataSet() || Rereading) return;
    TDataSet& set = *grid->DataSet();
    TDataSet& options = *Data->OPTIONSTbl;
    const QString idName = QLatin1String(idField);
    if (!set.Active() || set.RecordCount() == 0 || !options.Active() || options.RecordCount() == 0) return;
    const int id = set.FieldByName(idName)->AsInteger();
    TField* target = options.FieldByName(idName);
    if (!target->IsNull() && target->AsInteger() == id) return;
    grid->setEnabled(false);
    RunFieldEntry(this, [&] {
        if (options.GetState() != TDataSetState::Edit && options.GetState() != TDataSetState::Insert)
            options.Edit();
        target->SetAsInteger(id);
    });
    grid->setEnabled(true);
    UpdateMissingNotes();
}

bool TOptionsForm::UpdateEdits() {
    for (TDBEdit* e : {RelaxationThresholdEdt, CoalDensityEdt})
        if (!e->UpdateRecord()) {
            PageControl->setCurrentWidget(ModelTab);
            e->setFocus();
            return false;
        }
    return true;
}

void TOptionsForm::accept() {
    // A number still being typed (OK by its shortcut keeps the focus in the edit) is stored first;
    // a refused one keeps the dialog open.
    if (UpdateEdits() && ConfirmUsualValues()) QDialog::accept();
}

bool TOptionsForm::ConfirmUsualValues() {
    if (!Data) return true;
    // The density is shown as stored, in either unit system; the edited row reads its edited value.
    const QStringList lines = ImplausibleValues(*Data, false, TUsualScope::Options);
    if (ConfirmUnusualValues(this, lines, AcceptedUnusual ? *AcceptedUnusual : OwnAccepted,
                             modelinput::kUnusualForDialogTextID,
                             GetStringTableText(modelinput::kUnusualCaptionTextID)))
        return true;
    PageControl->setCurrentWidget(ModelTab);
    CoalDensityEdt->setFocus();
    return false;
}

void TOptionsForm::Unbind() {
    for (TDBCheckBox* c : {HiDefColoursCheck, ShowSVCheck, ShowUCSCheck, ShowExtraHdgCheck})
        c->SetField(nullptr, QString());
    UnitsRadio->SetField(nullptr, QString());
    for (TDBEdit* e : {RelaxationThresholdEdt, CoalDensityEdt})
        e->SetField(nullptr, QString());
    GeologySetGrid->SetDataSet(nullptr);
    ConversionFormulaGrid->SetDataSet(nullptr);
    Data = nullptr;
}

bool TOptionsForm::ShowForProject(TChildData& data, bool unitsEnabled) {
    Bind(data, unitsEnabled);
    FormShow();
    TDataSet& options = *data.OPTIONSTbl;
    bool stored = false;
    for (;;) {
        if (RunModalDialog(*this) != mrOk) break;
        if (!UpdateEdits() || !ConfirmUsualValues()) continue;
        FormClose(true);
        stored = RunFieldEntry(this, [&] { options.Post(); });
        if (stored) break;
    }
    if (!stored) options.Cancel();
    // Both tables stand on the stored choices again before the window reads its snapshot.
    const TField* set = OptionsField(&data, "Geology Set ID");
    const TField* formula = OptionsField(&data, "Conversion Formula ID");
    if (set) data.LocateGeologySet(set->AsInteger());
    if (formula) data.LocateConversionFormula(formula->AsInteger());
    FormulaChangedFlag = stored && formula && formula->AsInteger() != FormulaAtShow;
    const bool changed = FormulaChangedFlag;
    Unbind();
    FormulaChangedFlag = changed;
    return stored;
}

} // namespace ostrel
