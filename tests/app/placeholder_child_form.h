#pragma once

// An empty document window captioned with the project's name: tests of the main window use it to see
// which commands reach the active document window.
// It opens the project's data the way the project window will, so a project that cannot be loaded
// is refused in the same place.

#include "window/project_window.h"

#include <QWidget>

#include <memory>

namespace ostrel {

class TChildData;
class TDataForm;
class TOptionsForm;

class TPlaceholderChildForm : public QWidget, public TProjectWindow {
public:
    explicit TPlaceholderChildForm(const QString& databaseFile);
    ~TPlaceholderChildForm() override;

    QWidget* Widget() override { return this; }
    bool LoadProject(int projectID) override;
    // It stands for a window with a computed section and a selection, so that every command reaches it.
    TProjectWindowState CommandState() const override { return {Busy, true, true, ViewOnly}; }
    void RefreshStatus() override {}
    // The data and options dialogs work here already, on this window's data module.
    void ExecuteCommand(const QString& actionName) override;
    void SetDrawingTool(int toolNumber) override { DrawingTool = toolNumber; }
    void ImportLasFile(const QString& fileName) override { ImportedLas << fileName; }

    // While busy (a model run or an animation) the window refuses to close.
    bool Busy = false;
    int DrawingTool = 0;
    int ProjectID = 0;
    QStringList ImportedLas; // the LAS logs whose import started here

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TChildData> Data;
    std::unique_ptr<TDataForm> DataForm;
    std::unique_ptr<TOptionsForm> OptionsForm;
};

} // namespace ostrel
