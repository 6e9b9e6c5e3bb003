/*
 * Builds the snapshot and conversion object of a project and ties them to its data module. The
 * snapshot is loaded first because its options name the geology set and conversion formula to
 * locate.
 */
#include "section/project_loading.h"

#include "data/child_data.h"
#include "section/seam_gas_storage.h"

namespace ostrel {

TLoadedProject LoadProject(TChildData& childData) {
    TLoadedProject p;
    p.AllData = std::make_unique<TAllData>(&childData);
    p.AllData->Load();
    p.Conversion = std::make_unique<TSVUCSConversion>(childData.SV_CONVERSIONTbl.get(),
                                                      childData.UCS_CONVERSIONTbl.get());
    // The raw pointer stays valid when p is returned, since moving a unique_ptr leaves its object
    // in place.
    childData.Conversion = p.Conversion.get();
    // An export writes the seam gas rows of the section beside its cells.
    p.AllData->AfterSaveResults = [all = p.AllData.get()] { SaveSeamGas(*all); };
    LoadProjectReferences(childData, p);
    return p;
}

void LoadProjectReferences(TChildData& childData, TLoadedProject& project) {
    const TOptionsData& options = *project.AllData->OptionsData;
    childData.LocateGeologySet(options.GeologySetID);
    childData.LocateConversionFormula(options.ConversionFormulaID);
    // Comes after the formula is located, so that the terms follow the current options.
    project.Conversion->Load();
}

} // namespace ostrel
