#include "app/main_form.h"

#include "app/about_form.h"
#include "app/actions.h"
#include "app/help_window.h"
#include "app/main_data.h"
#include "app/main_data_rules.h"
#include "app/project_manager.h"
#include "app/project_window_host.h"
#include "app/settings.h"
#include "app/text_format.h"
#include "data/string_table.h"
#include "dialogs/conversion_formula_form.h"
#include "dialogs/data_form/data_form.h"
#include "dialogs/geology_sets_form.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_runner.h"
#include "window/child_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace ostrel {

using namespace ui;

TMainForm::TMainForm(TMainData& mainData, const QString& databaseFile, QWidget* parent)
    : QMainWindow(parent), MainData(mainData), DatabaseFile(databaseFile) {
    setObjectName(QStringLiteral("MainForm"));
    MdiArea_ = new QMdiArea(this);
    MdiArea_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea_);
    ActionList1 = CreateActions(this);
    for (auto it = ActionList1.cbegin(); it != ActionList1.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { Execute(name); });
    }
    Menus = BuildMainMenu(menuBar(), ActionList1);
    connect(Menus.value(QStringLiteral("Window1")), &QMenu::aboutToShow, this,
            [this] { UpdateWindowList(); });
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
    Host = std::make_unique<TProjectWindowHost>(*this, *MdiArea_, this);
    ProjectWindowFactory = [this](const QString& file) { return std::make_unique<TChildForm>(*Host, file); };
    AboutForm = std::make_unique<TAboutForm>(this);
    GeoTblForm =
        std::make_unique<TGeoTblForm>(MainData.GEOLOGY_SETTbl.get(), MainData.GEOLOGYTbl.get(), this);
    ConvTblForm =
        std::make_unique<TConvTblForm>(MainData.CONVERSION_FORMULATbl.get(), MainData.SV_CONVERSIONTbl.get(),
                                       MainData.UCS_CONVERSIONTbl.get(), this);
    ProjectManager_ = std::make_unique<TProjectManager>(
        MainData, [this](const QString& n) { return OpenProject(n); }, this);
    if (!RestoreWindowGeometry(*this)) resize(641, 480);
    connect(MdiArea_, &QMdiArea::subWindowActivated, this, [this] { ScreenActiveFormChange(); });
    // Queued: focus moves while widgets are being destroyed.
    connect(
        qApp, &QApplication::focusChanged, this, [this] { ScreenActiveFormChange(); }, Qt::QueuedConnection);
    SetProjectOpenQuery([this](const QString& n) { return IsProjectOpen(n); });
    ScreenActiveFormChange();
}

TMainForm::~TMainForm() {
    SetProjectOpenQuery({});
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
        if (!it.key()->isHidden() && it.key()->windowTitle().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TMainForm::ScreenActiveFormChange() {
    ApplyEnabledRule(ActionList1, ProjectWindowCount());
    if (TProjectWindow* active = ActiveProjectWindow()) active->RefineCommandStates(*this);
    const TProjectWindow* current = ActiveProjectWindow();
    ApplyReadOnlyRule(ActionList1, schema::IsReadOnly(MainData.Access) || (current && current->ViewOnly));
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
        sub->setWindowTitle(name);
        project->Widget()->setWindowTitle(name); // the caption of the window's own messages
        sub->setWindowIcon(windowIcon());
        Windows.insert(sub, project);
        // Forgotten as soon as the project window goes, before its frame does.
        connect(project->Widget(), &QObject::destroyed, this, [this, sub] {
            Windows.remove(sub);
            ProjectLocks.erase(sub);
            ScreenActiveFormChange();
        });
        const int projectID = MainData.PROJECTTbl->FieldByName(QStringLiteral("Project ID"))->AsInteger();
        auto lock = std::make_unique<TProjectLock>(DatabaseFile, projectID);
        if (lock->State() == TProjectLock::TState::HeldElsewhere) {
            ShowMessageBox(nullptr, GetStringTableText(kProjectOpenElsewhereTextID, false), name,
                           TMessageButtons::Ok, TMessageIcon::Information);
            project->SetViewOnly(true);
        }
        ProjectLocks[sub] = std::move(lock);
        // A window whose project cannot be loaded is closed and freed: left open, its commands
        // would work on data it does not have.
        if (!project->LoadProject(projectID)) {
            delete sub;
            return false;
        }
        MdiArea_->addSubWindow(sub);
        sub->resize(MdiArea_->size() * 3 / 4);
        sub->show();
        MdiArea_->setActiveSubWindow(sub);
        // The new window draws with the tool the Draw menu shows.
        for (const QString& tool : DrawingToolActions()) {
            const TActionDef* def = FindActionDef(tool);
            if (Action(tool)->isChecked() && def && def->ToolNumber >= 0)
                project->SetDrawingTool(def->ToolNumber);
        }
        ScreenActiveFormChange();
        return true;
    } catch (...) {
        delete sub;
        return false;
    }
}

void TMainForm::Execute(const QString& name) {
    const TActionDef* def = FindActionDef(name);
    TProjectWindow* active = ActiveProjectWindow();
    auto inGroup = [&](const std::vector<QString>& g) {
        return std::find(g.begin(), g.end(), name) != g.end();
    };
    if (inGroup(DrawingToolActions())) {
        CheckInGroup(ActionList1, DrawingToolActions(), name);
        if (active && def->ToolNumber >= 0) active->SetDrawingTool(def->ToolNumber);
    } else if (inGroup(AnalysisActions())) {
        CheckInGroup(ActionList1, AnalysisActions(), name);
    } else if (inGroup(ViewActions())) {
        CheckInGroup(ActionList1, ViewActions(), name);
        if (active) active->ExecuteCommand(name);
    } else if (name == QLatin1String("FileProjectManager")) {
        ProjectManager_->Reload();
        RunModalDialog(*ProjectManager_);
    } else if (name == QLatin1String("FileExit")) {
        close();
    } else if (name == QLatin1String("WindowCascade")) {
        MdiArea_->cascadeSubWindows();
    } else if (name == QLatin1String("WindowTileHorizontal")) {
        TileWindows(false);
    } else if (name == QLatin1String("WindowTileVertical")) {
        TileWindows(true);
    } else if (name == QLatin1String("WindowArrange")) {
        ArrangeIcons();
    } else if (name == QLatin1String("WindowClose")) {
        if (QMdiSubWindow* sub = MdiArea_->currentSubWindow()) sub->close();
    } else if (name == QLatin1String("HelpContents")) {
        HelpWindow()->ShowContents();
    } else if (name == QLatin1String("HelpWebSite")) {
        OpenAddress(WebSiteAddress(), QString());
    } else if (name == QLatin1String("HelpEmail")) {
        OpenAddress(EMailAddress(), QStringLiteral("mailto:"));
    } else if (name == QLatin1String("HelpAbout")) {
        RunModalDialog(*AboutForm);
    } else if (name == QLatin1String("DataGeological") || name == QLatin1String("DataConversionFormulas")) {
        QWidget* tool = name == QLatin1String("DataGeological") ? static_cast<QWidget*>(GeoTblForm.get())
                                                                : static_cast<QWidget*>(ConvTblForm.get());
        tool->show();
        tool->raise();
        tool->activateWindow();
    } else if (active) {
        // The Data menu's three entries show the one project data dialog on their own page.
        static const QHash<QString, int> dataPages = {
            {QStringLiteral("DataGeometry"), TDataForm::Geometry},
            {QStringLiteral("DataLithology"), TDataForm::Lithology},
            {QStringLiteral("DataCoalSeams"), TDataForm::CoalSeams}};
        if (dataPages.contains(name)) Host->DataForm().SetPage(dataPages.value(name));
        active->ExecuteCommand(name);
    }
}

void TMainForm::TileWindows(bool sideBySide) {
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

void TMainForm::ArrangeIcons() {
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

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every project window is asked in turn; one that refuses (it is busy) keeps the program running,
    // so that it can still store its annotations when it closes later.
    for (QMdiSubWindow* sub : MdiArea_->subWindowList()) {
        if (sub->isHidden()) continue;
        if (!sub->close()) {
            event->ignore();
            ScreenActiveFormChange();
            return;
        }
    }
    SaveWindowGeometry(*this);
    event->accept();
}

} // namespace ostrel
