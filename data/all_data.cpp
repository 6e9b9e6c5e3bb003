#include "data/all_data.h"

// Table-reading parts are filled in with the dataset layer.
void TProjectData::Load() {}
void TWorkingSeamData::Load() {}
void TFloorData::Load() {}
void TLongwallData::Load() {}
void TOptionsData::Load() {}
void TLithologyData::Load() {}
void TSeamData::Load() {}
void TCalculationSetData::Clear() { CalculationSetID = 0; ModelOption = 0; Distance = 0; Resolution = 0; }
void TCalculationSetData::Save(std::int32_t) {}
void TCalculatedFractureData::Save(std::int32_t, const TProgressHook&) {}
void TCalculatedStressData::Save(std::int32_t, const TProgressHook&) {}

std::int32_t TOptionsData::StressColour(int band) const {
    const std::int32_t colours[10] = {Stress0Colour,  Stress5Colour,  Stress10Colour, Stress15Colour, Stress20Colour,
                                      Stress25Colour, Stress30Colour, Stress35Colour, Stress40Colour, Stress45Colour};
    if (band < 0) band = 0;
    if (band > 9) band = 9;
    return colours[band];
}

TAllData::TAllData(TChildData* childData)
    : ProjectData(new TProjectData), WorkingSeamData(new TWorkingSeamData), FloorData(new TFloorData),
      LongwallData(new TLongwallData), LithologyData(new TLithologyData), SeamData(new TSeamData),
      OptionsData(new TOptionsData), CalculationSetData(new TCalculationSetData),
      CalculatedSVData(new TCalculatedSVData), CalculatedLoadData(new TCalculatedLoadData),
      CalculatedFractureData(new TCalculatedFractureData), CalculatedStressData(new TCalculatedStressData),
      ChildData(childData) {}

TAllData::~TAllData() {
    delete ProjectData;
    delete WorkingSeamData;
    delete FloorData;
    delete LongwallData;
    delete LithologyData;
    delete SeamData;
    delete OptionsData;
    delete CalculationSetData;
    delete CalculatedSVData;
    delete CalculatedLoadData;
    delete CalculatedFractureData;
    delete CalculatedStressData;
}

void TAllData::Load() {}
void TAllData::SaveResults(const TProgressHook&) {}
