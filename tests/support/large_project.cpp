#include "tests/support/large_project.h"

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"

namespace ostrel {

void FillLargeProject(TAllData& data, TSVUCSConversion& conversion) {
    data.WorkingSeamData->SeamDepth = 500;
    data.WorkingSeamData->SeamThickness = 3;
    data.LongwallData->LWWidth = 350;
    data.LongwallData->LWLength = 2000;
    data.LongwallData->LWRatio = 10;
    data.LongwallData->PillarWidth = 30;
    data.FloorData->StressRatio = 1.5f;
    data.FloorData->Direction = 45;
    data.FloorData->RoofData = 3;
    data.FloorData->GasReleaseZone = 2;
    TSVUCSConversionItem term;
    term.Coefficient = 0.03f;
    term.Power = 1;
    conversion.UCSTerms.push_back(term);
    int band = 0;
    auto add = [&](float from, float to, int sv) {
        TLithologyDataItem item;
        item.DepthFrom = from;
        item.DepthTo = to;
        item.SonicVelocity = sv;
        item.UCS = sv / 60;
        data.LithologyData->Items.push_back(item);
    };
    for (int d = 100; d < 500; d += 10, ++band)
        add(static_cast<float>(d), static_cast<float>(d + 10), 2400 + (band * 733) % 2001);
    add(500, 503, 1800);
    for (int d = 503; d < 903; d += 10, ++band)
        add(static_cast<float>(d), static_cast<float>(d + 10), 2400 + (band * 733) % 2001);
}

} // namespace ostrel
