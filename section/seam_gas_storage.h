#pragma once

// The seam gas rows of an exported section, in CALCULATED_SEAM_GAS under the section's calculation
// set, beside its cells. The export writes them inside its own transaction, with the set and its cells.

#include <cstdint>

namespace ostrel {

class TAllData;
class TConnection;
struct TSeamGasTable;

// Appends the table's rows under setID in one transaction (the caller's, when there is one); a failure
// leaves none of them.
void SaveSeamGas(TConnection& connection, std::int32_t setID, const TSeamGasTable& table);

// The seam gas table of the snapshot's last section, saved under its calculation set (after
// TAllData::SaveResults, which LoadProject arranges). A snapshot without a data module saves nothing.
void SaveSeamGas(TAllData& data);

} // namespace ostrel
