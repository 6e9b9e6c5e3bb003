#pragma once

// What the main window needs of a project window, and what a project window sees of the main
// window's commands. Below the main window, so that the project window implements it without
// knowing the main window.

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QWidget;

namespace ostrel {

// The main window's commands and status bar as a project window sees them when it refines their
// enabled and checked states (the main window has set the defaults just before).
class TCommandStates {
public:
    virtual ~TCommandStates() = default;
    virtual QAction* Action(const QString& name) const = 0; // null for an unknown name
    virtual QStatusBar* StatusBar() const = 0;
    // Panels 0 to 3 of the status bar (pointer readouts, status text, unit system, spare).
    virtual QLabel* StatusPanel(int index) const = 0;
};

class TProjectWindow {
public:
    virtual ~TProjectWindow() = default;
    // The document widget shown in the main window's frame.
    virtual QWidget* Widget() = 0;
    // Loads the project; false when it cannot (the caller then closes and frees the window).
    virtual bool LoadProject(int projectID) = 0;
    // Refines the enabled and checked states of the commands from the window's own state.
    virtual void RefineCommandStates(TCommandStates& states) = 0;
    // A command of the table that the active project window carries out (copy, goto, zoom...).
    virtual void ExecuteCommand(const QString& actionName) = 0;
    // The drawing tool chosen in the Draw menu (the manager's tool number).
    virtual void SetDrawingTool(int toolNumber) = 0;
    // Called before LoadProject when another program has the project open: the window shows the
    // project but stores nothing (no annotations, no data), so that it cannot overwrite the other's.
    virtual void SetViewOnly(bool viewOnly) { ViewOnly = viewOnly; }
    bool ViewOnly = false;
};

// Creates a project window for the database file; may throw.
using TProjectWindowFactory = std::function<std::unique_ptr<TProjectWindow>(const QString& databaseFile)>;

} // namespace ostrel
