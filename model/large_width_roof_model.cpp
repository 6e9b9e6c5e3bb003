/*
 * Builds the relaxation cells over half the width of a large longwall, row by row from the top of
 * the log down. Calculate relies on Initialise for the grid size and on CalculateSonicVelocity for
 * the profile and SVSum. Each row takes a strength exponent from its sonic velocity; each cell
 * then tests a weighted q against a threshold and, if it passes, gets its percentage from a
 * separate strain s. StoreCells receives the whole grid at once.
 */
#include "model/large_width_roof_model.h"

#include "common/rounding.h"
#include "data/all_data.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ostrel {

void TLargeWidthRoofModel::Initialise(int distance) {
    // The base call clears the calculation set, so the option has to be written after it.
    TRoofModel::Initialise(distance);
    AllData->CalculationSetData->ModelOption = 3;
    Ready = true;
}

float TLargeWidthRoofModel::GetStrengthExponent(float sv) {
    if (sv > 4000) return 4;
    if (sv > 3500) return 3;
    if (sv > 2600) return 2.5f;
    return 2;
}

void TLargeWidthRoofModel::Calculate() {
    if (!Ready) return;
    RequireProfile("large longwall roof model");
    const double W = AllData->LongwallData->LWWidth;
    const double V = AllData->LongwallData->LWRatio;
    const double T = AllData->WorkingSeamData->SeamThickness;
    const int R = AllData->CalculationSetData->Resolution;
    const double d = AllData->CalculationSetData->Distance;
    const float top = GetTopDepth();
    const std::vector<TCalculatedSVDataItem>& profile = AllData->CalculatedSVData->Items;
    if (R <= 0) return;

    // SVSum predates the mined-seam adjustment, while e is read from the adjusted rows. A mean of
    // 2800 per metre gives f = 2.
    const double f = static_cast<double>(SVSum) / (1400.0 * R);
    const double pi = std::numbers::pi;
    // The faster the face retreats, the less the roof has relaxed at a given distance.
    double k = 8 - d / V;
    // With V = 20, d = 100 gives k = 3, while d = 200 gives -2, raised to 1. The NaN of 0 / 0
    // fails this comparison and reaches the check below.
    if (k < 1) k = 1;
    if (!std::isfinite(k))
        throw EModelError(
            "large longwall roof model: undefined retreat factor at distance 0 with a retreat rate of 0");
    const int columns = RoundHalfAway(static_cast<float>(0.5 * W));

    std::vector<TCalculatedFractureDataItem> cells;
    cells.reserve(static_cast<std::size_t>(R) * static_cast<std::size_t>(columns > 0 ? columns : 0));
    for (int j = 0; j < R; ++j) {
        const double e = GetStrengthExponent(static_cast<float>(profile[j].SonicVelocity));
        const int h = (R - 1) - j;
        // With R = 100, m runs from 99.5 in the top row to 0.5 in the bottom one; it is never 0,
        // so the denominators below stay positive.
        const double m = h + 0.5;
        const double cd = d < 0.5 * m + 5 ? d : 0.5 * m + 5;
        const double s1Row = 2 * T * m * cd / (pi * std::pow(m * m + cd * cd, 2.0));
        const double u1 = 2 * T * m * d / (pi * std::pow(m * m + d * d, 2.0));
        for (int i = 0; i < columns; ++i) {
            const double c = i + 0.5;
            double s1 = s1Row;
            if (c < 30) s1 = s1 * c / 30;
            const double s2 = 0.006 * m * T * c * W / std::pow(m * m + c * c, 2.0);
            const double q = (s1 + s2) / k;
            TCalculatedFractureDataItem cell;
            if ((e / f) * q > 0.0001) {
                const double u2 = 2 * T * m * c / (pi * std::pow(m * m + c * c, 2.0));
                // At distance 0 a positive u2 makes s infinite, which StoreCells rejects with an
                // EModelError.
                const double s = u2 / d + u1;
                cell.Fracture = RelaxationPercent(static_cast<float>(s));
                cell.RawFracture = static_cast<float>(s);
            } else {
                cell.Fracture = 0;
                cell.RawFracture = 0;
            }
            // The band is tested on q itself, not on the strength-weighted value.
            cell.Block = 0.00009 < q && q <= 0.0001;
            cell.x = static_cast<float>(i);
            cell.z = top + j;
            cells.push_back(cell);
        }
    }
    StoreCells(cells, "large longwall roof model");
}

} // namespace ostrel
