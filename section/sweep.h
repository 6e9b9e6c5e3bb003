#pragma once

// Sweeps over the panel's design: the same section computed for a series of values of one design
// figure, each on a copy of the project's data in memory, so that the stored project never changes.

#include "section/analysis.h"
#include "section/seam_gas.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ostrel {

class TAllData;
class TSVUCSConversion;

enum class TSweepParameter {
    Width,    // LW Width
    Depth,    // Seam Depth; the log and the seams move with the working seam
    Ratio,    // LW Ratio, the retreat rate
    Pillar,   // Pillar Width
    Distance, // the section's distance behind the face
};

// A sweep that cannot run as asked: an unreadable range, or a value outside its field's limits.
class ESweepError : public std::runtime_error {
public:
    explicit ESweepError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The name of the parameter as given on the command line ("width", "depth", ...).
QString SweepParameterName(TSweepParameter p);

struct TSweepRange {
    TSweepParameter Parameter = TSweepParameter::Width;
    std::vector<double> Values; // in metres (ratio: m/day), in the order given
};

// "width=150:350:50" (from, to inclusive, step) or "width=200" (one value). ESweepError otherwise.
TSweepRange ParseSweepRange(const QString& text);

// A copy of the snapshot's input records (project, working seam, floor, longwall, log, seams,
// options) without tables, and without results: nothing done to it reaches the database.
std::unique_ptr<TAllData> DetachedCopy(const TAllData& data);

// Sets value on the copy. A depth moves the working seam to value and the whole log and every seam
// by the same amount. Throws ESweepError naming the limit when the value lies outside the limits that
// entry accepts for its field (for a depth also the log's and seams' depths above 0; for a distance
// the range the Goto dialog offers).
void ApplySweepValue(TAllData& data, TModelKind kind, TSweepParameter p, double value);

struct TSweepRow {
    double Value = 0;
    TSeamGasTable Seams;
};

// Checks every value first (nothing is computed when one is refused), then computes the section at
// `distance` (or at each value, for a distance sweep) on a copy per value, the values on the kept
// worker threads. progress(done, total) is called after each value, one call at a time, from the
// thread that computed it. A failed data check throws EModelCheck with the check's code. Setting
// *cancel stops the sweep after the sections under way: it then throws ESweepCancelled.
using TSweepProgress = std::function<void(std::size_t done, std::size_t total)>;
std::vector<TSweepRow> RunSweep(const TAllData& data, TSVUCSConversion& conversion, TModelKind kind,
                                int distance, const TSweepRange& range, const TSweepProgress& progress = {},
                                const std::atomic<bool>* cancel = nullptr);

class ESweepCancelled : public std::runtime_error {
public:
    ESweepCancelled() : std::runtime_error("sweep cancelled") {}
};

class EModelCheck : public std::runtime_error {
public:
    EModelCheck(float code, float gapDepth, double value)
        : std::runtime_error("data check failed"), Code(code), GapDepth(gapDepth), Value(value) {}
    float Code;
    float GapDepth; // the model's, for the message of a gap
    double Value;   // the swept value whose data did not pass
};

} // namespace ostrel
