#pragma once

class QWidget;

namespace ostrel {

class TAllData;

// Export of the shown results' cells as a CSV file the user names, for tools that cannot read the
// database's tables.

// Asks for the file, writes it and reports a failure. True when a file was written.
bool ExportCellsCsv(QWidget* parent, const TAllData& data);

} // namespace ostrel
