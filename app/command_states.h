#pragma once

// The enabled and checked states of the main window's commands, and the radio groups kept by hand.

#include <QAction>
#include <QHash>
#include <QString>

#include <vector>

namespace ostrel {

using TActionMap = QHash<QString, QAction*>;

// Enables the always-enabled commands, and every other one exactly when projectWindowCount > 0.
void ApplyEnabledRule(const TActionMap& actions, int projectWindowCount);
// On a database opened read-only, disables every command that would write to it (data and options
// dialogs, reference tables, export, drawing and deleting annotations, which are stored).
void ApplyReadOnlyRule(const TActionMap& actions, bool readOnly);
// Checks name and unchecks the other members of its group.
void CheckInGroup(const TActionMap& actions, const std::vector<QString>& group, const QString& name);
// The checked states at start: large-longwall roof, vertical section, select tool.
void ApplyInitialChecks(const TActionMap& actions);

} // namespace ostrel
