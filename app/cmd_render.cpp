/*
 * Refuses every call with ECommandError, whatever arguments it is given.
 */
#include "app/commands.h"

int CmdRender(const QStringList&) { throw ECommandError(QStringLiteral("not available yet")); }
