/*
 * Holds the steps the strata models share. CheckData walks the lithology log to see that it is
 * continuous, long enough and meets the working seam. BuildProfile then cuts the log into metres
 * through SliceSums, and AdjustForMinedSeams lowers the resulting rows around old workings. The
 * functions at the end sort finished values into display classes and use no model state.
 */
#include "model/model.h"

#include "common/rounding.h"
#include "data/all_data.h"

#include <cmath>

namespace ostrel {

TModel::TModel(TAllData* allData, TSVUCSConversion* conversion)
    : Ready(false), AllData(allData), Conversion(conversion) {}

bool TModel::DepthLess(float a, float b) {
    return RoundToDigits(a, 3) < RoundToDigits(b, 3);
}
bool TModel::DepthEqual(float a, float b) {
    return RoundToDigits(a, 3) == RoundToDigits(b, 3);
}

float TModel::CheckData() {
    const float top = GetTopDepth();
    const float bottom = GetBottomDepth();
    if (top >= bottom) return -3;

    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    const float D = AllData->WorkingSeamData->SeamDepth;
    const float B = AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness;

    bool meets = false;
    std::size_t k = 0;
    // Intervals that start above the model's range are skipped, so a floor model is checked from
    // its own first interval.
    while (k < log.size() && DepthLess(log[k].DepthFrom, top))
        ++k;
    // No interval starts at or below the top: the seam base lies inside the last interval of a
    // floor log, so the log has no boundary there.
    if (k == log.size()) return -2;

    const float d0 = log[k].DepthFrom;
    float cur = log[k].DepthTo;
    // A floor log meets the seam by starting at its base; a roof log does so by ending at its
    // roof, tested after the loop.
    if (DepthEqual(d0, B)) meets = true;
    for (++k; k < log.size(); ++k) {
        // This stop comes before the gap test, so the jump across the seam is not reported. With D
        // = 300 and B = 303, a log going 0-300, 303-400 ends here at 300.
        if (!DepthLess(cur, D) && !DepthLess(B, cur)) break; // cur reached the seam, D <= cur <= B
        if (!DepthEqual(log[k].DepthFrom, cur)) {
            GapDepth = cur;
            return RoundToDigits(cur, 3) > 0 ? cur : kCheckGapAbove;
        }
        cur = log[k].DepthTo;
    }
    if (DepthEqual(cur, D)) meets = true;

    const double length = RoundToDigits(cur - d0, 3);
    // A negative length needs its own test because fabs would let -200 pass. Length is judged
    // before the boundary, so a short log gives -1 even if it also misses the seam.
    if (length < 0 || std::fabs(length) < 100) return -1;
    return meets ? 0 : -2;
}

// Metres must be asked for from the top down, since `it` only moves forward. For the metre from
// 10, intervals 8-10.4 at 3000 and 10.4-20 at 2500 add 1200 + 1500 = 2700.
void TModel::SliceSums(std::size_t& it, float sliceTop, float& svSum, float& ucsSum) const {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    const float sliceBottom = sliceTop + 1;
    float to = 0;
    do {
        if (it >= log.size()) return;
        const TLithologyDataItem& interval = log[it];
        float from = interval.DepthFrom;
        if (DepthLess(from, sliceTop)) from = sliceTop;
        to = interval.DepthTo;
        // An interval ending exactly at the metre's base is not passed yet; the next metre adds
        // practically no length for it and then steps on.
        if (DepthLess(to, sliceBottom))
            ++it; // the interval ends inside the metre
        else
            to = sliceBottom;
        svSum += interval.SonicVelocity * (to - from);
        ucsSum += interval.UCS * (to - from);
    } while (DepthLess(to, sliceBottom));
}

// Rows are appended, so the caller has to clear the profile first. `it` carries over from metre to
// metre, which keeps the log walk to a single pass.
float TModel::BuildProfile(std::size_t first, float top) {
    std::vector<TCalculatedSVDataItem>& rows = AllData->CalculatedSVData->Items;
    const int resolution = AllData->CalculationSetData->Resolution;
    float total = 0;
    std::size_t it = first;
    for (int i = 0; i < resolution; ++i) {
        const float sliceTop = top + i;
        float sv = 0;
        float ucs = 0;
        SliceSums(it, sliceTop, sv, ucs);
        total += sv;
        TCalculatedSVDataItem row;
        row.CalculationSetID = AllData->CalculationSetData->CalculationSetID;
        row.SonicVelocity = TruncToInt(sv);
        row.UCS = TruncToInt(ucs);
        row.z = sliceTop;
        rows.push_back(row);
    }
    return total;
}

// Scales the profile in place around the deepest mined seam only. A second run on the same rows
// would scale them again, so it belongs right after a fresh BuildProfile. A row that cuts into the
// seam matches neither branch and keeps its values.
void TModel::AdjustForMinedSeams() {
    const TSeamDataItem* mined = nullptr;
    float deepest = 0; // only seams below the surface count
    for (const TSeamDataItem& seam : AllData->SeamData->Items) {
        if (seam.Mined && seam.DepthFrom > deepest) {
            mined = &seam;
            deepest = seam.DepthFrom;
        }
    }
    if (mined == nullptr) return;
    const float F = mined->DepthFrom;
    const float T = mined->DepthTo;

    for (TCalculatedSVDataItem& row : AllData->CalculatedSVData->Items) {
        const float z = row.z;
        if (!DepthLess(F, z + 1) && RoundToDigits(F - z, 3) <= 75) {
            // Above the mined seam: the strata relaxed into the old workings.
            const float d = F - (z + 1);
            // With F = 400, the row at z = 349 has d = 50 and keeps half its values.
            row.SonicVelocity = TruncToInt(row.SonicVelocity * 0.01 * d);
            row.UCS = TruncToInt(row.UCS * 0.01 * d);
            // For a seam 2 m thick, a velocity that falls below 500 becomes 1000 where d exceeds 8
            // and 500 closer in. UCS has no such floor.
            if (row.SonicVelocity < 500) row.SonicVelocity = (4 * (T - F) < d) ? 1000 : 500;
        } else if (!DepthLess(z, T) && RoundToDigits(z + 1 - T, 3) <= 30) {
            const float d = z - T;
            // The factor grows by 2.5 % per metre: 0 directly under the seam, 50 % at d = 20. No
            // minimum is applied on this side.
            row.SonicVelocity = TruncToInt(2.5 * d * 0.01 * row.SonicVelocity);
            row.UCS = TruncToInt(2.5 * d * 0.01 * row.UCS);
        }
    }
}

// Lower limits are inclusive, so 60 is class 3. Percentages below 0 or above 100, which
// RelaxationPercent can return, fall into the end classes.
int RelaxationClass(float percent) {
    if (percent >= 90) return 4;
    if (percent >= 60) return 3;
    if (percent >= 30) return 2;
    if (percent >= 10) return 1;
    return 0;
}

int StressBand(float stress) {
    // The highest limit reached wins: a stress of 12 passes 5 and 10 and gives band 2.
    int band = 0;
    for (int k = 1; k <= 9; ++k)
        if (stress >= 5.0f * k) band = k;
    return band;
}

int RockStrengthClass(int sonicVelocity) {
    const int v = sonicVelocity < 2350 ? 2350 : sonicVelocity;
    if (v < 2700) return 0;
    if (v <= 4000) return 1;
    return 2;
}

} // namespace ostrel
