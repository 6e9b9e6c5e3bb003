#pragma once

// The main window as its project windows see it: the status bar panels, the commands by name (their
// checked and enabled states, written only by the active project window) and the navigation dialogs
// that all project windows share.

#include "window/child_form_host.h"

#include <memory>

class QMdiArea;
class QWidget;
class TCommandStates;

namespace ostrel {
class TGotoForm;
class TZoomForm;
} // namespace ostrel

class TProjectWindowHost : public ostrel::TChildFormHost {
public:
    // The dialogs are parented to dialogParent and created once, here.
    TProjectWindowHost(TCommandStates& states, const QMdiArea& area, QWidget* dialogParent);
    ~TProjectWindowHost() override;

    bool IsActive(const ostrel::TChildForm& form) const override;
    void SetStatusText(int panel, const QString& text) override;
    bool ActionChecked(const QString& name) const override;
    void SetActionChecked(const QString& name, bool checked) override;
    void SetActionEnabled(const QString& name, bool enabled) override;
    ostrel::TGotoForm& GotoForm() override { return *Goto; }
    ostrel::TZoomForm& ZoomForm() override { return *Zoom; }

private:
    TCommandStates& States;
    const QMdiArea& Area;
    std::unique_ptr<ostrel::TGotoForm> Goto;
    std::unique_ptr<ostrel::TZoomForm> Zoom;
};
