#include "window/child_form.h"

#include "common/number_format.h"
#include "common/rounding.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/model_input_rules.h"
#include "data/string_table.h"
#include "data/sv_ucs_conversion.h"
#include "dialogs/data_form/data_form.h"
#include "drawables/drawable_manager.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "section/project_loading.h"
#include "section/seam_gas.h"
#include "window/along_panel_page.h"
#include "window/animate_form.h"
#include "window/child_form_host.h"
#include "window/seam_gas_panel.h"
#include "window/shown_section.h"
#include "window/zoom_form.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ostrel {

TChildForm::TChildForm(TChildFormHost& host, const QString& databaseFile, QWidget* parent)
    : QWidget(parent), Host(host), DatabaseFile(databaseFile) {
    resize(702, 480);
    PageControl1 = new QTabWidget(this);
    PageControl1->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    VerticalTab = new QWidget;
    HorizontalTab = new QWidget;
    for (QWidget* tab : {VerticalTab, HorizontalTab}) {
        auto* box = new QVBoxLayout(tab);
        box->setContentsMargins(0, 0, 0, 0);
    }
    VOutputArea = new ui::TPaintBox(VerticalTab);
    HOutputArea = new ui::TPaintBox(HorizontalTab);
    // The seam gas table beside the vertical section; the splitter lets the user give it room or none.
    auto* beside = new TSeamGasSplitter(VerticalTab);
    beside->addWidget(VOutputArea);
    SeamGasPanel = new TSeamGasPanel(beside);
    beside->addWidget(SeamGasPanel);
    beside->setStretchFactor(0, 1);
    beside->setStretchFactor(1, 0);
    SeamGasPanel->setVisible(SeamGasPanelSetting());
    SeamGasPanel->OnHide = [this] {
        SetSeamGasPanelSetting(false);
        ShowSeamGasPanel(false);
    };
    VerticalTab->layout()->addWidget(beside);
    HorizontalTab->layout()->addWidget(HOutputArea);
    // 1. Captions.
    PageControl1->addTab(VerticalTab, GetStringTableText(5301));
    PageControl1->addTab(HorizontalTab, GetStringTableText(5302));
    CreateAlongPanelPage();
    // Screen readers name the pages and each drawing area by its page's caption.
    ui::SetAccessibleName(PageControl1, GetStringTableText(7623));
    ui::SetAccessibleName(VOutputArea, GetStringTableText(5301));
    ui::SetAccessibleName(HOutputArea, GetStringTableText(5302));
    for (ui::TPaintBox* area : {VOutputArea, HOutputArea}) {
        area->SetContentSize(1280, 1024);
        area->setFrameShape(QFrame::NoFrame);
        area->OnPaint = [this] { OutputAreaPaint(); };
        area->OnMouseDown = [this](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
            OutputAreaMouseDown(b, s, x, y);
        };
        area->OnMouseMove = [this](ui::TShiftState s, int x, int y) { OutputAreaMouseMove(s, x, y); };
        area->OnMouseUp = [this](ui::TMouseButton b, ui::TShiftState s, int x, int y) {
            OutputAreaMouseUp(b, s, x, y);
        };
        area->OnDblClick = [this] { OutputAreaDblClick(); };
        area->OnMouseLeave = [this] { OutputAreaMouseLeave(); };
        // Key preview: the form sees every key of its pages first.
        area->OnKeyDown = [this](std::uint16_t k, ui::TShiftState s) { FormKeyDown(k, s); };
        area->OnKeyUp = [this](std::uint16_t k, ui::TShiftState s) { FormKeyUp(k, s); };
        area->OnKeyPress = [this](QChar c) { FormKeyPress(c); };
    }
    VOutputArea->OnResize = [this] { VScrollBoxResize(); };
    AnimateTimer = new QTimer(this);
    AnimateTimer->setSingleShot(true);
    AnimateTimer->setTimerType(Qt::PreciseTimer); // a step's delay as given, without a coarse timer's slack
    connect(AnimateTimer, &QTimer::timeout, this, [this] { AnimateTimerTimer(); });
    AnimateForm = new TAnimateForm(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });

    // 2. The data module.
    try {
        ChildData = std::make_unique<TChildData>(databaseFile);
    } catch (const std::exception&) {
        // Told when the project is loaded: a value the datasets cannot hold is named then.
        ChildDataFailed = true;
        ChildData.reset();
    }
    // 3, 4. The manager on the vertical page.
    try {
        DrawableManager = std::make_unique<TDrawableManager>(
            VOutputArea->horizontalScrollBar(), VOutputArea->verticalScrollBar(), &VOutputArea->Canvas());
        DrawableManager->SetCaretWindow(VOutputArea);
        DrawableManager->SetView(vwVertical);
        DrawableManager->PaintAll(true);
        DrawableManager->SetOnCreated([this](TDynamicDrawable* d) { InitNewDrawable(d); });
        DrawableManager->SetOnChanged([this](TDynamicDrawable* d) { AnnotationsChanged(d); });
    } catch (const std::exception&) {
        ui::ShowMessageBox(this, QStringLiteral("Exception 2 in TChildForm::FormCreate."), windowTitle());
        DrawableManager.reset();
    }
}

TChildForm::~TChildForm() {
    if (!Closed) Host.WindowClosing(*this);
    Animation.reset(); // its model goes before the snapshot
    // The drawables go before the snapshot they paint from.
    Scene.reset();
    DrawableManager.reset();
    AllData.reset();
    Conversion.reset();
    ChildData.reset();
}

namespace {

// The stored value of the project that no field can hold, read with SQL before any dataset reads it.
std::optional<TStoredValueRefusal> StoredValueRefusal(const TChildData* data, const QString& file,
                                                      int projectId) {
    try {
        if (data) return CheckStoredNumbers(data->Connection, projectId);
        TConnection connection;
        connection.Open(file, TConnection::TOpenMode::ReadOnly);
        return CheckStoredNumbers(connection, projectId);
    } catch (const std::exception&) {
        return std::nullopt; // a file that cannot be read says so where it is opened
    }
}

QString FormatText(int id, const QString& argument) {
    return QString::fromStdString(
        FormatMessage(GetStringTableText(id).toStdString(), {argument.toStdString()}));
}

} // namespace

bool TChildForm::LoadProject(int projectId) {
    const std::optional<TStoredValueRefusal> refused =
        StoredValueRefusal(ChildData.get(), DatabaseFile, projectId);
    if (!ChildData || !DrawableManager) {
        if (refused)
            ui::ShowMessageBox(this, FormatText(6184, refused->Message), windowTitle(),
                               ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
        else if (ChildDataFailed)
            ui::ShowMessageBox(this, QStringLiteral("Exception 1 in TChildForm::FormCreate."), windowTitle());
        return false;
    }
    try {
        if (!ChildData->LocateProject(projectId)) return false;
        ProjectID = projectId;
        TLoadedProject loaded = ostrel::LoadProject(*ChildData);
        AllData = std::move(loaded.AllData);
        Conversion = std::move(loaded.Conversion);
        Scene = std::make_unique<TSectionScene>(*DrawableManager, *AllData, this, &ChildData->Connection);
    } catch (const std::exception&) {
        if (!refused) throw;
        // The datasets cannot read the value either: the window has nothing to show or correct.
        Scene.reset();
        AllData.reset();
        Conversion.reset();
        ui::ShowMessageBox(this, FormatText(6184, refused->Message), windowTitle(), ui::TMessageButtons::Ok,
                           ui::TMessageIcon::Warning);
        return false;
    }
    SetStatus(2, GetStringTableText(GetUnits() == 2 ? 6001 : 6000));
    if (refused) OfferCorrection(refused->Message, refused->Table);
    return true;
}

void TChildForm::OfferCorrection(const QString& message, const QString& table) {
    int page = -1;
    if (table == QLatin1String("WORKING_SEAM") || table == QLatin1String("LONGWALL") ||
        table == QLatin1String("FLOOR"))
        page = TDataForm::Geometry;
    else if (table == QLatin1String("LITHOLOGY"))
        page = TDataForm::Lithology;
    else if (table == QLatin1String("SEAM"))
        page = TDataForm::CoalSeams;
    const bool options = table == QLatin1String("OPTIONS");
    // The geology sets and formulae are corrected in their own windows, and a view-only window
    // corrects nothing.
    if ((page < 0 && !options) || ViewOnly) {
        ui::ShowMessageBox(this, FormatText(6185, message), windowTitle(), ui::TMessageButtons::Ok,
                           ui::TMessageIcon::Warning);
        return;
    }
    if (ui::ShowMessageBox(this, FormatText(6183, message), windowTitle(), ui::TMessageButtons::YesNo,
                           ui::TMessageIcon::Warning) != ui::mrYes)
        return;
    // Once the window is shown, as the Data menu would open it.
    QTimer::singleShot(0, this, [this, page, options] {
        if (options)
            ShowOptionsForm();
        else
            ShowDataForm(page);
    });
}

int TChildForm::GetUnits() const {
    return AllData && AllData->OptionsData->Units == 2 ? 2 : 1;
}

int TChildForm::GetSeamDepthInUnits() const {
    if (!AllData) return 0;
    const float depth = AllData->WorkingSeamData->SeamDepth;
    return TruncToInt(GetUnits() == 2 ? depth * kFeetPerMetreDisplay : depth);
}

void TChildForm::SetStatus(int panel, const QString& text) {
    if (Host.IsActive(*this)) Host.SetStatusText(panel, text);
}

ui::TPaintBox* TChildForm::ActiveOutputArea() const {
    return PageControl1->currentWidget() == HorizontalTab ? HOutputArea : VOutputArea;
}

bool TChildForm::OnAlongPanelPage() const {
    return AlongPanelTab && PageControl1->currentWidget() == AlongPanelTab;
}

// ---- commands' state ----

void TChildForm::UpdateActions() {
    if (!Host.IsActive(*this)) return;
    Host.CommandStatesChanged(*this);
    RefreshOwnStatus();
}

TProjectWindowState TChildForm::CommandState() const {
    TProjectWindowState state;
    state.Busy = Busy;
    state.HasSection = Statics() && Statics()->Map;
    state.HasSelection = DrawableManager && DrawableManager->GetSelected();
    state.ViewOnly = ViewOnly;
    if (OnAlongPanelPage()) {
        state.DrawablesPage = false;
        state.HasSection = AlongPanelTab->HasPlot() && !AlongPanelTab->IsComputing();
        state.HasSelection = false;
    }
    return state;
}

void TChildForm::RefreshStatus() {
    // The panel follows the user's choice, which another window may have changed while this one was
    // in the background. Read here, when the window becomes active, and not at every change of state:
    // reading the settings cost a Goto more than its model.
    ShowSeamGasPanel(SeamGasPanelSetting());
    RefreshOwnStatus();
}

void TChildForm::RefreshOwnStatus() {
    // The page marks follow this window's page.
    CheckPageCommands();
    if (AllData) SetStatus(2, GetStringTableText(GetUnits() == 2 ? 6001 : 6000));
    const bool current = OnAlongPanelPage() ? AlongPanelTab->IsCurrent() : ResultsCurrent;
    SetStatus(1, current ? QString() : GetStringTableText(207));
    ShowAnimationProgress();
    if (Host.PropertyFormVisible()) RefreshPropertyForm();
}

// ---- pages ----

bool TChildForm::PageControl1Changing() {
    return !Busy;
}

void TChildForm::CheckPageCommands() {
    QWidget* page = PageControl1->currentWidget();
    Host.SetActionChecked(QLatin1String(kViewVerticalCommand), page == VerticalTab);
    Host.SetActionChecked(QLatin1String(kViewHorizontalCommand), page == HorizontalTab);
    Host.SetActionChecked(QLatin1String(kViewAlongPanelCommand), OnAlongPanelPage());
}

void TChildForm::ApplyPage(bool vertical) {
    CheckPageCommands();
    if (!DrawableManager) return;
    ui::TPaintBox* area = vertical ? VOutputArea : HOutputArea;
    const int view = vertical ? vwVertical : vwHorizontal;
    // The page already shown holds its picture: deselecting repaints what it changes, and a whole
    // repaint here would only be drawn again by the section that a Goto computes next.
    const bool shown = DrawableManager->GetCanvas() == &area->Canvas() && DrawableManager->GetView() == view;
    DrawableManager->SetScrollBars(area->horizontalScrollBar(), area->verticalScrollBar());
    DrawableManager->SetCanvas(&area->Canvas());
    DrawableManager->SetView(view);
    DrawableManager->SetCaretWindow(area);
    if (Host.PropertyFormVisible()) RefreshPropertyForm();
    DrawableManager->SetAllSelected(false, false, nullptr);
    if (shown) return;
    DrawableManager->PaintAll(true);
    area->update();
}

void TChildForm::PageControl1Change() {
    if (OnAlongPanelPage()) {
        // No drawable is painted or picked here; the manager stays on the vertical page meanwhile.
        CheckPageCommands();
        if (DrawableManager) DrawableManager->SetAllSelected(false, false, nullptr);
        AlongPanelTab->Shown();
        AlongPanelWasShown = true;
        UpdateActions();
        return;
    }
    const bool vertical = PageControl1->currentWidget() != HorizontalTab;
    ApplyPage(vertical);
    // Back from the page without drawables, however the page was changed: the Draw commands return.
    if (std::exchange(AlongPanelWasShown, false)) UpdateActions();
}

void TChildForm::ShowVerticalSection() {
    if (Busy) return;
    if (PageControl1->currentWidget() != VerticalTab)
        PageControl1->setCurrentWidget(VerticalTab); // runs PageControl1Change
    else
        PageControl1Change();
}

void TChildForm::ShowHorizontalSection() {
    if (Busy) return;
    if (PageControl1->currentWidget() != HorizontalTab)
        PageControl1->setCurrentWidget(HorizontalTab);
    else
        PageControl1Change();
}

void TChildForm::OutputAreaPaint() {
    if (!DrawableManager) return;
    // A picture being saved or printed leaves the scroll bars unset until its command ends; the page
    // on the screen keeps its scrolling meanwhile.
    ui::TPaintBox* area = ActiveOutputArea();
    if (DrawableManager->GetCanvas() == &area->Canvas())
        DrawableManager->SetScrollBars(area->horizontalScrollBar(), area->verticalScrollBar());
    DrawableManager->PaintAll(true);
}

void TChildForm::VScrollBoxResize() {
    // The paint box grows to the scroll box, never shrinks.
    const QSize v = VOutputArea->viewport()->size();
    VOutputArea->SetContentSize(std::max(VOutputArea->ContentWidth(), v.width()),
                                std::max(VOutputArea->ContentHeight(), v.height()));
}

gfx::TSize TChildForm::VerticalViewport() const {
    return {VOutputArea->viewport()->width(), VOutputArea->viewport()->height()};
}
gfx::TSize TChildForm::HorizontalViewport() const {
    return {HOutputArea->viewport()->width(), HOutputArea->viewport()->height()};
}
void TChildForm::SetVerticalArea(gfx::TSize size) {
    VOutputArea->SetContentSize(size.cx, size.cy);
}
void TChildForm::SetHorizontalArea(gfx::TSize size) {
    HOutputArea->SetContentSize(size.cx, size.cy);
}

// ---- other commands ----

void TChildForm::ZoomSections() {
    if (Busy || !Statics() || !Statics()->Map) return;
    TZoomForm& form = Host.ZoomForm();
    form.Prepare();
    if (ui::RunModalDialog(form) != ui::mrOk) return;
    Statics()->ZoomSections(form.GetZoom(), form.GetFit(), PageControl1->currentWidget() == HorizontalTab);
    ActiveOutputArea()->update();
    StoreAnnotations();
}

void TChildForm::ShowDataForm(int page) {
    if (Busy || !AllData || ViewOnly) return;
    const bool ok = Host.RunDataForm(*this, page);
    InputsChecked = 0; // checked again from what the dialog stored
    if (!ok) return;
    AllData->Load();
    AlongPanelDataChanged();
    if (Statics() && Statics()->Map) {
        ResultsCurrent = false;
        SetStatus(1, GetStringTableText(207));
    }
}

void TChildForm::ShowOptionsForm() {
    if (Busy || !AllData || ViewOnly) return;
    const std::int32_t formulaBefore = AllData->OptionsData->ConversionFormulaID;
    const bool stored = Host.RunOptionsForm(*this, !HasAnnotations());
    InputsChecked = 0;
    if (!stored) return;
    AllData->Load();
    const TOptionsData& options = *AllData->OptionsData;
    ChildData->LocateGeologySet(options.GeologySetID);
    ChildData->LocateConversionFormula(options.ConversionFormulaID);
    Conversion->Load();
    AlongPanelDataChanged();
    SetStatus(2, GetStringTableText(GetUnits() == 2 ? 6001 : 6000));
    if (Statics() && Statics()->Map) {
        Statics()->RefreshAfterOptions();
        // The seam gas table is renewed from the cells shown, with the new threshold, density and
        // units, as long as those cells still belong to the project's seams (no data edit since).
        if (ResultsCurrent) SeamGasPanel->ShowTable(ComputeSeamGas(*AllData), GetUnits() == 2);
        // The floor model derives the roof strength through the formula.
        if (options.ConversionFormulaID != formulaBefore) {
            ResultsCurrent = false;
            SetStatus(1, GetStringTableText(207));
        }
    }
    ActiveOutputArea()->update();
}

void TChildForm::ShowExportForm() {
    if (Busy || !Statics() || !Statics()->Map) return;
    if (!Host.RunExportForm(*this)) return;
    // What went where: the set the cells of the shown model were written into.
    const std::size_t cells = AllData->CalculationSetData->ModelOption == 1
                                  ? AllData->CalculatedStressData->Items.size()
                                  : AllData->CalculatedFractureData->Items.size();
    SetStatus(0, QString::fromStdString(FormatMessage(
                     GetStringTableText(6105).toStdString(),
                     {static_cast<std::int64_t>(cells),
                      static_cast<std::int64_t>(AllData->CalculationSetData->CalculationSetID)})));
}

void TChildForm::SetDrawingTool(int toolNumber) {
    HandTool = toolNumber < 0;
    if (!HandTool) SelectTool(toolNumber);
}

int TChildForm::DrawingTool() const {
    if (HandTool) return -1;
    return DrawableManager ? DrawableManager->GetMode() : 0;
}

void TChildForm::SelectTool(int tool) {
    if (DrawableManager) DrawableManager->SetMode(static_cast<std::int8_t>(tool));
}

void TChildForm::BringForward() {
    if (Busy || !DrawableManager) return;
    DrawableManager->ChangeZOrder(true, 1);
    DrawableManager->PaintAll(true);
    ActiveOutputArea()->update();
    StoreAnnotations();
}

void TChildForm::SendBack() {
    if (Busy || !DrawableManager) return;
    DrawableManager->ChangeZOrder(true, -1);
    DrawableManager->PaintAll(true);
    ActiveOutputArea()->update();
    StoreAnnotations();
}

void TChildForm::ToggleGrid() {
    if (Busy || !Statics()) return;
    Statics()->ToggleGrid();
    ActiveOutputArea()->update();
}

// ---- closing ----

bool TChildForm::TntFormCloseQuery() const {
    return !Busy;
}

bool TChildForm::FormClose() {
    if (Closed) return true;
    try {
        SaveDrawables();
    } catch (const EDatabaseError& e) {
        const int answer =
            ui::ShowMessageBox(this,
                               QString::fromStdString(FormatMessage(GetStringTableText(5304).toStdString(),
                                                                    {e.Message.toStdString()})),
                               windowTitle(), ui::TMessageButtons::YesNo, ui::TMessageIcon::Warning);
        if (answer != ui::mrYes) return false;
    }
    RememberShownSection();
    SetStatus(1, QString());
    SetStatus(2, QString());
    Host.WindowClosing(*this);
    AnimateForm->hide();
    Closed = true;
    return true;
}

void TChildForm::EndSession() {
    // An animation stops between its steps; a step or a model run in progress cannot be left
    // half-way, so a busy window stores what it holds and closes no further.
    StopAnimation();
    if (Busy) {
        try {
            SaveDrawables();
        } catch (const EDatabaseError&) {
        }
        RememberShownSection();
        return;
    }
    FormClose(); // its questions are answered by the caller
}

void TChildForm::closeEvent(QCloseEvent* event) {
    if (!TntFormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace ostrel
