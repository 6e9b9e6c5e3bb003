/*
 * Gives the project windows one shared set of dialogs and their way to the main window's commands
 * and status bar. A dialog is bound to a project window for a call, except the property dialog,
 * which stays open beside the windows and remembers its owner. Changes of state from a window are
 * passed on only while that window is the active one. A closing window has to be reported through
 * WindowClosing, or the property dialog would keep pointing at it.
 */
#include "window/project_window_host.h"

#include "dialogs/data_form/data_form.h"
#include "dialogs/export_delay_form.h"
#include "dialogs/las_import_form.h"
#include "dialogs/options_form/options_form.h"
#include "dialogs/property_form/property_form.h"
#include "platform/ui/dialog_runner.h"
#include "render/annotation_storage.h"
#include "window/child_form.h"
#include "window/goto_form.h"
#include "window/project_window.h"
#include "window/zoom_form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace ostrel {

// The dialogs are held by unique_ptr and also have dialogParent as their Qt parent, so the host
// must be destroyed before that widget, or they would be deleted twice.
TProjectWindowHost::TProjectWindowHost(TCommandStates& states, const QMdiArea& area, QWidget* dialogParent)
    : States(states), Area(area), Goto(std::make_unique<TGotoForm>(dialogParent)),
      Zoom(std::make_unique<TZoomForm>(dialogParent)), Data(std::make_unique<TDataForm>(dialogParent)),
      Options(std::make_unique<TOptionsForm>(dialogParent)),
      Export(std::make_unique<TExportDelayForm>(dialogParent)),
      Property(std::make_unique<TPropertyForm>(dialogParent)),
      LasImport(std::make_unique<TLasImportForm>(dialogParent)) {
    // What the stored columns hold, so that storing an edited name or text never fails on its length.
    Property->NameEdit->setMaxLength(AnnotationLimits().Name);
    Property->TextEdit->setMaxLength(AnnotationLimits().Text);
    // After the dialog's own handler has applied the change: the drawing is stored at once.
    QObject::connect(Property->ApplyButton, &QPushButton::clicked, Property.get(), [this] {
        // The owner is null before the first binding and after its window has closed; Apply then
        // stores nothing.
        if (PropertyOwner) PropertyOwner->PropertiesApplied();
    });
}

// Defined here, where the dialogs' full types are known, as unique_ptr needs them to delete the
// dialogs.
TProjectWindowHost::~TProjectWindowHost() = default;

bool TProjectWindowHost::IsActive(const TChildForm& form) const {
    // The current subwindow remains set while a dialog or another program has the activation,
    // which the active subwindow does not.
    const QMdiSubWindow* sub = Area.currentSubWindow();
    return sub && sub->widget() == &form;
}

void TProjectWindowHost::SetStatusText(int panel, const QString& text) {
    if (QLabel* label = States.StatusPanel(panel)) label->setText(text);
}

// A negative value hides the bar, and 0 to 100 shows it. The bar is made at the first value to
// show.
void TProjectWindowHost::SetProgress(int percent) {
    if (percent < 0) {
        // When the bar is already hidden, panel 0 is left alone, so a repeated call does not wipe
        // a status text written since.
        if (!Progress || Progress->isHidden()) return;
        Progress->hide();
        SetStatusText(0, QString()); // the progress text goes with its bar
        return;
    }
    if (!Progress) {
        QStatusBar* bar = States.StatusBar();
        if (!bar) return;
        // The status bar is the parent and deletes the bar.
        Progress = new QProgressBar(bar);
        Progress->setObjectName(QStringLiteral("AnimationProgress"));
        Progress->setRange(0, 100);
        Progress->setTextVisible(false); // panel 0 says it in words
        Progress->setMaximumWidth(160);
        bar->insertWidget(1, Progress);
    }
    Progress->setValue(percent);
    Progress->show();
}

// An unknown name is reported and gives null; ActionChecked then answers false and
// SetActionChecked does nothing.
QAction* TProjectWindowHost::CheckedCommand(const QString& name) const {
    QAction* action = States.Action(name);
    if (!action)
        ReportCommandFault(QStringLiteral("the project window uses the unknown command %1").arg(name));
    return action;
}

bool TProjectWindowHost::ActionChecked(const QString& name) const {
    const QAction* action = CheckedCommand(name);
    return action && action->isChecked();
}

void TProjectWindowHost::SetActionChecked(const QString& name, bool checked) {
    if (QAction* action = CheckedCommand(name)) action->setChecked(checked);
}

void TProjectWindowHost::CommandStatesChanged(const TChildForm& form) {
    // A window in the background (animating, say) leaves the commands to the active one.
    if (IsActive(form)) States.UpdateEnabledStates();
}

bool TProjectWindowHost::RunDataForm(TChildForm& form, int page) {
    if (!form.Data()) return false;
    Data->SetPage(page);
    // The dialog is shared, so it gets the window's own set of accepted values just for this run.
    // The pointer is taken back afterwards, as the window may close before the dialog is used
    // again.
    Data->AcceptedUnusual = &form.AcceptedUnusualValues();
    const bool stored = Data->ShowForProject(*form.Data());
    Data->AcceptedUnusual = nullptr;
    return stored;
}

void TProjectWindowHost::EndSession() {
    Data->EndSession();
}

bool TProjectWindowHost::RunOptionsForm(TChildForm& form, bool unitsEnabled) {
    if (!form.Data()) return false;
    // Lent and taken back as in RunDataForm, so that both dialogs work on the same accepted values
    // of the window.
    Options->AcceptedUnusual = &form.AcceptedUnusualValues();
    const bool stored = Options->ShowForProject(*form.Data(), unitsEnabled);
    Options->AcceptedUnusual = nullptr;
    return stored;
}

bool TProjectWindowHost::RunExportForm(TChildForm& form) {
    Export->SetAllData(form.Snapshot());
    // Set anew at each run, since the dialog may last have served another window.
    Export->SetResultsOutOfDate(!form.IsResultsCurrent());
    return Export->Execute() == ui::mrOk;
}

bool TProjectWindowHost::PropertyFormVisible() const {
    return Property->isVisible();
}

void TProjectWindowHost::ShowPropertyForm(TChildForm& form, TDynamicDrawable* drawable, int view) {
    // Bound before it is shown, so the dialog does not appear with the drawable of an earlier
    // call.
    RefreshPropertyForm(form, drawable, view);
    Property->show();
    Property->raise();
}

void TProjectWindowHost::HidePropertyForm() {
    Property->hide();
}

void TProjectWindowHost::RefreshPropertyForm(TChildForm& form, TDynamicDrawable* drawable, int view) {
    // From here on Apply reports to this window, even if the dialog was opened from another one.
    PropertyOwner = &form;
    Property->BindDrawable(drawable, form.Manager());
    Property->SetView(view);
}

void TProjectWindowHost::WindowClosing(TChildForm& form) {
    // A window that does not own the dialog leaves it open for the one that does.
    if (PropertyOwner != &form) return;
    // The manager is unbound while it still exists; clearing the owner then keeps a later Apply
    // from calling a deleted window.
    Property->UnbindManager(form.Manager());
    Property->hide();
    PropertyOwner = nullptr;
}

std::unique_ptr<TChildFormHost> CreateProjectWindowHost(TCommandStates& states, const QMdiArea& area,
                                                        QWidget* dialogParent) {
    return std::make_unique<TProjectWindowHost>(states, area, dialogParent);
}

std::unique_ptr<TProjectWindow> CreateProjectWindow(TChildFormHost& host, const QString& databaseFile) {
    // The window keeps using the host it is given, so the host must outlive it. No project is
    // loaded yet; that is left to LoadProject.
    return std::make_unique<TChildForm>(host, databaseFile);
}

} // namespace ostrel
