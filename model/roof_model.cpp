/*
 * Sets up the roof grid, builds its profile and stores the finished cells for the derived models.
 * Initialise sizes the grid from the top of the log to the seam roof, or to the end of the log if
 * that is higher. It leaves the profile alone, so Calculate can be repeated for further distances
 * without rebuilding it. Derived models call RequireProfile before reading rows and StoreCells
 * once their grid is complete.
 */
#include "model/roof_model.h"

#include "common/rounding.h"
#include "data/all_data.h"

#include <cmath>
#include <string>

namespace ostrel {

void TRoofModel::Initialise(int distance) {
    TCalculationSetData& set = *AllData->CalculationSetData;
    set.Clear();
    AllData->CalculatedFractureData->Clear();
    // A part metre at the bottom is dropped: 0 to 300.7 gives 300 rows. An empty log gives -1, and
    // hence no grid.
    set.Resolution = TruncToInt(GetBottomDepth() - GetTopDepth());
    set.Distance = distance;
}

void TRoofModel::CalculateSonicVelocity() {
    // Cleared before the Ready test, so a refused call leaves no old rows behind.
    AllData->CalculatedSVData->Clear();
    if (!Ready) return;
    SVSum = 0;
    if (AllData->LithologyData->Items.empty()) return;
    SVSum = BuildProfile(0, AllData->LithologyData->Items.front().DepthFrom);
    AdjustForMinedSeams();
}

float TRoofModel::GetTopDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    return log.empty() ? 0.0f : log.front().DepthFrom;
}

float TRoofModel::GetBottomDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    // Lies above the top depth of 0 given for an empty log, so CheckData reports an empty range.
    if (log.empty()) return -1;
    const float seamRoof = AllData->WorkingSeamData->SeamDepth;
    const float logBottom = log.back().DepthTo;
    return seamRoof < logBottom ? seamRoof : logBottom;
}

void TRoofModel::RequireProfile(const char* model) const {
    const int rows = AllData->CalculationSetData->Resolution;
    if (rows > 0 && AllData->CalculatedSVData->Items.size() < static_cast<std::size_t>(rows))
        throw EModelError(std::string(model) + ": the sonic velocity profile has not been calculated");
}

void TRoofModel::StoreCells(std::vector<TCalculatedFractureDataItem>& cells, const char* model) const {
    // Every cell is checked before the output is touched, so a throw adds nothing to it.
    for (const TCalculatedFractureDataItem& cell : cells) {
        if (!std::isfinite(cell.Fracture) || !std::isfinite(cell.RawFracture) || !std::isfinite(cell.Smooth))
            throw EModelError(std::string(model) + ": undefined relaxation at x = " + std::to_string(cell.x) +
                              " m, depth " + std::to_string(cell.z) +
                              " m (check the distance, panel width and retreat rate)");
    }
    std::vector<TCalculatedFractureDataItem>& out = AllData->CalculatedFractureData->Items;
    if (out.empty())
        out = std::move(cells);
    else
        out.insert(out.end(), cells.begin(), cells.end());
}

} // namespace ostrel
