#pragma once

// The main window as its project windows see it: the status bar panels, the commands by name (their
// checked states, and the evaluation of their enabled states from the active project window) and the
// dialogs that all project windows share. The main window makes it through CreateProjectWindowHost.

#include "window/child_form_host.h"

#include <memory>

class QMdiArea;
class QProgressBar;
class QWidget;

namespace ostrel {

class TDataForm;
class TOptionsForm;
class TCommandStates;

class TExportDelayForm;
class TGotoForm;
class TLasImportForm;
class TPropertyForm;
class TZoomForm;

class TProjectWindowHost : public TChildFormHost {
public:
    // The dialogs are parented to dialogParent and created once, here.
    TProjectWindowHost(TCommandStates& states, const QMdiArea& area, QWidget* dialogParent);
    ~TProjectWindowHost() override;

    bool IsActive(const TChildForm& form) const override;
    void SetStatusText(int panel, const QString& text) override;
    void SetProgress(int percent) override;
    bool ActionChecked(const QString& name) const override;
    void SetActionChecked(const QString& name, bool checked) override;
    void CommandStatesChanged(const TChildForm& form) override;
    TGotoForm& GotoForm() override { return *Goto; }
    TZoomForm& ZoomForm() override { return *Zoom; }
    bool RunDataForm(TChildForm& form, int page) override;
    bool RunOptionsForm(TChildForm& form, bool unitsEnabled) override;
    bool RunExportForm(TChildForm& form) override;
    TLasImportForm* LasImportForm() override { return LasImport.get(); }
    bool PropertyFormVisible() const override;
    void ShowPropertyForm(TChildForm& form, TDynamicDrawable* drawable, int view) override;
    void HidePropertyForm() override;
    void RefreshPropertyForm(TChildForm& form, TDynamicDrawable* drawable, int view) override;
    void WindowClosing(TChildForm& form) override;
    void EndSession() override;

private:
    QAction* CheckedCommand(const QString& name) const;

    TCommandStates& States;
    const QMdiArea& Area;
    std::unique_ptr<TGotoForm> Goto;
    std::unique_ptr<TZoomForm> Zoom;
    std::unique_ptr<TDataForm> Data;
    std::unique_ptr<TOptionsForm> Options;
    std::unique_ptr<TExportDelayForm> Export;
    std::unique_ptr<TPropertyForm> Property;
    std::unique_ptr<TLasImportForm> LasImport;
    TChildForm* PropertyOwner = nullptr; // the window whose drawable the dialog shows
    QProgressBar* Progress = nullptr;    // made on the first animation, on the status bar
};

} // namespace ostrel
