#pragma once

namespace ostrel {

// Copies of a project's rows under another project, for the project manager's duplicate.

class TConnection;

// Replaces the single rows (options, working seam, longwall, floor) of targetID with those of
// sourceID and appends copies of its lithology, seams and annotations (with their text boxes).
// Exported results are not copied. Runs inside the caller's transaction.
void CopyProjectData(TConnection& connection, int sourceID, int targetID);

} // namespace ostrel
