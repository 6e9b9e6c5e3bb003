#pragma once

// Roof relaxation above a large longwall (Model Option 3), with the block band of the curve fit.

#include "model/roof_model.h"

namespace ostrel {

class TLargeWidthRoofModel : public TRoofModel {
public:
    using TRoofModel::TRoofModel;

    void Initialise(int distance) override;
    void Calculate() override;
    float GetStrengthExponent(float sv) override;
};

} // namespace ostrel
