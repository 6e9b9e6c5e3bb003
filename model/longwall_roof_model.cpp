/*
 * Builds the relaxation cells of a medium longwall from two boundary curves per row. Calculate
 * needs Initialise and a finished profile first. Curve a uses the mean strength of the whole log
 * and curve b the strength of the row; cells nearer the side than b stay at zero, and the others
 * take the row's strain, increased just inside a. StoreCells then checks and stores the grid.
 */
#include "model/longwall_roof_model.h"

#include "common/rounding.h"
#include "data/all_data.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ostrel {

void TLongwallRoofModel::Initialise(int distance) {
    TRoofModel::Initialise(distance);
    AllData->CalculationSetData->ModelOption = 2;
    Ready = true;
}

float TLongwallRoofModel::GetStrengthExponent(float sv) {
    if (sv > 4000) return 10;
    if (sv > 3500) return 7;
    if (sv > 2600) return 5;
    return 2;
}

void TLongwallRoofModel::Calculate() {
    if (!Ready) return;
    RequireProfile("medium longwall roof model");
    const double W = AllData->LongwallData->LWWidth;
    const double T = AllData->WorkingSeamData->SeamThickness;
    const int R = AllData->CalculationSetData->Resolution;
    const int d = AllData->CalculationSetData->Distance;
    const float top = GetTopDepth();
    const std::vector<TCalculatedSVDataItem>& profile = AllData->CalculatedSVData->Items;
    if (R <= 0) return;

    const double f = static_cast<double>(SVSum) / (470.0 * R);
    // Beyond 160 m behind the face the boundaries no longer move with the distance.
    const int dd = d < 160 ? d : 160;
    // Reaches 1 at 160 m, where both powers below become 1 and a equals b whatever the strengths.
    // At distance 0 with a positive f it makes a infinite, and StoreCells rejects the grid through
    // Smooth.
    const double advance = 0.00625 * dd;
    const int columns = RoundHalfAway(static_cast<float>(0.5 * W));

    std::vector<TCalculatedFractureDataItem> cells;
    cells.reserve(static_cast<std::size_t>(R) * static_cast<std::size_t>(columns > 0 ? columns : 0));
    for (int j = 0; j < R; ++j) {
        const float e = GetStrengthExponent(static_cast<float>(profile[j].SonicVelocity));
        const int h = (R - 1) - j;
        const double m = h + 0.5;
        const double a = 0.5 * W * std::pow(m / (W * std::pow(advance, 0.1 * f)), 2.0);
        // With W = 200, m = 40 and advance = 0.5, e = 10 gives b = 16; at advance = 1 it is 4.
        // Stronger rows therefore keep a wider unrelaxed edge.
        const double b = 0.5 * W * std::pow(m / (W * std::pow(advance, 0.1 * e)), 2.0);
        // The strain at the panel centre line depends on the row only.
        const double s0 = 2 * T * m * d / (std::numbers::pi * std::pow(m * m + 1.0 * d * d, 2.0));
        for (int i = 0; i < columns; ++i) {
            const double c = i + 0.5;
            TCalculatedFractureDataItem cell;
            if (c < b) {
                cell.Fracture = 0;
                cell.RawFracture = 0;
            } else {
                double s = s0;
                // The strict test avoids dividing by zero. Half a metre inside a the strain is 3 *
                // s0, and it falls back towards s0 further in.
                if (c > a) s += s0 / (c - a);
                cell.Fracture = RelaxationPercent(static_cast<float>(s));
                cell.RawFracture = static_cast<float>(s);
            }
            cell.Smooth = static_cast<float>(a);
            cell.Block = false;
            cell.x = static_cast<float>(i);
            cell.z = top + j;
            cells.push_back(cell);
        }
    }
    StoreCells(cells, "medium longwall roof model");
}

} // namespace ostrel
