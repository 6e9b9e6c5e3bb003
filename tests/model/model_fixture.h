#pragma once

// Hand-filled project snapshots for the model tests.

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"

#include <memory>
#include <vector>

namespace ostrel {

struct TInterval {
    float from;
    float to;
    int sv;
    int ucs;
};

// A project whose records read nothing; the tests fill in what the models read.
struct TTestProject {
    TAllData Data{nullptr};
    TSVUCSConversion Conversion{nullptr, nullptr};

    TTestProject(float seamDepth = 300, float seamThickness = 3) {
        Data.WorkingSeamData->SeamDepth = seamDepth;
        Data.WorkingSeamData->SeamThickness = seamThickness;
        Data.LongwallData->LWWidth = 200;
        Data.LongwallData->LWLength = 1000;
        Data.LongwallData->LWRatio = 10;
        Data.LongwallData->PillarWidth = 0;
        Data.FloorData->StressRatio = 0;
        Data.FloorData->Direction = 0;
        Data.FloorData->RoofData = 0;
        Data.FloorData->UCS = 40;
        Data.FloorData->GasReleaseZone = 2;
    }

    TTestProject& Log(const std::vector<TInterval>& intervals) {
        Data.LithologyData->Items.clear();
        for (const TInterval& in : intervals) {
            TLithologyDataItem item;
            item.DepthFrom = in.from;
            item.DepthTo = in.to;
            item.SonicVelocity = in.sv;
            item.UCS = in.ucs;
            Data.LithologyData->Items.push_back(item);
        }
        return *this;
    }

    TTestProject& Seam(float from, float to, bool mined) {
        TSeamDataItem seam;
        seam.DepthFrom = from;
        seam.DepthTo = to;
        seam.Mined = mined;
        Data.SeamData->Items.push_back(seam);
        return *this;
    }
};

// Roof log from `top` to the seam roof, floor log from the seam base to `bottom`, in 10 m bands
// whose sonic velocity varies between 2400 and 4400 m/s (UCS = SV / 60).
inline std::vector<TInterval> BandedLog(float top, float seamRoof, float seamBase, float bottom) {
    std::vector<TInterval> log;
    int band = 0;
    auto add = [&](float from, float to) {
        for (float d = from; d < to; d += 10, ++band) {
            const float end = d + 10 < to ? d + 10 : to;
            const int sv = 2400 + (band * 733) % 2001;
            log.push_back({d, end, sv, sv / 60});
        }
    };
    add(top, seamRoof);
    log.push_back({seamRoof, seamBase, 1800, 15}); // the working seam itself
    add(seamBase, bottom);
    return log;
}

} // namespace ostrel
