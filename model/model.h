#pragma once

// Base of the strata models: the data check, the per-metre sonic velocity and UCS profile, the
// lowering of that profile near a mined seam, and the scales that turn results into display classes.
//
// A caller drives a model as: construct, CheckData (stop unless 0), Initialise(distance),
// CalculateSonicVelocity, CalculateLoad (floor only), Calculate. An animation repeats Initialise,
// CalculateLoad and Calculate on the same object for further distances.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace ostrel {

class TAllData;
class TSVUCSConversion;

// A model step met a value it cannot compute with (a division by zero, an infinite or undefined
// intermediate, a choice outside its table). The step leaves its result vector empty rather than
// filling it with undefined numbers.
class EModelError : public std::runtime_error {
public:
    explicit EModelError(const std::string& message) : std::runtime_error(message) {}
};

class TModel {
public:
    TModel(TAllData* allData, TSVUCSConversion* conversion);
    virtual ~TModel() = default;
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    // 0 when the model can run; -1 log shorter than 100 m; -2 no boundary at the working seam;
    // -3 empty depth range; a positive value is the depth at which the log has a gap or overlap.
    // A gap at a depth that is not positive (0 from a missing depth, or less) would read as one of
    // the other codes, or as success: it gives kCheckGapAbove instead. Every gap sets GapDepth.
    virtual float CheckData();
    virtual void Initialise(int distance) = 0;
    virtual void CalculateSonicVelocity() = 0;
    virtual void Calculate() = 0;
    virtual void AdjustForMinedSeams();
    virtual float GetTopDepth() = 0;
    virtual float GetBottomDepth() = 0;

    static constexpr float kCheckGapAbove = -4;

    bool Ready;
    float GapDepth = 0;           // depth of the gap or overlap the last CheckData found
    TAllData* AllData;            // not owned
    TSVUCSConversion* Conversion; // not owned

protected:
    // Length-weighted SV and UCS sums (float sums) of the metre [sliceTop, sliceTop + 1], walking the
    // lithology log from interval `it`; `it` is left on the interval that continues below the metre.
    // A log that ends inside the metre leaves the rest of it unweighted.
    void SliceSums(std::size_t& it, float sliceTop, float& svSum, float& ucsSum) const;

    // Writes one profile row per metre of Resolution, from interval `first` with top depth `top`, and
    // returns the float total of the metres' SV sums taken before truncation.
    float BuildProfile(std::size_t first, float top);

    // Depth comparisons between boundaries are made on values rounded to 3 digits, so that boundaries
    // less than half a millimetre apart count as equal.
    static bool DepthLess(float a, float b);
    static bool DepthEqual(float a, float b);
};

// Strain to relaxation percentage: piecewise linear through (5e-7, 0), (1e-6, 10), (5e-6, 30),
// (1e-5, 60), (5e-5, 90), (1e-4, 100), continued linearly beyond both ends. Inline: the roof models
// call it for most cells of a section.
inline float RelaxationPercent(float strain) {
    const double s = strain;
    double s0, p0, s1, p1;
    if (s < 1e-6) {
        s0 = 5e-7, p0 = 0, s1 = 1e-6, p1 = 10;
    } else if (s < 5e-6) {
        s0 = 1e-6, p0 = 10, s1 = 5e-6, p1 = 30;
    } else if (s < 1e-5) {
        s0 = 5e-6, p0 = 30, s1 = 1e-5, p1 = 60;
    } else if (s < 5e-5) {
        s0 = 1e-5, p0 = 60, s1 = 5e-5, p1 = 90;
    } else {
        s0 = 5e-5, p0 = 90, s1 = 1e-4, p1 = 100;
    }
    return static_cast<float>(p0 + (s - s0) * (p1 - p0) / (s1 - s0));
}

// Display classes of results. Relaxation: 0 none, 1 low, 2 medium, 3 high, 4 full.
int RelaxationClass(float percent);
// Floor stress band of 5 MPa: 0 for [0, 5) (and negative stress) ... 9 for 45 MPa and above.
int StressBand(float stress);
// Rock strength of a profile sonic velocity: 0 weak, 1 medium, 2 strong.
int RockStrengthClass(int sonicVelocity);

} // namespace ostrel
