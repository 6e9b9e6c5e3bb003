/*
 * Cross-checks the command names and collects every disagreement instead of stopping at the first.
 * The first pass over the command table builds the set of row names, which the known helper then
 * uses to test the names from each other source. The last two loops compare the table with the
 * project window's handlers in both directions.
 */
#include "app/command_check.h"

#include "app/actions.h"
#include "app/menus.h"
#include "window/project_window.h"

#include <QSet>

namespace ostrel {

QStringList CommandTableFaults() {
    QStringList faults;
    QSet<QString> rows;
    for (const TActionDef& d : ActionTable()) {
        const QString name = QLatin1String(d.Name);
        // Tested before the insert, or every row would count as its own duplicate. A name with
        // three rows gives two faults.
        if (rows.contains(name)) faults << QStringLiteral("%1 is in the command table twice").arg(name);
        rows.insert(name);
        if (!d.Main && !d.ProjectWindow) faults << QStringLiteral("%1 has no handler").arg(name);
    }
    // Empty names are passed over and give no fault.
    auto known = [&](const QString& name, const QString& where) {
        if (!name.isEmpty() && !rows.contains(name))
            faults << QStringLiteral("%1 names the unknown command %2").arg(where, name);
    };
    for (const TMenuItems& m : MenuItems())
        for (const QString& n : m.Items)
            known(n, QStringLiteral("menu %1").arg(QLatin1String(m.Menu)));
    for (const QString& n : ToolBarItems())
        known(n, QStringLiteral("the toolbar"));
    for (const auto* group : {&DrawingToolActions(), &AnalysisActions(), &ViewActions()})
        for (const QString& n : *group)
            known(n, QStringLiteral("a radio group"));
    for (const char* n : kProjectWindowCheckedCommands)
        known(QLatin1String(n), QStringLiteral("the project window's checked commands"));
    const QStringList handlers = ProjectWindowCommandNames();
    for (const QString& n : handlers) {
        known(n, QStringLiteral("the project window's handlers"));
        const TActionDef* d = FindActionDef(n);
        // A null d means the name has no row, which known has just reported, so it gets no second
        // line.
        if (d && !d->ProjectWindow)
            faults << QStringLiteral("the project window handles %1, which is not dispatched to it").arg(n);
    }
    for (const TActionDef& d : ActionTable())
        if (d.ProjectWindow && !handlers.contains(QLatin1String(d.Name)))
            faults << QStringLiteral("the project window has no handler for %1").arg(QLatin1String(d.Name));
    return faults;
}

} // namespace ostrel
