#include "app/commands.h"

int CmdInitDb(const QStringList&) { throw ECommandError(QStringLiteral("not available yet")); }
int CmdProjects(const QStringList&) { throw ECommandError(QStringLiteral("not available yet")); }
