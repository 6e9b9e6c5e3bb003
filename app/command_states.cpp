/*
 * Sets the enabled and checked states of the actions held in a TActionMap. A command or group
 * member without an action in the map is skipped, since value returns null for it.
 */
#include "app/command_states.h"

#include "app/actions.h"

namespace ostrel {

void ApplyEnabledStates(const TActionMap& actions, const TCommandContext& context) {
    for (const TActionDef& d : ActionTable())
        if (QAction* a = actions.value(QLatin1String(d.Name))) a->setEnabled(CommandEnabled(d, context));
}

void CheckInGroup(const TActionMap& actions, const std::vector<QString>& group, const QString& name) {
    // A name that is not in the group leaves its members unchecked.
    for (const QString& member : group)
        if (QAction* a = actions.value(member)) a->setChecked(member == name);
}

void ApplyInitialChecks(const TActionMap& actions) {
    CheckInGroup(actions, AnalysisActions(), QStringLiteral("DataRoofLarge"));
    CheckInGroup(actions, ViewActions(), QStringLiteral("ViewVertical"));
    CheckInGroup(actions, DrawingToolActions(), QStringLiteral("DrawSelect"));
}

} // namespace ostrel
