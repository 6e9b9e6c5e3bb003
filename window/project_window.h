#pragma once

// What the main window needs of a project window, and what a project window sees of the main
// window's commands. Below the main window, so that the project window implements it without
// knowing the main window.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QWidget;

namespace ostrel {

// When a command of the main window may run. Every rule but Always also waits while the active
// project window is busy; the window's conditions apply only when there is an active one.
enum class TEnabledRule {
    Always,         // whatever the state
    NotBusy,        // with or without a project window
    NeedsProject,   // a project window exists
    NeedsSection,   // a project window exists and the active one shows a computed section
    NeedsSelection, // a project window exists and the active one has a selected drawable
};

// The state of the active project window that the commands' enabled states follow.
struct TProjectWindowState {
    bool Busy = false;         // a model run or an animation is in progress
    bool HasSection = false;   // a section has been computed and is shown
    bool HasSelection = false; // a drawable is selected
    bool ViewOnly = false;     // another program holds the project: nothing may be stored
    // The page shown holds drawables; on a page without them (the plot along the panel) the Draw
    // commands and Zoom are off, and HasSection says whether its picture can be taken.
    bool DrawablesPage = true;
};

// The commands whose checked state a project window reads (the analysis choice, the drag tool) or
// writes (the page shown), by their names in the main window's command table.
inline constexpr char kDataFloorCommand[] = "DataFloor";
inline constexpr char kDataRoofMediumCommand[] = "DataRoofMedium";
inline constexpr char kDataRoofLargeCommand[] = "DataRoofLarge";
inline constexpr char kDrawHandCommand[] = "DrawHand";
inline constexpr char kViewVerticalCommand[] = "ViewVertical";
inline constexpr char kViewHorizontalCommand[] = "ViewHorizontal";
inline constexpr char kViewAlongPanelCommand[] = "ViewAlongPanel";
inline constexpr char kViewSeamGasCommand[] = "ViewSeamGas";
inline constexpr const char* kProjectWindowCheckedCommands[] = {
    kDataFloorCommand,    kDataRoofMediumCommand, kDataRoofLargeCommand, kDrawHandCommand,
    kViewVerticalCommand, kViewHorizontalCommand, kViewSeamGasCommand,   kViewAlongPanelCommand};

// The commands the project window carries out, by name: the names of its handler table.
QStringList ProjectWindowCommandNames();

// The main window's commands and status bar as a project window sees them.
class TCommandStates {
public:
    virtual ~TCommandStates() = default;
    virtual QAction* Action(const QString& name) const = 0; // null for an unknown name
    virtual QStatusBar* StatusBar() const = 0;
    // Panels 0 to 3 of the status bar (pointer readouts, status text, unit system, spare).
    virtual QLabel* StatusPanel(int index) const = 0;
    // The active project window's state changed: every command's enabled state is evaluated again.
    virtual void UpdateEnabledStates() = 0;
};

class TProjectWindow {
public:
    virtual ~TProjectWindow() = default;
    // The document widget shown in the main window's frame.
    virtual QWidget* Widget() = 0;
    // Loads the project; false when it cannot (the caller then closes and frees the window).
    virtual bool LoadProject(int projectID) = 0;
    // The loaded window is shown in the frame: it computes its first section.
    virtual void Opened() {}
    // What the commands' enabled states follow while this is the active project window.
    virtual TProjectWindowState CommandState() const = 0;
    // Brings the status bar panels it writes and the property dialog up to date (the main window has
    // just evaluated the commands' states).
    virtual void RefreshStatus() = 0;
    // A command of the table that the active project window carries out (copy, goto, zoom...).
    virtual void ExecuteCommand(const QString& actionName) = 0;
    // The drawing tool chosen in the Draw menu (the manager's tool number).
    // The drawing tool chosen in the Draw menu: the manager's tool number, -1 for the drag tool.
    virtual void SetDrawingTool(int toolNumber) = 0;
    // The tool this window draws with, as SetDrawingTool takes it: the Draw menu follows the active
    // window.
    virtual int DrawingTool() const { return 0; }
    // Called before LoadProject when another program has the project open: the window shows the
    // project but stores nothing (no annotations, no data), so that it cannot overwrite the other's.
    virtual void SetViewOnly(bool viewOnly) { ViewOnly = viewOnly; }
    // The desktop session ends: whatever runs stops, the drawings and the section shown are stored
    // without asking anything. The window is deleted afterwards.
    virtual void EndSession() {}
    // A LAS log dropped on the window: its import with the preview, as Import LAS Log does it.
    virtual void ImportLasFile(const QString& /*fileName*/) {}
    bool ViewOnly = false;
};

// Creates a project window for the database file; may throw.
using TProjectWindowFactory = std::function<std::unique_ptr<TProjectWindow>(const QString& databaseFile)>;

// A programming fault in the command names (a name missing from the command table, a command
// without its handler): logged, and an assertion in a debug build.
void ReportCommandFault(const QString& fault);

} // namespace ostrel
