#include "app/project_window_host.h"

#include "window/child_form.h"
#include "window/goto_form.h"
#include "window/project_window.h"
#include "window/zoom_form.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

TProjectWindowHost::TProjectWindowHost(TCommandStates& states, const QMdiArea& area, QWidget* dialogParent)
    : States(states), Area(area), Goto(std::make_unique<ostrel::TGotoForm>(dialogParent)),
      Zoom(std::make_unique<ostrel::TZoomForm>(dialogParent)) {}

TProjectWindowHost::~TProjectWindowHost() = default;

bool TProjectWindowHost::IsActive(const ostrel::TChildForm& form) const {
    const QMdiSubWindow* sub = Area.currentSubWindow();
    return sub && sub->widget() == &form;
}

void TProjectWindowHost::SetStatusText(int panel, const QString& text) {
    if (QLabel* label = States.StatusPanel(panel)) label->setText(text);
}

bool TProjectWindowHost::ActionChecked(const QString& name) const {
    const QAction* action = States.Action(name);
    return action && action->isChecked();
}

void TProjectWindowHost::SetActionChecked(const QString& name, bool checked) {
    if (QAction* action = States.Action(name)) action->setChecked(checked);
}

void TProjectWindowHost::SetActionEnabled(const QString& name, bool enabled) {
    if (QAction* action = States.Action(name)) action->setEnabled(enabled);
}
