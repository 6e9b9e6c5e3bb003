#pragma once

// The floor cells as a straightforward program computes them, one cell at a time: the reference the
// floor model's results are compared with in the tests, and its peer in the benchmarks.

#include "data/all_data.h"
#include "model/floor_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace ostrel {

// The load positions innermost and the outer square as a power; the model must give exactly these
// numbers.
inline std::vector<TCalculatedStressDataItem> PlainCells(TFloorModel& model, const TAllData& data) {
    std::vector<TCalculatedStressDataItem> cells;
    const float R = static_cast<float>(data.CalculationSetData->Resolution);
    const float W = data.LongwallData->LWWidth;
    const float K = data.FloorData->StressRatio;
    const int theta = data.FloorData->Direction;
    const bool horizontal = K != 0;
    for (int j = 0; j < R; ++j) {
        const int sv = data.CalculatedSVData->Items[static_cast<std::size_t>(j)].SonicVelocity;
        for (int i = 0; i <= (W + 5) * 0.5 + 50; ++i) {
            const double zc = j + 0.5;
            float sx = 0, sz = 0;
            for (int n = -50; n <= W; ++n) {
                const float q = model.LoadProfile[n + 50];
                const int dx = std::abs(i - n);
                const double t = q * zc / std::pow(dx * dx + zc * zc, 2.0);
                sx += dx * dx * t;
                sz += zc * zc * t;
            }
            sx = sx * 0.6366197723675814;
            sz = sz * 0.6366197723675814 + zc * 0.025;
            if (horizontal) {
                const double h = 0.025 * data.WorkingSeamData->SeamDepth * K *
                                 std::sin(std::max(theta, 30) * std::numbers::pi / 180);
                sx = (sx + h) * 0.7518796992481203;
                sz = sz - sx * 0.09090909090909091;
            }
            TCalculatedStressDataItem cell;
            cell.Stress = std::fabs(sz) * std::sqrt(1.5 * sv / model.MeanSV15);
            const double U = 0.0033333333333333335 * sv;
            const double c = horizontal ? std::min(0.5 * U + 0.25 * zc, U) : U / 9 + 0.5 * zc;
            const double phi = 0.017857142857142856 * sv / R;
            const double limit = std::tan(phi) * (sx + sz) / 2 + c;
            cell.Shear = std::fabs(sz - sx) >= limit;
            cell.Gas = cell.Stress < data.FloorData->GasReleaseZone;
            cell.x = static_cast<float>(i - 55);
            cell.z = j + model.GetTopDepth();
            cells.push_back(cell);
        }
    }
    return cells;
}

} // namespace ostrel
