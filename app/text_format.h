#pragma once

// Texts of the table that carry values: the markers %1 to %9 are replaced in one pass, so that a value
// holding '%' or a marker of its own stays as it is, and nothing is ever read as a printf format.

#include <QString>
#include <QStringList>

namespace ostrel {

QString SubstituteText(const QString& format, const QStringList& values);
// GetStringTableText(identifier) with its markers replaced.
QString FormatStringTableText(int identifier, const QStringList& values);

} // namespace ostrel
