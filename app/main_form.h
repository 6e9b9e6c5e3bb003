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

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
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

    TActionMap ActionList1;
    TMenuMap Menus;
    QToolBar* ToolBar1 = nullptr;

    // The main window's handlers of the command table's rows (TActionDef::Main).
    void ShowProjectManager(const TActionDef&);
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

private:
    void FormCreate();
    void FirstRunGeometry();
    void Execute(const QString& name);
    void TileWindows(bool sideBySide);
    void ShowToolWindow(QWidget* tool);
    void UpdateWindowList();
    void OpenAddress(const QString& address, const QString& scheme);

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
};

} // namespace ostrel
