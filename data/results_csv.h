#pragma once

#include <QString>

#include <string>

namespace ostrel {

class TAllData;

// The result cells as CSV, for the tools on Linux that read CSV but not the database's tables. Numbers
// use a dot whatever the locale; flags are 0 and 1.

// "x,z,Stress,Shear,Gas" for the floor, "x,z,Fracture,RawFracture,Block,Smooth" for the roofs.
std::string CellsCsvHeader(bool floor);
// One line per cell of the family, each starting with prefix.
void AppendCellsCsv(std::string& out, const TAllData& data, bool floor, const std::string& prefix = {});
// Header and cells of the model family of the snapshot's calculation set.
std::string CellsCsv(const TAllData& data);
// Writes text aside and renames it over fileName, so that a failure never leaves half a file. Returns
// the error, empty on success.
QString WriteTextFile(const QString& fileName, const std::string& text);

} // namespace ostrel
