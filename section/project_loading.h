#pragma once

// Loading a project the way its window loads it, once the data module stands on the project's row:
// the snapshot, the geology set and conversion formula of its options, and the conversion object.

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"

#include <memory>

namespace ostrel {

class TChildData;

// What a loaded project holds beside its data module; the data module keeps a pointer to Conversion.
struct TLoadedProject {
    std::unique_ptr<TSVUCSConversion> Conversion;
    std::unique_ptr<TAllData> AllData; // loaded
};

// childData must be positioned on the project (LocateProject) and outlive the result.
TLoadedProject LoadProject(TChildData& childData);

// Follows the options' geology set and conversion formula again and reloads the conversion terms
// (after the options changed).
void LoadProjectReferences(TChildData& childData, TLoadedProject& project);

} // namespace ostrel
