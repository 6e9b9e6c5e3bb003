#pragma once

// The values a model reads, checked before any work starts, wherever they came from (another tool
// may have written the file): the single rows the analysis needs, values not entered, values outside
// the limits of the data-entry rules, and depths beyond any real bore. Without this a width of 0
// computes nothing silently and a length of 2e8 m runs for minutes or exhausts memory.

#include <QString>

namespace ostrel {

class TChildData;

namespace modelinput {

// The deepest depth accepted for the lithology log and the coal seams, which the entry rules leave
// open: deeper than any bore, so that work and memory stay bounded.
constexpr double kMaxDepth = 10000; // m

// Texts of the messages (their own identifiers in the text table).
constexpr int kMissingRowTextID = 6095; // "The project has no %s row ..."
constexpr int kNotEnteredTextID = 6096; // "%s: \"%s\" is not entered."
constexpr int kOutOfRangeTextID = 6097; // "%s: \"%s\" is %g. %s"
constexpr int kNegativeTextID = 6098;   // "The value must not be negative."

} // namespace modelinput

// Empty when a model can start on the project the data module stands on; otherwise one message
// naming the table (and row), the field and the value. floor: the floor model's inputs too.
QString CheckModelInputs(const TChildData& data, bool floor);

} // namespace ostrel
