#pragma once

// Storing an imported lithology log: the project's rows are replaced in one transaction, so that a
// failure leaves the old log whole.

#include "data/las_intervals.h"

#include <vector>

namespace ostrel {

class TConnection;
class TSVUCSConversion;

// Each interval's UCS from the project's conversion formula, as the lithology rule derives a missing
// UCS (0 without a conversion).
void CompleteUCS(std::vector<TLasInterval>& intervals, const TSVUCSConversion* conversion);

// Deletes the project's LITHOLOGY rows and inserts the intervals; returns the number inserted.
// Throws EDatabaseError (the transaction rolled back) when the file refuses a statement.
int ReplaceLithology(const TConnection& connection, int projectId,
                     const std::vector<TLasInterval>& intervals);

} // namespace ostrel
