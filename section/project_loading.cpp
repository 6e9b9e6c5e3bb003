#include "section/project_loading.h"

#include "data/child_data.h"

TLoadedProject LoadProject(TChildData& childData) {
    TLoadedProject p;
    p.AllData = std::make_unique<TAllData>(&childData);
    p.AllData->Load();
    p.Conversion = std::make_unique<TSVUCSConversion>(childData.SV_CONVERSIONTbl.get(),
                                                      childData.UCS_CONVERSIONTbl.get());
    childData.Conversion = p.Conversion.get();
    LoadProjectReferences(childData, p);
    return p;
}

void LoadProjectReferences(TChildData& childData, TLoadedProject& project) {
    const TOptionsData& options = *project.AllData->OptionsData;
    childData.LocateGeologySet(options.GeologySetID);
    childData.LocateConversionFormula(options.ConversionFormulaID);
    project.Conversion->Load();
}
