#pragma once

// Which coal seams feed gas into the workings: for the section last computed into the snapshot, each
// seam of the project with its place, how much of it lies in the relaxed zone (roof) or in the gas and
// shear zones (floor), and the gas in place in that part of it per metre of retreat.
//
// The gas figure is the gas the destressed part of the seam holds (coal volume x density x gas content
// x correction): an upper bound of what the seam can release into the workings, not a prediction of
// the emission, which depends on time, permeability and drainage.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

class TAllData;

struct TSeamGasRow {
    std::int32_t SeamID = 0;
    QString SeamName;
    float DepthFrom = 0;
    float DepthTo = 0;
    double Thickness = 0;
    // From the working seam: above its roof for a seam above it, below its base for a seam below it,
    // 0 for a seam that touches the working seam.
    double Distance = 0;
    bool Below = false;
    bool Mined = false;
    // Some of the seam lies within the computed rows of the section; otherwise the zone figures are
    // empty.
    bool InSection = false;
    // Roof sections: relaxation (Fracture, %) of the cells within the seam's depth range, largest and
    // thickness-weighted mean, and the width (m, both halves) of the columns in which part of the seam
    // is relaxed.
    std::optional<double> MaxFracture;
    std::optional<double> MeanFracture;
    std::optional<double> RelaxedWidth;
    // Floor sections: the width (m, both halves) of the columns in which part of the seam lies in the
    // gas zone, and in the shear zone.
    std::optional<double> GasWidth;
    std::optional<double> ShearWidth;
    // m3 per metre of retreat; empty for a mined seam, a seam without gas content or correction, and
    // a seam outside the section.
    std::optional<double> GasInPlace;
};

struct TSeamGasTable {
    bool Floor = false; // floor section (gas zone), else roof section (relaxed zone)
    std::uint8_t ModelOption = 0;
    std::int32_t Distance = 0;
    float RelaxationThreshold = 0; // %, roof cells at or above it are relaxed
    float CoalDensity = 0;         // t/m3
    std::vector<TSeamGasRow> Rows; // in the order of the project's seams (by depth)
    // Sum of the gas figures of the seams that have one (mined seams never do).
    double TotalGasInPlace = 0;
    // How far the zone reaches from the working seam: roof, the height of the highest relaxed cell's
    // top above the seam roof; floor, the depth of the deepest gas cell's base below the seam base.
    // Empty when the section has no such cell.
    std::optional<double> ZoneExtent;
    // The zone reaches the first (roof) or last (floor) row of the section, the end of the log: the
    // real zone may extend further.
    bool ZoneReachesLogEnd = false;
};

// From the cells of the model family that ran last (the calculation set's Model Option), the project's
// seams and the options' threshold and coal density. A snapshot without cells gives rows with the
// seams' geometry only.
TSeamGasTable ComputeSeamGas(const TAllData& data);

} // namespace ostrel
