#pragma once

// Which projects use a geology set or a conversion formula: deleting one of those would silently
// change their results, so the reference-table windows refuse it and name the projects.

#include <QString>
#include <QStringList>

namespace ostrel {

class TDataSet;
class TConnection;

// The names of the projects whose options name the ID in column ("Geology Set ID" or "Conversion
// Formula ID"), in name order.
QStringList ProjectsUsing(const TConnection& connection, const QString& column, int id);

// Hooks a refusal onto dataSet's BeforeDelete (keeping the rule already there): a row whose ID
// column is used by projects is not deleted, and messageText (formatted with the names) says why.
void RefuseDeletingUsedRows(TDataSet& dataSet, const QString& idColumn, int messageText);

} // namespace ostrel
