#pragma once

// What a project window needs from the main window: its status bar, the states of its commands (the
// analysis choice, the view choice, the drawing tool) and the shared dialogs. The main window
// implements it; tests give a small one of their own.

#include <QString>

#include <memory>

class QMdiArea;
class QWidget;

namespace ostrel {

class TChildForm;
class TCommandStates;
class TProjectWindow;
class TDynamicDrawable;
class TGotoForm;
class TLasImportForm;
class TZoomForm;

class TChildFormHost {
public:
    virtual ~TChildFormHost() = default;

    // Only the active project window writes the status bar and the commands' states.
    virtual bool IsActive(const TChildForm&) const { return true; }
    // Panel 0 pointer readouts and animation progress, 1 results out of date, 2 unit system.
    virtual void SetStatusText(int panel, const QString& text) = 0;
    // The animation's progress bar beside panel 0: 0 to 100, or -1 to take it away with its text.
    virtual void SetProgress(int /*percent*/) {}
    // Checked states of commands by name (kProjectWindowCheckedCommands); an unknown name is a fault.
    virtual bool ActionChecked(const QString& name) const = 0;
    virtual void SetActionChecked(const QString& name, bool checked) = 0;
    // The window's CommandState() changed: the host evaluates the commands' enabled states from it.
    virtual void CommandStatesChanged(const TChildForm&) = 0;

    // The shared navigation dialogs, bound to the calling window just before they are shown.
    virtual TGotoForm& GotoForm() = 0;
    virtual TZoomForm& ZoomForm() = 0;

    // The dialogs of later work; until they exist these do nothing and answer "cancelled".
    // Project data on its Geometry, Lithology or Coal Seams page (TDataForm::TPage): true on OK.
    virtual bool RunDataForm(TChildForm&, int /*page*/) { return false; }
    // Options; unitsEnabled tells whether the unit choice may change: true on OK.
    virtual bool RunOptionsForm(TChildForm&, bool /*unitsEnabled*/) { return false; }
    // True after a complete export.
    virtual bool RunExportForm(TChildForm&) { return false; }
    // The LAS import dialog, bound by the caller; null while there is none.
    virtual TLasImportForm* LasImportForm() { return nullptr; }
    // The property dialog: visible, shown and loaded with drawable in view, hidden, reloaded.
    virtual bool PropertyFormVisible() const { return false; }
    virtual void ShowPropertyForm(TChildForm&, TDynamicDrawable*, int /*view*/) {}
    virtual void HidePropertyForm() {}
    virtual void RefreshPropertyForm(TChildForm&, TDynamicDrawable*, int /*view*/) {}
    // The window is closing: nothing may refer to its manager any more.
    virtual void WindowClosing(TChildForm&) {}
    // The desktop session ends: a shared dialog shown on a project stores what it holds and closes,
    // before the project windows store theirs and their locks go.
    virtual void EndSession() {}
};

// What the main window makes of window/. The host of its project windows, with the dialogs they all
// share (created once here, parented to dialogParent); states are the main window's commands and
// status bar, area its frame of document windows.
std::unique_ptr<TChildFormHost> CreateProjectWindowHost(TCommandStates& states, const QMdiArea& area,
                                                        QWidget* dialogParent);
// A project window over the database file, opening its own connection; may throw.
std::unique_ptr<TProjectWindow> CreateProjectWindow(TChildFormHost& host, const QString& databaseFile);

} // namespace ostrel
