#pragma once

// A database file as an earlier version of the program left it: what the upgrade steps after that
// version add is taken away again, and the file says it has that version (0: no version at all, the
// tables of version 1). The file's rows stay as they are.

#include "platform/db/connection.h"

#include <QString>

namespace ostrel {

inline void MakeOlderFile(const QString& file, int version) {
    QString sql;
    if (version < 3)
        sql += QStringLiteral("ALTER TABLE OPTIONS DROP COLUMN [Relaxation Threshold];"
                              "ALTER TABLE OPTIONS DROP COLUMN [Coal Density];"
                              "ALTER TABLE OPTIONS DROP COLUMN [Show Gas Content];"
                              "DROP TABLE CALCULATED_SEAM_GAS;");
    if (version < 2) sql += QStringLiteral("ALTER TABLE DRAW_OBJECT DROP COLUMN [Lock Position];");
    sql += QStringLiteral("PRAGMA user_version = %1;").arg(version);
    TConnection c;
    c.Open(file);
    c.ExecuteScript(sql);
}

} // namespace ostrel
