#pragma once

#include "drawables/world_geometry.h"

#include <optional>

namespace ostrel {

// The borehole figures of a drawable's three-dimensional extent, and the turn of its plan direction to
// a deviation typed by the user. Plain arithmetic, so that it is tested without a window.

struct TBoreholeDetails {
    double Length = 0;              // metres, to three decimals
    double Inclination = 0;         // degrees below the horizontal, to three decimals
    double Deviation = 0;           // degrees, positive towards -Y, to three decimals
    double Depth = 0;               // of the lower end, to two decimals
    std::optional<double> FromSeam; // height of the lower end above the working seam, when it is known
};

// Halves and negative values round away from zero at the third decimal, as RoundHalfAway does at the
// unit: -53.1305 gives -53.131.
double RoundToThousandths(double x);

TBoreholeDetails GetBoreholeDetails(const TWorldGeometry& g, int referenceDepth);

// Turns the plan direction (XD, YD) to the deviation in degrees. While it can, it keeps |XD| and
// derives a whole YD from it; a drawable without X extent, or a deviation so close to +-90 degrees that
// YD would leave the range where a float holds whole metres exactly, keeps its plan length instead
// (both extents then to two decimals, so that a short drawable is not flattened).
void TurnToDeviation(TWorldGeometry& g, double deviation);

} // namespace ostrel
