#include "app/main_form.h"

#include "app/about_form.h"
#include "app/actions.h"
#include "app/command_check.h"
#include "app/help_window.h"
#include "app/main_data.h"
#include "app/main_data_rules.h"
#include "app/project_manager.h"
#include "app/settings.h"
#include "app/text_format.h"
#include "common/number_format.h"
#include "data/seed.h"
#include "data/string_table.h"
#include "dialogs/conversion_formula_form.h"
#include "dialogs/geology_sets_form.h"
#include "dialogs/help_topic.h"
#include "platform/db/errors.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/file_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace ostrel {

using namespace ui;

namespace {

// The project's name on its frame, whose caption may say more (view only).
constexpr char kProjectNameProperty[] = "ostrelProjectName";

enum class TFileKind { Other, Database, LasLog };

// By content where it can be read (a renamed file is still what it is), else by its ending.
TFileKind KindOf(const QString& file) {
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(16);
        if (head == QByteArray("SQLite format 3", 16)) return TFileKind::Database;
        if (head.trimmed().startsWith("~V")) return TFileKind::LasLog;
    }
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("mdb")   ? TFileKind::Database
           : suffix == QLatin1String("las") ? TFileKind::LasLog
                                            : TFileKind::Other;
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

} // namespace

TMainForm::TMainForm(TMainData& mainData, const QString& databaseFile, QWidget* parent)
    : QMainWindow(parent), MainData(mainData), DatabaseFile(databaseFile) {
    setObjectName(QStringLiteral("MainForm"));
    MdiArea_ = new QMdiArea(this);
    MdiArea_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea_);
    SetHelpTopicHandler(
        [this](const QString& anchor, QWidget* asker) { HelpWindow()->ShowTopic(anchor, asker); });
    // A command name missing from the table, or a command without its handler, is a programming fault.
    for (const QString& fault : CommandTableFaults())
        ReportCommandFault(fault);
    ActionList1 = CreateActions(this);
    for (auto it = ActionList1.cbegin(); it != ActionList1.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { Execute(name); });
    }
    Menus = BuildMainMenu(menuBar(), ActionList1);
    connect(Menus.value(QStringLiteral("Window1")), &QMenu::aboutToShow, this,
            [this] { UpdateWindowList(); });
    // Right under Open Database.
    Recent = new QMenu(GetStringTableText(6315, false), this);
    Recent->setObjectName(QStringLiteral("RecentDatabases1"));
    if (QMenu* file = Menus.value(QStringLiteral("File1"))) {
        const QList<QAction*> items = file->actions();
        const qsizetype at = items.indexOf(Action(QStringLiteral("FileOpenDatabase")));
        file->insertMenu(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, Recent);
    }
    FillRecentMenu();
    setAcceptDrops(true);
    GeometryTimer = new QTimer(this);
    GeometryTimer->setSingleShot(true);
    GeometryTimer->setInterval(500);
    connect(GeometryTimer, &QTimer::timeout, this, [this] { SaveWindowGeometry(*this); });
    ToolBar1 = addToolBar(QString());
    BuildToolBar(ToolBar1, ActionList1);
    for (int width : {250, 250, 75, 50}) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(Panels.size()));
        panel->setFixedWidth(width);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel);
        Panels << panel;
    }
    statusBar()->setSizeGripEnabled(true);
    SetAccessibleName(MdiArea_, GetStringTableText(7900));
    SetAccessibleName(ToolBar1, GetStringTableText(7901));
    SetAccessibleName(statusBar(), GetStringTableText(7902));
    ApplyInitialChecks(ActionList1);
    FormCreate();
    Host = CreateProjectWindowHost(*this, *MdiArea_, this);
    ProjectWindowFactory = [this](const QString& file) { return CreateProjectWindow(*Host, file); };
    AboutForm = std::make_unique<TAboutForm>(this);
    GeoTblForm =
        std::make_unique<TGeoTblForm>(MainData.GEOLOGY_SETTbl.get(), MainData.GEOLOGYTbl.get(), this);
    ConvTblForm =
        std::make_unique<TConvTblForm>(MainData.CONVERSION_FORMULATbl.get(), MainData.SV_CONVERSIONTbl.get(),
                                       MainData.UCS_CONVERSIONTbl.get(), this);
    ProjectManager_ = std::make_unique<TProjectManager>(
        MainData, [this](const QString& n) { return OpenProject(n); }, this);
    if (!RestoreWindowGeometry(*this)) FirstRunGeometry();
    GeometryTimer->stop(); // restoring is no change
    connect(MdiArea_, &QMdiArea::subWindowActivated, this, [this] { ScreenActiveFormChange(); });
    // Queued: focus moves while widgets are being destroyed.
    connect(
        qApp, &QApplication::focusChanged, this, [this] { ScreenActiveFormChange(); }, Qt::QueuedConnection);
    SetProjectOpenQuery([this](const QString& n) { return IsProjectOpen(n); });
    ScreenActiveFormChange();
}

TMainForm::~TMainForm() {
    SetProjectOpenQuery({});
    SetHelpTopicHandler({});
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(MdiArea_, nullptr, this, nullptr);
    // Project windows go before the dialogs and data they use.
    // Closed windows whose deletion is still pending are among them.
    const auto windows = Windows;
    Windows.clear();
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        disconnect(it.value()->Widget(), nullptr, this, nullptr);
        delete it.key();
    }
}

void TMainForm::FormCreate() {
    setWindowTitle(GetStringTableText(2000, false));
    LocaliseCaptions(ActionList1, Menus);
}

QStatusBar* TMainForm::StatusBar() const {
    return const_cast<TMainForm*>(this)->statusBar();
}

QLabel* TMainForm::StatusPanel(int index) const {
    return Panels.value(index);
}

int TMainForm::ProjectWindowCount() const {
    // A closed window is hidden before it is deleted; it no longer counts.
    int n = 0;
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (Windows.contains(sub) && !sub->isHidden()) ++n;
    return n;
}

QList<TProjectWindow*> TMainForm::ProjectWindows() const {
    QList<TProjectWindow*> list;
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (Windows.contains(sub) && !sub->isHidden()) list << Windows.value(sub);
    return list;
}

TProjectWindow* TMainForm::ActiveProjectWindow() const {
    QMdiSubWindow* sub = MdiArea_->currentSubWindow();
    return sub && !sub->isHidden() ? Windows.value(sub) : nullptr;
}

bool TMainForm::IsProjectOpen(const QString& name) const {
    for (auto it = Windows.cbegin(); it != Windows.cend(); ++it)
        if (!it.key()->isHidden() &&
            it.key()->property(kProjectNameProperty).toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TMainForm::FirstRunGeometry() {
    // Most of the screen's free area, centred: room for a section beside its table.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return resize(641, 480);
    const QRect free = screen->availableGeometry();
    const QSize size(std::max(641, free.width() * 9 / 10), std::max(480, free.height() * 9 / 10));
    resize(size.boundedTo(free.size()));
    move(free.center() - rect().center());
}

void TMainForm::ScreenActiveFormChange() {
    UpdateEnabledStates();
    TProjectWindow* active = ActiveProjectWindow();
    if (!active) return;
    // The Draw menu and the toolbar show the active window's tool.
    const int tool = active->DrawingTool();
    for (const QString& name : DrawingToolActions())
        if (const TActionDef* def = FindActionDef(name);
            def && (def->ToolNumber == tool || (tool < 0 && name == QLatin1String(kDrawHandCommand)))) {
            CheckInGroup(ActionList1, DrawingToolActions(), name);
            break;
        }
    active->RefreshStatus();
}

void TMainForm::UpdateEnabledStates() {
    TCommandContext context;
    context.HasProjectWindow = ProjectWindowCount() > 0;
    context.ReadOnlyFile = schema::IsReadOnly(MainData.Access);
    TProjectWindowState state;
    if (const TProjectWindow* active = ActiveProjectWindow()) {
        state = active->CommandState();
        context.Active = &state;
    }
    ApplyEnabledStates(ActionList1, context);
}

bool TMainForm::OpenProject(const QString& name) {
    if (IsProjectOpen(name)) {
        ShowMessageBox(nullptr, GetStringTableText(206, false), name, TMessageButtons::Ok,
                       TMessageIcon::Warning);
        return false;
    }
    QMdiSubWindow* sub = nullptr;
    try {
        std::unique_ptr<TProjectWindow> window = ProjectWindowFactory(DatabaseFile);
        if (!window) return false;
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(window->Widget());
        TProjectWindow* project = window.release(); // owned by the sub-window from here
        sub->setProperty(kProjectNameProperty, name);
        sub->setWindowTitle(name);
        project->Widget()->setWindowTitle(name); // the caption of the window's own messages
        sub->setWindowIcon(windowIcon());
        // The frame's own menu takes keys of the command table on some desktops (Ctrl+W closes it
        // there): two actions on one key would make the key do nothing.
        if (QMenu* frameMenu = sub->systemMenu())
            for (QAction* a : frameMenu->actions())
                for (const QAction* command : std::as_const(ActionList1))
                    if (!a->shortcut().isEmpty() && command->shortcuts().contains(a->shortcut()))
                        a->setShortcut(QKeySequence());
        Windows.insert(sub, project);
        // Forgotten as soon as the project window goes, before its frame does.
        connect(project->Widget(), &QObject::destroyed, this, [this, sub] {
            Windows.remove(sub);
            ProjectLocks.erase(sub);
            ScreenActiveFormChange();
        });
        const int projectID = MainData.PROJECTTbl->FieldByName(QStringLiteral("Project ID"))->AsInteger();
        auto lock = std::make_unique<TProjectLock>(DatabaseFile, projectID);
        // A holder on another machine cannot be seen from here: the user may know it is gone.
        if (lock->State() == TProjectLock::TState::HeldElsewhere && !lock->OtherHost().isEmpty() &&
            ShowMessageBox(nullptr,
                           QString::fromStdString(FormatMessage(
                               GetStringTableText(kProjectOpenOnOtherHostTextID, false).toStdString(),
                               {lock->Holder().toStdString()})),
                           name, TMessageButtons::YesNo, TMessageIcon::Warning) == mrYes)
            lock->Break();
        if (lock->State() == TProjectLock::TState::HeldElsewhere) {
            ShowMessageBox(nullptr, GetStringTableText(kProjectOpenElsewhereTextID, false), name,
                           TMessageButtons::Ok, TMessageIcon::Information);
            project->SetViewOnly(true);
            sub->setWindowTitle(name + QLatin1Char(' ') + GetStringTableText(6104, false));
        } else if (!lock->TakenOver().isEmpty()) {
            ShowMessageBox(nullptr,
                           QString::fromStdString(FormatMessage(
                               GetStringTableText(kProjectLockTakenOverTextID, false).toStdString(),
                               {lock->TakenOver().toStdString()})),
                           name, TMessageButtons::Ok, TMessageIcon::Information);
        }
        ProjectLocks[sub] = std::move(lock);
        // A window whose project cannot be loaded is closed and freed: left open, its commands
        // would work on data it does not have.
        if (!project->LoadProject(projectID)) {
            delete sub;
            return false;
        }
        // The new window draws with the tool the Draw menu shows, before its activation makes the menu follow
        // it.
        for (const QString& tool : DrawingToolActions()) {
            const TActionDef* def = FindActionDef(tool);
            if (Action(tool)->isChecked() && def) project->SetDrawingTool(def->ToolNumber);
        }
        MdiArea_->addSubWindow(sub);
        // The section fills the frame: maximised, or tiled with the others when the user tiled.
        if (Tiling) {
            sub->show();
            TileWindows(*Tiling);
        } else {
            sub->showMaximized();
        }
        MdiArea_->setActiveSubWindow(sub);
        ScreenActiveFormChange();
        project->Opened();
        ScreenActiveFormChange();
        return true;
    } catch (...) {
        delete sub;
        return false;
    }
}

void TMainForm::Execute(const QString& name) {
    const TActionDef* def = FindActionDef(name);
    if (!def) {
        ReportCommandFault(QStringLiteral("the main window executes the unknown command %1").arg(name));
        return;
    }
    if (def->Main) (this->*def->Main)(*def);
    if (def->ProjectWindow)
        if (TProjectWindow* active = ActiveProjectWindow()) active->ExecuteCommand(name);
}

void TMainForm::ShowProjectManager(const TActionDef&) {
    ProjectManager_->Reload();
    RunModalDialog(*ProjectManager_);
}

void TMainForm::Exit(const TActionDef&) {
    close();
}

void TMainForm::OpenDatabase(const TActionDef&) {
    QFileDialog dialog(this, GetStringTableText(6316, false));
    dialog.setObjectName(QStringLiteral("OpenDatabaseDialog"));
    dialog.setNameFilters({GetStringTableText(6318, false), GetStringTableText(6319, false)});
    // A name that does not exist yet is a new database.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(QFileInfo(DatabaseFile).absolutePath());
    PrepareFileDialog(dialog, QStringLiteral("database"));
    if (RunModalDialog(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return;
    RememberFileDialog(dialog, QStringLiteral("database"));
    QString file = dialog.selectedFiles().front();
    if (!QFileInfo::exists(file)) {
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".mdb");
        if (ShowMessageBox(this, FormatStringTableText(6320, {QDir::toNativeSeparators(file)}),
                           GetStringTableText(6317, false), TMessageButtons::YesNo,
                           TMessageIcon::Question) != mrYes)
            return;
        try {
            CreateDatabase(file, TCreateOptions{});
        } catch (const EDatabaseError& e) {
            ShowMessageBox(this, e.Message, GetStringTableText(6317, false), TMessageButtons::Ok,
                           TMessageIcon::Error);
            return;
        }
    }
    OpenDatabaseFile(file);
}

bool TMainForm::OpenDatabaseFile(const QString& file) {
    const QFileInfo next(file);
    if (next.canonicalFilePath() == QFileInfo(DatabaseFile).canonicalFilePath()) return true;
    if (!OpenDatabaseHandler || !CloseProjectWindows()) return false;
    GeometryTimer->stop();
    SaveWindowGeometry(*this);
    // The handler replaces this window later, outside its own command.
    OpenDatabaseHandler(next.absoluteFilePath());
    return true;
}

void TMainForm::FillRecentMenu() {
    Recent->clear();
    const QString current = QFileInfo(DatabaseFile).absoluteFilePath();
    int n = 0;
    for (const QString& file : RecentDatabases()) {
        ++n;
        QString caption = QDir::toNativeSeparators(file);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = Recent->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setData(file);
        // A file that has gone cannot be opened; the one open now needs no opening.
        a->setEnabled(file != current && QFileInfo(file).isFile());
        connect(a, &QAction::triggered, this, [this, file] { OpenDatabaseFile(file); });
    }
    if (n == 0) Recent->addAction(GetStringTableText(6322, false))->setEnabled(false);
}

bool TMainForm::OpenDroppedFile(const QString& file, const QPoint& at) {
    switch (KindOf(file)) {
    case TFileKind::Database:
        return OpenDatabaseFile(file);
    case TFileKind::LasLog: {
        TProjectWindow* target = ActiveProjectWindow();
        const QPoint inArea = MdiArea_->viewport()->mapFrom(this, at);
        for (QMdiSubWindow* sub : MdiArea_->subWindowList(QMdiArea::StackingOrder))
            if (!sub->isHidden() && sub->geometry().contains(inArea) && Windows.contains(sub)) {
                target = Windows.value(sub); // the last one found is the one on top
            }
        if (!target) {
            ShowMessageBox(this, GetStringTableText(6323, false), GetStringTableText(6317, false),
                           TMessageButtons::Ok, TMessageIcon::Information);
            return false;
        }
        for (auto it = Windows.cbegin(); it != Windows.cend(); ++it)
            if (it.value() == target) MdiArea_->setActiveSubWindow(it.key());
        target->ImportLasFile(file);
        return true;
    }
    case TFileKind::Other:
        break;
    }
    ShowMessageBox(this, FormatStringTableText(6321, {QDir::toNativeSeparators(file)}),
                   GetStringTableText(6317, false), TMessageButtons::Ok, TMessageIcon::Warning);
    return false;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // Once the drag has ended: an import's dialog or a new database must not run inside it.
    const QString file = files.front();
    const QPoint at = event->position().toPoint();
    QTimer::singleShot(0, this, [this, file, at] { OpenDroppedFile(file, at); });
}

void TMainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (GeometryTimer && isVisible()) GeometryTimer->start();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (GeometryTimer && isVisible()) GeometryTimer->start();
}

void TMainForm::EndSession(int signal) {
    // Nobody is there to answer: a row its rules refuse is given up, a drawing that cannot be
    // stored is left, and the program ends.
    TScopedAnswerer unattended(
        [](const TMessageRequest& r) {
            return r.Buttons == TMessageButtons::YesNo || r.Buttons == TMessageButtons::YesNoCancel
                       ? int(mrYes)
                       : int(mrOk);
        },
        [](QDialog&) { return int(mrCancel); });
    Host->EndSession();
    GeoTblForm->StorePending();
    ConvTblForm->StorePending();
    for (TProjectWindow* window : ProjectWindows())
        window->EndSession();
    ProjectLocks.clear();
    GeometryTimer->stop();
    SaveWindowGeometry(*this);
    QCoreApplication::exit(signal > 0 ? 128 + signal : 0);
}

void TMainForm::ShowToolWindow(QWidget* tool) {
    tool->show();
    tool->raise();
    tool->activateWindow();
}

void TMainForm::ShowGeologySets(const TActionDef&) {
    ShowToolWindow(GeoTblForm.get());
}

void TMainForm::ShowConversionFormulas(const TActionDef&) {
    ShowToolWindow(ConvTblForm.get());
}

void TMainForm::ChooseAnalysis(const TActionDef& command) {
    CheckInGroup(ActionList1, AnalysisActions(), QLatin1String(command.Name));
}

void TMainForm::ChooseView(const TActionDef& command) {
    // The active project window then shows the page.
    CheckInGroup(ActionList1, ViewActions(), QLatin1String(command.Name));
}

void TMainForm::ChooseDrawingTool(const TActionDef& command) {
    CheckInGroup(ActionList1, DrawingToolActions(), QLatin1String(command.Name));
    // The drag tool's number is -1.
    if (TProjectWindow* active = ActiveProjectWindow()) active->SetDrawingTool(command.ToolNumber);
}

void TMainForm::CascadeWindows(const TActionDef&) {
    Tiling.reset();
    MdiArea_->cascadeSubWindows();
}

void TMainForm::TileHorizontally(const TActionDef&) {
    TileWindows(false);
}

void TMainForm::TileVertically(const TActionDef&) {
    TileWindows(true);
}

void TMainForm::CloseWindow(const TActionDef&) {
    if (QMdiSubWindow* sub = MdiArea_->currentSubWindow()) sub->close();
}

void TMainForm::ShowHelpContents(const TActionDef&) {
    HelpWindow()->ShowContents();
}

void TMainForm::OpenWebSite(const TActionDef&) {
    OpenAddress(WebSiteAddress(), QString());
}

void TMainForm::WriteEMail(const TActionDef&) {
    OpenAddress(EMailAddress(), QStringLiteral("mailto:"));
}

void TMainForm::ShowAbout(const TActionDef&) {
    RunModalDialog(*AboutForm);
}

void TMainForm::TileWindows(bool sideBySide) {
    Tiling = sideBySide;
    QList<QMdiSubWindow*> tiles;
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (!sub->isHidden() && !sub->isMinimized()) tiles << sub;
    if (tiles.isEmpty()) return;
    const QRect area = MdiArea_->viewport()->rect();
    const int n = static_cast<int>(tiles.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = tiles[i];
        if (sub->isMaximized()) sub->showNormal();
        if (sideBySide) {
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            sub->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            sub->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

void TMainForm::ArrangeIcons(const TActionDef&) {
    const QRect area = MdiArea_->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* sub : MdiArea_->subWindowList()) {
        if (!sub->isMinimized()) continue;
        const QSize s = sub->size();
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        sub->move(x, y - s.height());
        x += s.width();
    }
}

void TMainForm::UpdateWindowList() {
    QMenu* menu = Menus.value(QStringLiteral("Window1"));
    for (QAction* a : WindowListActions) {
        menu->removeAction(a);
        delete a;
    }
    WindowListActions.clear();
    int n = 0;
    for (QMdiSubWindow* sub : MdiArea_->subWindowList()) {
        if (sub->isHidden()) continue;
        if (n == 0) WindowListActions << menu->addSeparator();
        ++n;
        QString caption = sub->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(sub == MdiArea_->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { MdiArea_->setActiveSubWindow(sub); });
        WindowListActions << a;
    }
}

void TMainForm::OpenAddress(const QString& address, const QString& scheme) {
    const QUrl url(scheme.isEmpty() || address.startsWith(scheme) ? address : scheme + address);
    if (!QDesktopServices::openUrl(url))
        ShowMessageBox(this, FormatStringTableText(7029, {url.toString()}), windowTitle(),
                       TMessageButtons::Ok, TMessageIcon::Warning);
}

THelpWindow* TMainForm::HelpWindow() {
    if (!Help) Help = new THelpWindow(this);
    return Help;
}

bool TMainForm::CloseProjectWindows() {
    // A row typed into a reference-table window is stored first; one that cannot be stored and that
    // the user keeps keeps the program running, with its window in front.
    if (!GeoTblForm->StorePending()) {
        ShowToolWindow(GeoTblForm.get());
        return false;
    }
    if (!ConvTblForm->StorePending()) {
        ShowToolWindow(ConvTblForm.get());
        return false;
    }
    // Every project window is asked in turn; one that refuses (it is busy) keeps the program running,
    // so that it can still store its annotations when it closes later.
    for (QMdiSubWindow* sub : MdiArea_->subWindowList()) {
        if (sub->isHidden()) continue;
        const TProjectWindow* window = Windows.value(sub);
        const bool busy = window && window->CommandState().Busy;
        if (!sub->close()) {
            ScreenActiveFormChange();
            // A busy window refuses silently otherwise; one that asked the user has said why.
            if (busy)
                ShowMessageBox(this, GetStringTableText(6106, false), windowTitle(), TMessageButtons::Ok,
                               TMessageIcon::Information);
            return false;
        }
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!CloseProjectWindows()) {
        event->ignore();
        return;
    }
    GeometryTimer->stop();
    SaveWindowGeometry(*this);
    event->accept();
}

} // namespace ostrel
