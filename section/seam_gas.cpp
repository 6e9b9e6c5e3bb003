#include "section/seam_gas.h"

#include "data/all_data.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// Metres of [from, to] inside the one-metre cell whose top lies at depth z.
double Inside(double from, double to, double z) {
    return std::max(0.0, std::min(to, z + 1.0) - std::max(from, z));
}

// The models compute the columns of one half of the section; the picture mirrors them about the
// panel centre. Column [x, x + 1] (metres from the panel edge) and its mirror image [W - x - 1, W - x]
// cover 2 m of the whole section, less what the two share (the centre column of an odd width).
double BothHalves(double x, double width) {
    const double shared = std::min(x + 1.0, width - x) - std::max(x, width - x - 1.0);
    return 2.0 - std::clamp(shared, 0.0, 1.0);
}

// What one seam collects from the cells that reach into it.
struct TSeamSums {
    bool Any = false;
    double MaxFracture = 0;
    double FractureSum = 0, Weight = 0;
    double ZoneCoal = 0; // m2 of seam section in the relaxed or gas zone, both halves
    std::map<float, double> ZoneColumns, ShearColumns; // column x -> its width in the whole section
};

// One pass over the cells for all seams: the cells of a section far outnumber the seams, and each
// seam still sees its cells in their order, so its sums come out as from a pass of its own.
template <class Cell, class Zone, class Visit, class Extent>
void Collect(const std::vector<Cell>& cells, const std::vector<TSeamDataItem>& seams, double width,
             Zone inZone, Visit visit, Extent extent, std::vector<TSeamSums>& sums) {
    std::vector<std::pair<double, double>> ranges;
    for (const TSeamDataItem& seam : seams)
        ranges.emplace_back(seam.DepthFrom, seam.DepthTo);
    // The seams a cell reaches into depend on its depth only, and a model writes its cells row by
    // row: they are found again only when the depth changes.
    std::vector<std::pair<std::size_t, double>> reached; // seam, metres of it inside the cell
    bool first = true;
    float rowZ = 0;
    for (const Cell& c : cells) {
        const bool zone = inZone(c);
        if (zone) extent(c);
        if (first || c.z != rowZ) {
            first = false;
            rowZ = c.z;
            reached.clear();
            for (std::size_t k = 0; k < ranges.size(); ++k)
                if (const double inside = Inside(ranges[k].first, ranges[k].second, c.z); inside > 0)
                    reached.emplace_back(k, inside);
        }
        for (const auto& [k, inside] : reached) {
            const double across = BothHalves(c.x, width);
            TSeamSums& s = sums[k];
            s.Any = true;
            visit(c, inside * across, s);
            if (zone) {
                s.ZoneCoal += inside * across;
                s.ZoneColumns[c.x] = across;
            }
        }
    }
}

double Sum(const std::map<float, double>& columns) {
    double total = 0;
    for (const auto& [x, w] : columns)
        total += w;
    return total;
}

} // namespace

TSeamGasTable ComputeSeamGas(const TAllData& data) {
    TSeamGasTable t;
    t.ModelOption = data.CalculationSetData->ModelOption;
    t.Distance = data.CalculationSetData->Distance;
    t.Floor = t.ModelOption == 1;
    t.RelaxationThreshold = data.OptionsData->RelaxationThreshold;
    t.CoalDensity = data.OptionsData->CoalDensity;
    const bool roof = t.ModelOption == 2 || t.ModelOption == 3;
    const double D = data.WorkingSeamData->SeamDepth;
    const double B = D + data.WorkingSeamData->SeamThickness;
    const double W = data.LongwallData->LWWidth;
    const float threshold = t.RelaxationThreshold;
    const auto& roofCells = data.CalculatedFractureData->Items;
    const auto& floorCells = data.CalculatedStressData->Items;

    std::vector<TSeamSums> sums(data.SeamData->Items.size());
    if (roof) {
        Collect(
            roofCells, data.SeamData->Items, W,
            [threshold](const TCalculatedFractureDataItem& c) { return c.Fracture >= threshold; },
            [](const TCalculatedFractureDataItem& c, double weight, TSeamSums& s) {
                s.MaxFracture = s.Weight > 0 ? std::max<double>(s.MaxFracture, c.Fracture) : c.Fracture;
                s.FractureSum += c.Fracture * weight;
                s.Weight += weight;
            },
            [&](const TCalculatedFractureDataItem& c) {
                if (!t.ZoneExtent || D - c.z > *t.ZoneExtent) {
                    t.ZoneExtent = D - c.z;
                    t.ZoneReachesLogEnd = c.z <= roofCells.front().z;
                }
            },
            sums);
    } else if (t.Floor) {
        Collect(
            floorCells, data.SeamData->Items, W, [](const TCalculatedStressDataItem& c) { return c.Gas; },
            [W](const TCalculatedStressDataItem& c, double, TSeamSums& s) {
                if (c.Shear) s.ShearColumns[c.x] = BothHalves(c.x, W);
            },
            [&](const TCalculatedStressDataItem& c) {
                if (!t.ZoneExtent || c.z + 1.0 - B > *t.ZoneExtent) {
                    t.ZoneExtent = c.z + 1.0 - B;
                    t.ZoneReachesLogEnd = c.z >= floorCells.back().z;
                }
            },
            sums);
    }

    for (std::size_t k = 0; k < data.SeamData->Items.size(); ++k) {
        const TSeamDataItem& seam = data.SeamData->Items[k];
        const TSeamSums& s = sums[k];
        TSeamGasRow r;
        r.SeamID = seam.SeamID;
        r.SeamName = seam.SeamName;
        r.DepthFrom = seam.DepthFrom;
        r.DepthTo = seam.DepthTo;
        r.Thickness = static_cast<double>(seam.DepthTo) - seam.DepthFrom;
        r.Mined = seam.Mined;
        r.Below = seam.DepthFrom >= B;
        if (r.Below)
            r.Distance = seam.DepthFrom - B;
        else if (seam.DepthTo <= D)
            r.Distance = D - seam.DepthTo;
        if (s.Any && roof) {
            r.MaxFracture = s.MaxFracture;
            r.MeanFracture = s.FractureSum / s.Weight;
            r.RelaxedWidth = Sum(s.ZoneColumns);
        } else if (s.Any && t.Floor) {
            r.GasWidth = Sum(s.ZoneColumns);
            r.ShearWidth = Sum(s.ShearColumns);
        }
        r.InSection = s.Any;
        // A correction of 0 is refused on entry: 0 here means none was entered.
        if (s.Any && !seam.Mined && seam.GasContent > 0 && seam.Correction > 0) {
            r.GasInPlace =
                s.ZoneCoal * static_cast<double>(t.CoalDensity) * seam.GasContent * seam.Correction;
            t.TotalGasInPlace += *r.GasInPlace;
        }
        t.Rows.push_back(r);
    }
    return t;
}

} // namespace ostrel
