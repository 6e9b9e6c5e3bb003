#pragma once

// The enabled and checked states of the main window's commands, and the radio groups kept by hand.

#include <QAction>
#include <QHash>
#include <QString>

#include <vector>

namespace ostrel {

using TActionMap = QHash<QString, QAction*>;

struct TCommandContext;

// Sets every command's enabled state from its row of the command table (CommandEnabled).
void ApplyEnabledStates(const TActionMap& actions, const TCommandContext& context);
// Checks name and unchecks the other members of its group.
void CheckInGroup(const TActionMap& actions, const std::vector<QString>& group, const QString& name);
// The checked states at start: large-longwall roof, vertical section, select tool.
void ApplyInitialChecks(const TActionMap& actions);

} // namespace ostrel
