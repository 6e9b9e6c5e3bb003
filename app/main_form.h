#pragma once

// The main window: a multiple-document frame with the menu bar, the command list, the toolbar and the
// status bar. It routes commands to the active project window, keeps the commands' states, arranges
// the document windows and opens projects.

#include "app/command_states.h"
#include "app/menus.h"
#include "app/project_lock.h"
#include "window/child_form_host.h"
#include "window/project_window.h"

#include <QHash>
#include <QMainWindow>

#include <functional>

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace ostrel {

class TAboutForm;
class TGeoTblForm;
class TConvTblForm;
class THelpWindow;
class TMainData;
class TProjectManager;
struct TActionDef;

class TMainForm : public QMainWindow, public TCommandStates {
public:
    // databaseFile is the file the project windows open their own connections on.
    TMainForm(TMainData& mainData, const QString& databaseFile, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens the project named name in a new project window; PROJECTTbl must stand on its row.
    bool OpenProject(const QString& name);
    // Whether a project window is captioned name, ignoring case.
    bool IsProjectOpen(const QString& name) const;
    // Refreshes every command's enabled state; the active project window then brings its status up
    // to date.
    void ScreenActiveFormChange();

    QAction* Action(const QString& name) const override { return ActionList1.value(name); }
    QStatusBar* StatusBar() const override;
    QLabel* StatusPanel(int index) const override;
    // Evaluates every command's row of the command table from this window's state and the active
    // project window's.
    void UpdateEnabledStates() override;
    QMdiArea* MdiArea() const { return MdiArea_; }
    TProjectWindow* ActiveProjectWindow() const;
    int ProjectWindowCount() const;
    QList<TProjectWindow*> ProjectWindows() const;
    TProjectManager* ProjectManager() const { return ProjectManager_.get(); }
    THelpWindow* HelpWindow();

    // How project windows are made; the default is the project window over the database file.
    TProjectWindowFactory ProjectWindowFactory;
    // Called once this window's projects are closed, to open the database file in its place (the
    // desktop replaces the application data and this window). Without one nothing is opened.
    std::function<void(const QString& databaseFile)> OpenDatabaseHandler;
    const QString& DatabaseFileName() const { return DatabaseFile; }

    // Opens another database (or this one: nothing happens) after closing the project windows as
    // Exit does; false when one of them refuses (its reason was said) or nobody can open it.
    bool OpenDatabaseFile(const QString& file);
    // Asks every project window to close, as Exit does (stored pending rows first); false when one
    // refuses, with its reason said.
    bool CloseProjectWindows();
    // The session ends (a signal's number, 0 for logout): pending rows are stored where their rules
    // accept them, the project windows store their drawings, the locks go, the settings are written
    // and the message loop ends with 128 + the signal (0 for logout). Asks nothing.
    void EndSession(int signal);
    // A file dropped on the window: a database opens, a LAS log is imported into the project window
    // at that point (or the active one). False when it is of neither kind (that was said).
    bool OpenDroppedFile(const QString& file, const QPoint& at);
    QMenu* RecentMenu() const { return Recent; }

    TActionMap ActionList1;
    TMenuMap Menus;
    QToolBar* ToolBar1 = nullptr;

    // The main window's handlers of the command table's rows (TActionDef::Main).
    void ShowProjectManager(const TActionDef&);
    void OpenDatabase(const TActionDef&);
    void Exit(const TActionDef&);
    void ShowGeologySets(const TActionDef&);
    void ShowConversionFormulas(const TActionDef&);
    void ChooseAnalysis(const TActionDef& command);
    void ChooseView(const TActionDef& command);
    void ChooseDrawingTool(const TActionDef& command);
    void ArrangeIcons(const TActionDef&);
    void CascadeWindows(const TActionDef&);
    void TileHorizontally(const TActionDef&);
    void TileVertically(const TActionDef&);
    void CloseWindow(const TActionDef&);
    void ShowHelpContents(const TActionDef&);
    void OpenWebSite(const TActionDef&);
    void WriteEMail(const TActionDef&);
    void ShowAbout(const TActionDef&);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FirstRunGeometry();
    void Execute(const QString& name);
    void TileWindows(bool sideBySide);
    void ShowToolWindow(QWidget* tool);
    void UpdateWindowList();
    void OpenAddress(const QString& address, const QString& scheme);
    void FillRecentMenu();

    TMainData& MainData;
    QString DatabaseFile;
    QMdiArea* MdiArea_ = nullptr;
    QList<QLabel*> Panels;
    QList<QAction*> WindowListActions;
    // Side by side or one above the other since the user tiled; new windows join the tiling.
    std::optional<bool> Tiling;
    QHash<QMdiSubWindow*, TProjectWindow*> Windows;
    std::unique_ptr<TChildFormHost> Host; // the dialogs the project windows share live as long as this
    // The project locks of the open windows (see TProjectLock), released when a window goes.
    std::map<QMdiSubWindow*, std::unique_ptr<TProjectLock>> ProjectLocks;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TGeoTblForm> GeoTblForm;
    std::unique_ptr<TConvTblForm> ConvTblForm;
    std::unique_ptr<TProjectManager> ProjectManager_;
    THelpWindow* Help = nullptr; // owned by this window as a child
    QMenu* Recent = nullptr;
    QTimer* GeometryTimer = nullptr; // the place on the screen is written shortly after it changes
};

} // namespace ostrel
