#pragma once

// Along the panel: the section computed at a series of distances behind the face, as the page beside
// the two sections plots it. How far the relaxed zone (roof) or the gas zone (floor) reaches from the
// working seam at each distance, the gas in place of each unmined seam and their total, and the
// distance at which each seam first takes gas.

#include "section/sweep.h"

#include <QString>

#include <optional>
#include <vector>

namespace ostrel {

// Whole metres behind the face, From to To inclusive: every Step from From, and To itself.
struct TAlongPanelRange {
    int From = 5;
    int To = 5;
    int Step = 5;
};

// 5 m (or the nearest distance the analysis accepts) to the panel's length, every 5 m.
TAlongPanelRange DefaultAlongPanelRange(TModelKind kind, const TAllData& data);
// The range moved into the distances the analysis accepts, the step at least 1 m.
TAlongPanelRange ClampedAlongPanelRange(TAlongPanelRange range, TModelKind kind, const TAllData& data);
TSweepRange AlongPanelSweepRange(const TAlongPanelRange& range);

struct TAlongPanelSeam {
    QString Name;
    std::vector<std::optional<double>> Gas; // m3 per metre of retreat, per distance
    // The first distance at which some of the seam lies in the zone with gas to give; empty when it
    // never does within the range.
    std::optional<int> FirstGas;
};

struct TAlongPanelData {
    bool Floor = false;
    std::vector<int> Distances;
    // The zone's extent (TSeamGasTable::ZoneExtent) per distance, m; empty where no cell is in it.
    std::vector<std::optional<double>> Zone;
    // The zone reaches the end of the log at that distance: it may reach further.
    std::vector<bool> ZoneAtLogEnd;
    std::vector<double> Total;          // m3 per metre of retreat, per distance
    std::vector<TAlongPanelSeam> Seams; // the unmined seams, in the project's order
    bool Empty() const { return Distances.empty(); }
};

// From the rows of a distance sweep (one per distance, in order).
TAlongPanelData AlongPanelData(const std::vector<TSweepRow>& rows, bool floor);

} // namespace ostrel
