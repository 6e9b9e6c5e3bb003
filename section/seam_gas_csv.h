#pragma once

// The seam gas table and sweeps as CSV, for scripts: metric values with a dot, empty fields for
// figures that do not apply.

#include "section/seam_gas.h"
#include "section/sweep.h"

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Seam,DepthFrom,DepthTo,Thickness,Side,DistanceFromWorkingSeam,Mined,MaxFracture,MeanFracture,RelaxedWidth,GasWidth,
// ShearWidth,GasInPlace
std::string SeamGasCsvHeader();
// One line per seam, each after prefix (for instance "120," for an animation's distance column),
// appended to out.
void AppendSeamGasCsvRows(std::string& out, const TSeamGasTable& table, std::string_view prefix = {});
std::string SeamGasCsvRows(const TSeamGasTable& table, const std::string& prefix = {});

// A header naming the parameter, the zone's extent (RelaxedHeight above the seam roof, or GasZoneDepth
// below the seam base), ReachesLogEnd, one GasInPlace column per seam and the total; one line per
// value.
std::string SweepCsv(const std::vector<TSweepRow>& rows, TSweepParameter parameter, bool floor);

// A double as the shortest text that reads back the same; a text quoted when it needs it.
std::string CsvNumber(double v);
std::string CsvNumber(float v); // the shortest text that reads back the same float
std::string CsvText(const QString& text);

} // namespace ostrel
