#pragma once

// The large project of the model and CSV benchmarks with the seam under the floor mined.

#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "tests/support/large_project.h"

namespace ostrel {

namespace bench {

struct TBenchProject {
    TAllData Data{nullptr};
    TSVUCSConversion Conversion{nullptr, nullptr};

    TBenchProject() {
        FillLargeProject(Data, Conversion);
        TSeamDataItem mined;
        mined.DepthFrom = 420;
        mined.DepthTo = 422;
        mined.Mined = true;
        Data.SeamData->Items.push_back(mined);
    }
};

} // namespace bench

} // namespace ostrel
