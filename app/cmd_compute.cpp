/*
 * Refuses every call to either subcommand with ECommandError, whatever the arguments.
 */
#include "app/commands.h"

int CmdCheck(const QStringList&) { throw ECommandError(QStringLiteral("not available yet")); }
int CmdCompute(const QStringList&) { throw ECommandError(QStringLiteral("not available yet")); }
