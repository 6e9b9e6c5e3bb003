/*
 * Turns a range of distances into sweep values and the computed rows back into series for
 * plotting. A range is clamped to the distances the analysis accepts, then expanded, and the
 * sweep's rows are finally turned from one table per distance into one series per seam. Entry i of
 * each series belongs to entry i of Distances.
 */
#include "section/along_panel.h"

#include "section/analysis.h"

#include <algorithm>

namespace ostrel {

TAlongPanelRange DefaultAlongPanelRange(TModelKind kind, const TAllData& data) {
    const TDistanceRange accepted = DistanceRange(kind, data);
    return ClampedAlongPanelRange({5, accepted.Highest, 5}, kind, data);
}

TAlongPanelRange ClampedAlongPanelRange(TAlongPanelRange range, TModelKind kind, const TAllData& data) {
    const TDistanceRange accepted = DistanceRange(kind, data);
    // A panel shorter than the lowest distance would hand std::clamp crossed bounds, which is
    // undefined. A roof on a 3 m panel gives 5 to 3, so highest becomes 5 and both ends settle
    // there.
    const int highest = std::max(accepted.Lowest, accepted.Highest);
    range.From = std::clamp(range.From, accepted.Lowest, highest);
    // Bounded below by the From just settled, so 50 to 20 becomes 50 to 50.
    range.To = std::clamp(range.To, range.From, highest);
    range.Step = std::max(range.Step, 1);
    return range;
}

TSweepRange AlongPanelSweepRange(const TAlongPanelRange& range) {
    TSweepRange sweep;
    sweep.Parameter = TSweepParameter::Distance;
    // From 5 to 22 by 5 gives 5, 10, 15, 20, and 22 is added after the loop. A step below 1 would
    // never end it.
    for (int d = range.From; d <= range.To; d += std::max(range.Step, 1))
        sweep.Values.push_back(d);
    // The last distance asked for is always there, so that the plot ends where the user said.
    if (sweep.Values.empty() || sweep.Values.back() != range.To) sweep.Values.push_back(range.To);
    return sweep;
}

TAlongPanelData AlongPanelData(const std::vector<TSweepRow>& rows, bool floor) {
    TAlongPanelData out;
    out.Floor = floor;
    if (rows.empty()) return out;
    // Every row holds the project's seams in the same order.
    std::vector<std::size_t> unmined;
    for (std::size_t i = 0; i < rows.front().Seams.Rows.size(); ++i)
        if (!rows.front().Seams.Rows[i].Mined) {
            unmined.push_back(i);
            out.Seams.push_back({rows.front().Seams.Rows[i].SeamName, {}, std::nullopt});
        }
    for (const TSweepRow& row : rows) {
        const int distance = static_cast<int>(row.Value);
        out.Distances.push_back(distance);
        out.Zone.push_back(row.Seams.ZoneExtent);
        out.ZoneAtLogEnd.push_back(row.Seams.ZoneReachesLogEnd);
        out.Total.push_back(row.Seams.TotalGasInPlace);
        for (std::size_t s = 0; s < unmined.size(); ++s) {
            const std::optional<double> gas = row.Seams.Rows[unmined[s]].GasInPlace;
            TAlongPanelSeam& seam = out.Seams[s];
            // Pushed even when empty, to keep the series in step with Distances.
            seam.Gas.push_back(gas);
            if (!seam.FirstGas && gas && *gas > 0) seam.FirstGas = distance;
        }
    }
    return out;
}

} // namespace ostrel
