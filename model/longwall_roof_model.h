#pragma once

// Roof relaxation above a medium longwall (Model Option 2), with the smooth boundary curve per row.

#include "model/roof_model.h"

namespace ostrel {

class TLongwallRoofModel : public TRoofModel {
public:
    using TRoofModel::TRoofModel;

    void Initialise(int distance) override;
    void Calculate() override;
    float GetStrengthExponent(float sv) override;
};

} // namespace ostrel
