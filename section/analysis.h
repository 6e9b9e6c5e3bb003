#pragma once

// The analysis chosen in the main window, and what running it asks of the project: the model to
// create, the range of section distances it accepts and the message of a failed data check.

#include <QString>

#include <memory>

namespace ostrel {

class TAllData;
class TModel;
class TSVUCSConversion;

// The floor model, or one of the two roof models.
enum class TModelKind { Floor, RoofMedium, RoofLarge };

// A new model of that kind over the snapshot and the conversion (neither owned).
std::unique_ptr<TModel> CreateModel(TModelKind kind, TAllData* allData, TSVUCSConversion* conversion);

// The section distances the Goto dialog accepts: from -50 m (floor) or 5 m (roofs) up to the panel
// length, truncated to whole metres.
struct TDistanceRange {
    int Lowest = 0;
    int Highest = 0;
    bool Contains(int distance) const { return distance >= Lowest && distance <= Highest; }
};
TDistanceRange DistanceRange(TModelKind kind, const TAllData& allData);

// The message of a failed data check (the texts 250-253; a positive code is the depth of a gap, and
// TModel::kCheckGapAbove one at gapDepth).
QString DataCheckMessage(float code, float gapDepth = 0);

} // namespace ostrel
