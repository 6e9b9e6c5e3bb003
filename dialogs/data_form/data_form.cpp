#include "dialogs/data_form/data_form.h"

#include "common/number_format.h"
#include "data/child_data.h"
#include "data/model_input_rules.h"
#include "data/string_table.h"
#include "data/units.h"
#include "dialogs/accessible_names.h"
#include "dialogs/data_aware_texts.h"
#include "dialogs/data_form/grid_clipboard.h"
#include "dialogs/data_form/longwall_sketch.h"
#include "dialogs/data_form/row_shading.h"
#include "dialogs/data_form/working_seam_bar.h"
#include "dialogs/help_topic.h"
#include "dialogs/reference_use.h"
#include "dialogs/unusual_values.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_aware/field_entry.h"
#include "platform/ui/dialog_runner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrel {

using namespace ui;

namespace {
QString Text(int id) {
    return GetStringTableText(id, false);
}

// The six project tables the dialog edits, in the order OK stores them.
std::vector<TDataSet*> EditedTables(TChildData& d) {
    return {d.PROJECTTbl.get(), d.LITHOLOGYTbl.get(), d.LONGWALLTbl.get(), d.WORKING_SEAMTbl.get(),
            d.SEAMTbl.get(),    d.FLOORTbl.get(),     d.OPTIONSTbl.get()};
}

bool Pending(const TDataSet& d) {
    return d.GetState() == TDataSetState::Edit || d.GetState() == TDataSetState::Insert;
}
} // namespace

TDataForm::TDataForm(QWidget* parent) : QDialog(parent) {
    // Wide enough for the log grid's rock column beside its numbers.
    setFixedSize(835, 553);
    SetHelpTopic(this, QStringLiteral("data"));
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(CreateGeometryPage(), QString());
    PageControl1->addTab(CreateLithologyPage(), QString());
    PageControl1->addTab(CreateCoalSeamsPage(), QString());

    OKBtn = new QPushButton(this);
    OKBtn->setDefault(false);
    OKBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(this);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TDataForm::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TDataForm::reject);
    ProjectNameLbl = new QLabel(this);
    ProjectNameTxt = new TDBText(this);
    QFont bold = ProjectNameTxt->font();
    bold.setBold(true);
    ProjectNameTxt->setFont(bold);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProjectNameLbl);
    bottom->addWidget(ProjectNameTxt);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    EditCopy1 = new QAction(this);
    EditPaste1 = new QAction(this);
    connect(EditCopy1, &QAction::triggered, this, &TDataForm::EditCopy1Execute);
    connect(EditPaste1, &QAction::triggered, this, &TDataForm::EditPaste1Execute);
    // Pages change from the keyboard wherever the focus is, and the new page starts in its first field.
    for (const auto& [keys, step] :
         {std::pair{QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                        QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                    1},
          std::pair{QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                        QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                    2}}) {
        auto* page = new QAction(this);
        page->setShortcuts(keys);
        page->setShortcutContext(Qt::WindowShortcut);
        const int delta = step;
        connect(page, &QAction::triggered, this, [this, delta] {
            SetPage((PageControl1->currentIndex() + delta) % PageControl1->count());
            FocusFirstField();
        });
        addAction(page);
    }
    AddClipboardActions(LithologyGrid);
    AddClipboardActions(CoalSeamsGrid);
    TntFormCreate();
    // The pages made their labels the buddies of the edits and grids beside them.
    NameBuddiesFromLabels(*this);
    NameByTexts({{PageControl1, 1300}, {LithologyGrid, 1302}, {CoalSeamsGrid, 1303}, {UCSEdt, 1336}});
}

TDataForm::~TDataForm() {
    Unbind();
}

void TDataForm::AddClipboardActions(TDBGrid* grid) {
    // Each grid has its own shortcuts, so that Ctrl+C and Ctrl+V in an edit stay the edit's own.
    auto* copy = new QAction(grid);
    auto* paste = new QAction(grid);
    copy->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    copy->setShortcutContext(Qt::WidgetShortcut);
    paste->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this, grid] {
        Current = grid;
        EditCopy1Execute();
    });
    connect(paste, &QAction::triggered, this, [this, grid] {
        Current = grid;
        EditPaste1Execute();
    });
    connect(EditCopy1, &QAction::changed, copy, [copy, this] { copy->setText(EditCopy1->text()); });
    connect(EditPaste1, &QAction::changed, paste, [paste, this] { paste->setText(EditPaste1->text()); });
    grid->addAction(copy);
    grid->addAction(paste);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(grid, &TDBGrid::Entered, this, [this, grid] { MyDataGridEnter(grid); });
    grid->SetStyler([this, grid](TCellStyle& style) { MyDataGridDrawColumnCell(grid, style); });
}

void TDataForm::TntFormCreate() {
    InstallDataAwareTexts();
    setWindowTitle(Text(1300));
    PageControl1->setTabText(Geometry, Text(1301));
    PageControl1->setTabText(Lithology, Text(1302));
    PageControl1->setTabText(CoalSeams, Text(1303));
    EditCopy1->setText(Text(1309));
    EditPaste1->setText(Text(1310));
    ProjectNameLbl->setText(Text(1304));
    OKBtn->setText(Text(901));
    CancelBtn->setText(Text(902));

    const std::pair<QLabel*, int> labels[] = {
        {MineNameLbl, 1305},
        {BoreNameLbl, 1306},
        {PanelNameLbl, 1307},
        {SeamDepthLbl, 1318},
        {SeamThicknessLbl, 1319},
        {PillarWidthLbl, 1322},
        {LWWidthLbl, 1323},
        {LWLengthLbl, 1320},
        {RetreatRateLbl, 1321},
        {StressRatioLbl, 1315},
        {StressDirectionLbl, 1316},
        {GasReleaseLbl, 1317},
        {Units7Lbl, 959},
        {PillarWidthNoteLbl, 1325},
        {HorizontalStressNoteLbl, 1324},
        {Sketch->HoleLbl, 1326},
        {Sketch->CoalSeam1Lbl, 1327},
        {Sketch->CoalSeam2Lbl, 1327},
        {Sketch->Lithology1Lbl, 1328},
        {Sketch->Lithology2Lbl, 1328},
        {Sketch->AxisLbl, 1329},
        {GeologyTableLbl, 1338},
    };
    for (const auto& [label, id] : labels)
        label->setText(Text(id));
    HorizontalStressGroup->setTitle(Text(1314));
    GoafLoadRadio->setTitle(Text(1308));
    GoafLoadRadio->SetItems({Text(1311), Text(1312), Text(1313)});
    RoofDataRadio->setTitle(Text(1333));
    RoofDataRadio->SetItems({Text(1334), Text(1335), Text(1336), Text(1337)});
    for (TWorkingSeamBar* bar : {Seam1Shape, Seam2Shape}) {
        bar->WorkingSeamLbl->setText(Text(1330));
        bar->DepthLbl->setText(Text(1331));
        bar->ThicknessLbl->setText(Text(1332));
    }
    auto columns = CoalSeamsGrid->DataModel()->Columns();
    columns[3].PickList = {Text(108), Text(109)};
    CoalSeamsGrid->SetColumns(columns);
    const int seamTitles[] = {1347, 1348, 1349, 1350, 1351, 1352};
    for (int c = 0; c < 6; ++c)
        CoalSeamsGrid->SetColumnTitle(c, Text(seamTitles[c]));
    CoalSeamsGrid->SetColumnVisible(4, false);
    CoalSeamsGrid->SetColumnVisible(5, false);
    ShowGasContentCheck->setText(Text(7620));
    GeologySetMissingLbl->setText(Text(6163));
    const int geologyTitles[] = {1344, 1345, 1346};
    for (int c = 0; c < 3; ++c)
        GeologyGrid->SetColumnTitle(c, Text(geologyTitles[c]));
    Relabel(1);
}

void TDataForm::FocusFirstField() {
    QWidget* first = PageControl1->currentIndex() == Geometry    ? static_cast<QWidget*>(MineNameEdt)
                     : PageControl1->currentIndex() == Lithology ? static_cast<QWidget*>(LithologyGrid)
                                                                 : static_cast<QWidget*>(CoalSeamsGrid);
    first->setFocus();
}

void TDataForm::SetPage(int page) {
    if (page >= 0 && page < PageControl1->count()) PageControl1->setCurrentIndex(page);
}

void TDataForm::Relabel(int units) {
    const bool imperial = units == 2;
    const QString length = Text(imperial ? 951 : 950);
    for (QLabel* l : {Units1Lbl, Units2Lbl, Units3Lbl, Units4Lbl, Units5Lbl})
        l->setText(length);
    Units6Lbl->setText(Text(imperial ? 954 : 953));
    Units8Lbl->setText(Text(imperial ? 958 : 957));
    const QString velocity = Text(imperial ? 956 : 955);
    const QString strength = Text(imperial ? 958 : 957);
    // The unit on a line of its own keeps the log's six columns narrow enough to be seen together.
    const auto title = [](int id, const QString& unit) { return GetStringTableText(id, true) + unit; };
    LithologyGrid->SetColumnTitle(0, title(1339, length));
    LithologyGrid->SetColumnTitle(1, title(1340, length));
    LithologyGrid->SetColumnTitle(2, title(1341, length));
    LithologyGrid->SetColumnTitle(3, title(1342, velocity));
    LithologyGrid->SetColumnTitle(4, title(1343, strength));
    LithologyGrid->SetColumnTitle(5, Text(6200));
    GeologyGrid->SetColumnTitle(1, title(1345, velocity));
    GeologyGrid->SetColumnTitle(2, title(1346, strength));
    CoalSeamsGrid->SetColumnTitle(0, title(1347, length));
    CoalSeamsGrid->SetColumnTitle(1, title(1348, length));
}

void TDataForm::Bind(TChildData& data) {
    Data = &data;
    OwnAccepted.clear();
    for (TDataSet* d : {data.WORKING_SEAMTbl.get(), data.LONGWALLTbl.get(), data.FLOORTbl.get()})
        if (d->Active() && !Pending(*d)) d->Refresh();
    ProjectNameTxt->SetField(data.PROJECTTbl.get(), QStringLiteral("Project Name"));
    MineNameEdt->SetField(data.PROJECTTbl.get(), QStringLiteral("Mine Name"));
    BoreNameEdt->SetField(data.PROJECTTbl.get(), QStringLiteral("Bore Name"));
    LWNameEdt->SetField(data.LONGWALLTbl.get(), QStringLiteral("Panel Name"));
    SeamDepthEdt->SetField(data.WORKING_SEAMTbl.get(), QStringLiteral("Seam Depth"));
    SeamThickEdt->SetField(data.WORKING_SEAMTbl.get(), QStringLiteral("Seam Thickness"));
    PillarWidthEdt->SetField(data.LONGWALLTbl.get(), QStringLiteral("Pillar Width"));
    LWWidthEdt->SetField(data.LONGWALLTbl.get(), QStringLiteral("LW Width"));
    LWLengthEdt->SetField(data.LONGWALLTbl.get(), QStringLiteral("LW Length"));
    LWRatioEdt->SetField(data.LONGWALLTbl.get(), QStringLiteral("LW Ratio"));
    StressRatioEdt->SetField(data.FLOORTbl.get(), QStringLiteral("Stress Ratio"));
    DirectionEdt->SetField(data.FLOORTbl.get(), QStringLiteral("Direction"));
    GasReleaseZoneEdt->SetField(data.FLOORTbl.get(), QStringLiteral("Gas Release Zone"));
    GoafLoadRadio->SetField(data.FLOORTbl.get(), QStringLiteral("Goaf Load"));
    RoofDataRadio->SetField(data.FLOORTbl.get(), QStringLiteral("Roof Data"));
    UCSEdt->SetField(data.FLOORTbl.get(), QStringLiteral("UCS"));
    LithologyGrid->SetDataSet(data.LITHOLOGYTbl.get());
    LithologyNavigator->SetDataSet(data.LITHOLOGYTbl.get());
    CoalSeamsGrid->SetDataSet(data.SEAMTbl.get());
    CoalSeamsNavigator->SetDataSet(data.SEAMTbl.get());
    ShowGasContentCheck->SetField(data.OPTIONSTbl.get(), QStringLiteral("Show Gas Content"));
    RereadGeology();
    Seam1Shape->Bind(data.WORKING_SEAMTbl.get());
    Seam2Shape->Bind(data.WORKING_SEAMTbl.get());

    const TDataSet& options = *data.OPTIONSTbl;
    const auto flag = [&](const char* name) {
        const TField* f = options.Active() ? options.FindField(QLatin1String(name)) : nullptr;
        return f && f->AsBoolean();
    };
    LithologyGrid->SetColumnVisible(3, flag("Show SV"));
    LithologyGrid->SetColumnVisible(4, flag("Show UCS"));
    const TField* units = options.Active() ? options.FindField(QStringLiteral("Units")) : nullptr;
    Relabel(units ? units->AsInteger() : 1);
}

void TDataForm::RereadGeology() {
    if (!Data) return;
    // Rocks of whatever set the list stands on after a re-read are never offered as the project's.
    const bool exists = RereadReferenceTables(*Data).GeologySet;
    if (exists != (GeologyGrid->DataSet() != nullptr))
        GeologyGrid->SetDataSet(exists ? Data->GEOLOGYTbl.get() : nullptr);
    GeologyGrid->setHidden(!exists);
    GeologySetMissingLbl->setHidden(exists);
    // The rock beside each log row is named from the rocks just read.
    LithologyGrid->viewport()->update();
}

void TDataForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Lists that cannot be read just now stay as they are until the next activation.
    try {
        RereadGeology();
    } catch (const EDatabaseError&) {
    }
}

void TDataForm::Unbind() {
    for (TDBEdit* e :
         {MineNameEdt, BoreNameEdt, LWNameEdt, SeamDepthEdt, SeamThickEdt, PillarWidthEdt, LWWidthEdt,
          LWLengthEdt, LWRatioEdt, StressRatioEdt, DirectionEdt, GasReleaseZoneEdt, UCSEdt})
        e->SetField(nullptr, QString());
    ProjectNameTxt->SetField(nullptr, QString());
    ShowGasContentCheck->SetField(nullptr, QString());
    GoafLoadRadio->SetField(nullptr, QString());
    RoofDataRadio->SetField(nullptr, QString());
    for (TDBGrid* g : {LithologyGrid, CoalSeamsGrid, GeologyGrid})
        g->SetDataSet(nullptr);
    LithologyNavigator->SetDataSet(nullptr);
    CoalSeamsNavigator->SetDataSet(nullptr);
    Seam1Shape->Bind(nullptr);
    Seam2Shape->Bind(nullptr);
    Data = nullptr;
}

bool TDataForm::ShowForProject(TChildData& data) {
    Bind(data);
    bool stored = false;
    try {
        TTransaction transaction(data.Connection);
        Showing = &transaction;
        SessionEnded = false;
        FocusFirstField();
        for (;;) {
            const int result = RunModalDialog(*this);
            if (SessionEnded) break;
            if (result != mrOk) break;
            // OK has stored the rows already when a person pressed it; a refusal keeps the dialog open.
            if (!PostAll() || !ConfirmUsualValues()) continue;
            transaction.Commit();
            stored = true;
            break;
        }
        Showing = nullptr;
        if (!stored && !SessionEnded) {
            CancelAll();
            transaction.Rollback();
            // The rows held in memory are read again, so that they match the file once more.
            for (TDataSet* d : EditedTables(data))
                if (d->Active()) d->Refresh();
        }
    } catch (const EDatabaseError& e) {
        Showing = nullptr;
        ShowMessageBox(this, e.Message, Text(219), TMessageButtons::Ok, TMessageIcon::Warning);
    }
    Unbind();
    return stored;
}

void TDataForm::EndSession() {
    if (!Data || !Showing || SessionEnded) return;
    SessionEnded = true;
    // Text still in an edit or a cell editor goes to its field, as leaving it would do; a text its
    // field refuses is dropped.
    if (auto* edit = qobject_cast<TDBEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit)) {
        try {
            edit->UpdateRecord();
        } catch (const std::exception&) {
        }
    }
    for (TDBGrid* grid : {LithologyGrid, CoalSeamsGrid})
        StoreCellEditorText(*grid);
    for (TDataSet* d : EditedTables(*Data)) {
        if (!Pending(*d)) continue;
        if (IsBlankInsert(*d)) {
            d->Cancel();
            continue;
        }
        try {
            d->Post();
        } catch (const std::exception&) {
            d->Cancel();
        }
    }
    // The unusual-value question is not asked: nobody is there to answer it, and the next
    // computation asks it again.
    try {
        Showing->Commit();
    } catch (const EDatabaseError&) {
        // Left to ShowForProject's transaction, which undoes the work as Cancel would.
    }
    done(QDialog::Rejected);
}

bool TDataForm::PostAll() {
    if (!Data) return false;
    // An edit that still has the focus stores its text first.
    if (auto* edit = qobject_cast<TDBEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit))
        if (!edit->UpdateRecord()) return false;
    for (TDataSet* d : EditedTables(*Data)) {
        if (!Pending(*d)) continue;
        // A new grid row left empty is no row to store.
        if (IsBlankInsert(*d)) {
            d->Cancel();
            continue;
        }
        QString reason;
        try {
            d->Post();
            continue;
        } catch (const EWideException& e) {
            reason = e.Message;
        } catch (const EConvertError& e) {
            reason = e.Message;
        } catch (const EDatabaseError& e) {
            reason = e.Message;
        } catch (const EAbort&) {
            return false;
        }
        const QString message =
            QString::fromStdString(FormatMessage(Text(1354).toStdString(), {reason.toStdString()}));
        ShowMessageBox(this, message, Text(219), TMessageButtons::Ok, TMessageIcon::Warning);
        return false;
    }
    return true;
}

void TDataForm::CancelAll() {
    if (!Data) return;
    for (TDataSet* d : EditedTables(*Data))
        if (Pending(*d)) d->Cancel();
}

void TDataForm::accept() {
    if (PostAll() && ConfirmUsualValues()) QDialog::accept();
}

bool TDataForm::ConfirmUsualValues() {
    if (!Data) return true;
    const TDataSet& options = *Data->OPTIONSTbl;
    const TField* units = options.Active() ? options.FindField(QStringLiteral("Units")) : nullptr;
    const bool imperial = units && !units->IsNull() && IsImperial(units->AsInteger());
    const QStringList lines = ImplausibleValues(*Data, imperial, TUsualScope::Log);
    return ConfirmUnusualValues(this, lines, AcceptedUnusual ? *AcceptedUnusual : OwnAccepted,
                                modelinput::kUnusualForDialogTextID, Text(modelinput::kUnusualCaptionTextID));
}

void TDataForm::reject() {
    QDialog::reject();
}

void TDataForm::MyDataGridEnter(TDBGrid* grid) {
    Current = grid;
}

std::vector<TGridColumn> TDataForm::ClipboardColumns(const TDBGrid& grid) {
    std::vector<TGridColumn> columns;
    const auto& defs = grid.DataModel()->Columns();
    const QHeaderView& header = *grid.horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int c = header.logicalIndex(visual);
        if (c < 0 || c >= static_cast<int>(defs.size())) continue;
        TField* f = grid.DataModel()->ColumnField(c);
        if (!f) continue;
        columns.push_back({f, defs[static_cast<size_t>(c)].Title, !grid.isColumnHidden(c)});
    }
    return columns;
}

void TDataForm::EditCopy1Execute() {
    if (!Current || !Current->DataSet() || !Current->DataSet()->Active()) return;
    const std::vector<int> rows = Current->SelectedRows();
    if (rows.empty()) return;
    QApplication::clipboard()->setText(CopyRows(*Current->DataSet(), ClipboardColumns(*Current), rows));
}

void TDataForm::EditPaste1Execute() {
    if (!Current || !Current->DataSet() || !Current->DataSet()->Active()) return;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    TDBGrid* grid = Current;
    TDataSet& d = *grid->DataSet();
    // A new row left empty is no row of the user's; one typed in is stored before the block.
    if (IsBlankInsert(d)) d.Cancel();
    const TPasteResult result = PasteRows(d, text, ClipboardColumns(*grid));
    if (result.Refused && !result.Message.isEmpty()) ReportFieldError(this, result.Message);
    grid->setFocus();
}

void TDataForm::MyDataGridDrawColumnCell(TDBGrid* grid, TCellStyle& style) const {
    if (!Data || !grid->DataSet()) return;
    const TDataSet& ws = *Data->WORKING_SEAMTbl;
    if (!ws.Active() || ws.RecordCount() == 0) return;
    const TField* top = ws.FindField(QStringLiteral("Seam Depth"));
    const TField* thick = ws.FindField(QStringLiteral("Seam Thickness"));
    if (!top || !thick || top->IsNull() || thick->IsNull()) return;
    const TDataSet& d = *grid->DataSet();
    const auto value = [&](const char* name) {
        const TField* f = d.FindField(QLatin1String(name));
        if (!f) return QVariant();
        if (style.Row < 0) return f->Value(); // the row being inserted
        return d.RowValue(style.Row, f->Index());
    };
    const TRowLook look = LookOfRow(top->AsFloat(), thick->AsFloat(), value("Depth From"), value("Depth To"));
    style.Bold = look.Bold && !style.Focused;
    const QPalette pal = grid->palette();
    const bool seamName = grid == CoalSeamsGrid && style.Column == 2 && !style.Text.isEmpty();
    if (seamName) {
        const bool marked = style.Focused || style.Selected;
        style.Background = pal.color(marked ? QPalette::Highlight : QPalette::Base);
        style.Foreground = marked ? QColor(Qt::white) : QColor(Qt::black);
        return;
    }
    if (!style.Focused && !style.Selected)
        style.Background = pal.color(look.Shaded ? QPalette::Button : QPalette::Base);
}

void TDataForm::GeologyGridCellClick(int row) {
    if (!Data) return;
    TDataSet& rocks = *Data->GEOLOGYTbl;
    TDataSet& lithology = *Data->LITHOLOGYTbl;
    if (!rocks.Active() || row < 0 || row >= rocks.RowCount() || !lithology.Active()) return;
    const QVariant sv = rocks.RowValue(row, rocks.FieldByName(QStringLiteral("Sonic Velocity"))->Index());
    const QVariant ucs = rocks.RowValue(row, rocks.FieldByName(QStringLiteral("UCS"))->Index());
    lithology.DisableControls();
    RunFieldEntry(this, [&] {
        if (!Pending(lithology)) lithology.Edit();
        lithology.FieldByName(QStringLiteral("Sonic Velocity"))->SetValue(sv);
        lithology.FieldByName(QStringLiteral("UCS"))->SetValue(ucs);
    });
    lithology.EnableControls();
}

} // namespace ostrel
