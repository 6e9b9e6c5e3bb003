#pragma once

// What a project window needs from the main window: its status bar, the states of its commands (the
// analysis choice, the view choice, the drawing tool) and the shared dialogs. The main window
// implements it; tests give a small one of their own.

#include <QString>

namespace ostrel {

class TChildForm;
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
    // Commands by name ("DataFloor", "DrawHand", "ViewVertical", ...); unknown names are ignored.
    virtual bool ActionChecked(const QString& name) const = 0;
    virtual void SetActionChecked(const QString& name, bool checked) = 0;
    virtual void SetActionEnabled(const QString& name, bool enabled) = 0;

    // The shared navigation dialogs, bound to the calling window just before they are shown.
    virtual TGotoForm& GotoForm() = 0;
    virtual TZoomForm& ZoomForm() = 0;

    // The dialogs of later work; until they exist these do nothing and answer "cancelled".
    // Project data (Geometry, Lithology or Coal Seams page chosen by the caller): true on OK.
    virtual bool RunDataForm(TChildForm&) { return false; }
    // Options; unitsEnabled tells whether the unit choice may change: true on OK.
    virtual bool RunOptionsForm(TChildForm&, bool /*unitsEnabled*/) { return false; }
    virtual void RunExportForm(TChildForm&) {}
    // The LAS import dialog, bound by the caller; null while there is none.
    virtual TLasImportForm* LasImportForm() { return nullptr; }
    // The property dialog: visible, shown and loaded with drawable in view, hidden, reloaded.
    virtual bool PropertyFormVisible() const { return false; }
    virtual void ShowPropertyForm(TChildForm&, TDynamicDrawable*, int /*view*/) {}
    virtual void HidePropertyForm() {}
    virtual void RefreshPropertyForm(TChildForm&, TDynamicDrawable*, int /*view*/) {}
    // The window is closing: nothing may refer to its manager any more.
    virtual void WindowClosing(TChildForm&) {}
};

} // namespace ostrel
