#pragma once

// Common part of the roof models: the grid of whole-metre rows above the working seam and 1 m columns
// across half the panel, and the profile from the top of the log.

#include "model/model.h"

#include <vector>

namespace ostrel {

struct TCalculatedFractureDataItem;

class TRoofModel : public TModel {
public:
    using TModel::TModel;

    void Initialise(int distance) override;
    void CalculateSonicVelocity() override;
    float GetTopDepth() override;
    float GetBottomDepth() override;
    virtual float GetStrengthExponent(float sv) = 0;

    float SVSum = 0; // sum of the metres' length-weighted SV sums, before the mined-seam adjustment

protected:
    // Checks that the profile of the last CalculateSonicVelocity covers the grid's rows.
    void RequireProfile(const char* model) const;
    // Validates the finished cells and appends them to the snapshot's fracture vector.
    void StoreCells(std::vector<TCalculatedFractureDataItem>& cells, const char* model) const;
};

} // namespace ostrel
