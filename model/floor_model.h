#pragma once

// Floor stress below the working seam (Model Option 1): a load profile on the seam horizon, spread into
// the floor as a sum of strip loads on an elastic half-space, with the shear and gas flags per cell.

#include "model/model.h"

namespace ostrel {

class TFloorModel : public TModel {
public:
    // threads: how many threads Calculate uses; 0 means the program's default (one per hardware thread).
    TFloorModel(TAllData* allData, TSVUCSConversion* conversion, int threads = 0);

    void Initialise(int distance) override;
    void CalculateSonicVelocity() override;
    void Calculate() override;
    float GetTopDepth() override;
    float GetBottomDepth() override;
    virtual void CalculateLoad();
    virtual void CalculateRoofUCS();
    virtual float GetLoad(float x, bool single);
    virtual float GetGoafLoad();
    virtual float GetRoofTopDepth();
    virtual float GetRoofBottomDepth();

    // Results do not depend on the thread count; it only changes how long Calculate takes.
    void SetThreadCount(int threads);
    int ThreadCount() const;

    // The forms of the column sums. Every form gives the same numbers; Best, the default, is the widest
    // the processor has. Forcing one is for tests and benchmarks on machines that have several.
    enum class TKernel { Best, Avx512, Avx2, Plain };
    // Whether this processor runs the form (Best and Plain always).
    static bool KernelAvailable(TKernel kernel);
    // Returns false, and changes nothing, for a form the processor lacks.
    [[nodiscard]] static bool SetKernel(TKernel kernel);
    // The form Calculate uses now, never Best.
    static TKernel KernelInUse();

    static constexpr int LoadPositions = 401; // x = -50 ... 350
    float LoadProfile[LoadPositions] = {};
    float MeanSV15 = 0; // 1.5 x the mean floor sonic velocity, before the mined-seam adjustment
    float RoofUCS = 0;

private:
    // The roof UCS chosen by RoofData for the goaf load.
    int RoofStrength() const;

    int Threads;
};

} // namespace ostrel
