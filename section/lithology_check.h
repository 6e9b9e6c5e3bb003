#pragma once

// Whether a lithology log about to replace the project's could be used at all: the data check of
// every analysis on it, beside the working seam, before anything is stored.

#include "data/las_intervals.h"

#include <QString>

#include <vector>

namespace ostrel {

// Empty when at least one analysis (the floor or a roof) would pass its data check with the intervals
// as the project's lithology; otherwise why none would, in a sentence: the log ends above the seam,
// starts below it, lies within it, or the data check's messages for the roof and the floor.
QString LithologyRefusal(const std::vector<TLasInterval>& intervals, float seamDepth, float seamThickness);

} // namespace ostrel
