#include "app/command_states.h"

#include "app/actions.h"

namespace ostrel {

void ApplyEnabledRule(const TActionMap& actions, int projectWindowCount) {
    for (const TActionDef& d : ActionTable()) {
        QAction* a = actions.value(QLatin1String(d.Name));
        if (a) a->setEnabled(d.AlwaysEnabled || projectWindowCount > 0);
    }
}

void ApplyReadOnlyRule(const TActionMap& actions, bool readOnly) {
    if (!readOnly) return;
    static const char* const kWriting[] = {
        "FileExport",     "EditDelete",    "DataGeological", "DataConversionFormulas",
        "DataGeometry",   "DataLithology", "DataCoalSeams",  "DrawLine",
        "DrawRectangle",  "DrawBox",       "DrawEllipse",    "DrawTextBox",
        "DrawHole",       "DrawGasWell",   "DrawForward",    "DrawBack",
        "DrawProperties", "ToolsOptions"};
    for (const char* name : kWriting)
        if (QAction* a = actions.value(QLatin1String(name))) a->setEnabled(false);
}

void CheckInGroup(const TActionMap& actions, const std::vector<QString>& group, const QString& name) {
    for (const QString& member : group)
        if (QAction* a = actions.value(member)) a->setChecked(member == name);
}

void ApplyInitialChecks(const TActionMap& actions) {
    CheckInGroup(actions, AnalysisActions(), QStringLiteral("DataRoofLarge"));
    CheckInGroup(actions, ViewActions(), QStringLiteral("ViewVertical"));
    CheckInGroup(actions, DrawingToolActions(), QStringLiteral("DrawSelect"));
}

} // namespace ostrel
