#include "data/calculation_sets.h"

#include "platform/db/connection.h"

#include <QString>

namespace ostrel {

namespace {

// The tables whose rows belong to a calculation set through "Calculation Set ID" only. (CALCULATED_SV
// and CALCULATED_LOAD carry their project as well and go with it by the reference rule.)
const char* const kSetRowTables[] = {"CALCULATED_FRACTURE", "CALCULATED_STRESS", "CALCULATED_SEAM_GAS"};

void RunDelete(const TConnection& connection, const QString& sql) {
    TStatement st(connection, sql);
    st.Step();
}

void RemoveOrphanedResults(const TConnection& connection) {
    for (const char* name : kSetRowTables) {
        const QString table = QString::fromUtf8(name);
        // The distinct identifiers by successive index seeks (each min() above the last is one seek),
        // then only the rows of the missing sets, again through the index.
        RunDelete(connection,
                  QStringLiteral("WITH RECURSIVE ids(id) AS ("
                                 "SELECT min([Calculation Set ID]) FROM [%1] "
                                 "UNION ALL SELECT (SELECT min([Calculation Set ID]) FROM [%1] "
                                 "WHERE [Calculation Set ID] > ids.id) FROM ids WHERE ids.id IS NOT NULL) "
                                 "DELETE FROM [%1] WHERE [Calculation Set ID] IN (SELECT id FROM ids "
                                 "WHERE id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM [CALCULATION_SET] s "
                                 "WHERE s.[Calculation Set ID] = ids.id))")
                      .arg(table));
        RunDelete(connection,
                  QStringLiteral("DELETE FROM [%1] WHERE [Calculation Set ID] IS NULL").arg(table));
    }
}

} // namespace

void RemoveCalculationSets(const TConnection& connection, std::int32_t projectID) {
    TStatement sets(connection, QStringLiteral("DELETE FROM [CALCULATION_SET] WHERE [Project ID] = ?1"));
    sets.BindInt(1, projectID);
    sets.Step();
    RemoveOrphanedResults(connection);
}

} // namespace ostrel
