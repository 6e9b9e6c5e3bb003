#pragma once

// Exported results hang on their calculation set by its identifier alone (the file keeps no reference
// rule between them), so the rows of a set are removed with it here, and rows whose set row no longer
// exists (left by older versions or by other programs) are swept away at the next export or project
// delete. Both run inside the caller's write transaction.

#include <cstdint>

namespace ostrel {

class TConnection;

// Deletes every calculation set row of the project as the file holds it now, with their result rows,
// and every result row (cells, seam gas rows) whose set row does not exist or that names none. The
// sweep walks the distinct set identifiers through each table's index: a few look-ups per set, not a
// pass over every cell.
void RemoveCalculationSets(const TConnection& connection, std::int32_t projectID);

} // namespace ostrel
