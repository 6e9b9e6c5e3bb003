#pragma once

// The consistency of the command names: every name used by the menus, the toolbar, the radio groups
// and the project window is a row of the command table, and every row has its handler.

#include <QStringList>

namespace ostrel {

// One line per fault; empty when the names agree. A fault is a programming error.
QStringList CommandTableFaults();

} // namespace ostrel
