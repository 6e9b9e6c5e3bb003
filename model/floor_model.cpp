#include "model/floor_model.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "model/section_frame.h"
#include "model/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <numbers>
#include <string>
#include <vector>

namespace ostrel {

TFloorModel::TFloorModel(TAllData* allData, TSVUCSConversion* conversion, int threads)
    : TModel(allData, conversion), Threads(threads) {}

namespace {

// AVX-512 with its 256-bit forms (VL), whose 32 registers hold the 16 float sums of a block beside
// the terms: with 16 registers two of the sums would live in memory.
bool HasAvx512() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

TFloorModel::TKernel WidestKernel() {
    if (HasAvx512()) return TFloorModel::TKernel::Avx512;
    if (__builtin_cpu_supports("avx2")) return TFloorModel::TKernel::Avx2;
    return TFloorModel::TKernel::Plain;
}

std::atomic<TFloorModel::TKernel> forcedKernel{TFloorModel::TKernel::Best};

} // namespace

bool TFloorModel::KernelAvailable(TKernel kernel) {
    switch (kernel) {
    case TKernel::Avx512:
        return HasAvx512();
    case TKernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case TKernel::Best:
    case TKernel::Plain:
        break;
    }
    return true;
}

bool TFloorModel::SetKernel(TKernel kernel) {
    if (!KernelAvailable(kernel)) return false;
    forcedKernel = kernel;
    return true;
}

TFloorModel::TKernel TFloorModel::KernelInUse() {
    static const TKernel widest = WidestKernel();
    const TKernel forced = forcedKernel.load(std::memory_order_relaxed);
    return forced == TKernel::Best ? widest : forced;
}

void TFloorModel::SetThreadCount(int threads) {
    Threads = threads;
}

int TFloorModel::ThreadCount() const {
    if (Threads > 0) return Threads;
    return DefaultThreads();
}

float TFloorModel::GetTopDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    if (log.empty()) return 0;
    const float seamBase = AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness;
    const float logTop = log.front().DepthFrom;
    return seamBase > logTop ? seamBase : logTop;
}

float TFloorModel::GetBottomDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    return log.empty() ? -1.0f : log.back().DepthTo;
}

float TFloorModel::GetRoofTopDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    return log.empty() ? 0.0f : log.front().DepthFrom;
}

float TFloorModel::GetRoofBottomDepth() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    if (log.empty()) return -1;
    const float seamRoof = AllData->WorkingSeamData->SeamDepth;
    const float logBottom = log.back().DepthTo;
    return seamRoof < logBottom ? seamRoof : logBottom;
}

void TFloorModel::Initialise(int distance) {
    TCalculationSetData& set = *AllData->CalculationSetData;
    set.Clear();
    AllData->CalculatedStressData->Clear();
    set.Resolution = TruncToInt(GetBottomDepth() - GetTopDepth());
    set.Distance = distance;
    set.ModelOption = 1;
    if (AllData->FloorData->RoofData == 3) CalculateRoofUCS();
    Ready = true;
}

void TFloorModel::CalculateRoofUCS() {
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    const int metres = TruncToInt(GetRoofBottomDepth() - GetRoofTopDepth());
    // Without one whole metre of roof log there is nothing to average: use the strong-roof value, as
    // for a formula that gives no UCS.
    if (metres < 1 || log.empty()) {
        RoofUCS = 50;
        return;
    }
    const float top = log.front().DepthFrom;
    std::size_t it = 0;
    int acc = 0;
    for (int i = 0; i < metres; ++i) {
        float sv = 0;
        float ucs = 0;
        SliceSums(it, top + i, sv, ucs);
        acc = TruncToInt(acc + sv);
    }
    const int average = acc / metres;
    RoofUCS = static_cast<float>(Conversion != nullptr ? Conversion->SVToUCS(average) : 0);
    if (RoofUCS == 0) RoofUCS = 50;
}

void TFloorModel::CalculateSonicVelocity() {
    AllData->CalculatedSVData->Clear();
    if (!Ready) return;
    const std::vector<TLithologyDataItem>& log = AllData->LithologyData->Items;
    MeanSV15 = 0;
    if (log.empty()) return;

    // The floor profile starts at the seam base, or at the log top where that is deeper.
    const float seamBase = AllData->WorkingSeamData->SeamDepth + AllData->WorkingSeamData->SeamThickness;
    std::size_t first = 0;
    float top = log.front().DepthFrom;
    if (DepthLess(top, seamBase)) {
        while (first < log.size() && DepthLess(log[first].DepthFrom, seamBase))
            ++first;
        top = seamBase;
    }
    const float total = BuildProfile(first, top);
    MeanSV15 = static_cast<float>(1.5 * total / AllData->CalculationSetData->Resolution);
    AdjustForMinedSeams();
}

int TFloorModel::RoofStrength() const {
    switch (AllData->FloorData->RoofData) {
    case 0:
        return 50; // strong roof
    case 1:
        return 30; // weak roof
    case 2:
        return AllData->FloorData->UCS;
    case 3:
        return TruncToInt(RoofUCS);
    default:
        throw EModelError("floor model: unknown roof strength choice " +
                          std::to_string(AllData->FloorData->RoofData) + " (Roof Data must be 0 to 3)");
    }
}

float TFloorModel::GetGoafLoad() {
    const int k = std::abs(AllData->CalculationSetData->Distance);
    const float W = AllData->LongwallData->LWWidth;
    const float V = AllData->LongwallData->LWRatio;
    const int u = RoofStrength();
    double G = (0.32 * k * W / (u * V)) / (0.03 * k + 0.8);
    const double cap = 0.025 * AllData->WorkingSeamData->SeamDepth;
    if (G > cap) G = cap;
    return static_cast<float>(G);
}

float TFloorModel::GetLoad(float x, bool single) {
    const double D = AllData->WorkingSeamData->SeamDepth;
    const double sv = 0.025 * D;
    const int distance = AllData->CalculationSetData->Distance;
    double L;
    if (x <= 42) {
        if (single) {
            L = sv;
        } else {
            // Abutment load of the pillar between this panel's heading and the neighbouring one.
            const float u = AllData->LongwallData->PillarWidth - 5 + x;
            if (u <= 36)
                L = sv;
            else if (u <= 42)
                L = sv + (u - 36) * sv / 6;
            else if (u <= 44)
                L = 2 * sv - (u - 42) * sv / 2;
            else if (u <= 50)
                L = 0;
            else if (u <= 52)
                L = sv + (u - 50) * sv / 2;
            else if (u <= 58)
                L = 2 * sv - (u - 52) * sv / 6;
            else
                L = sv;
        }
    } else if (distance < 0) {
        // Ahead of the face: the front abutment peaks 5 m ahead and fades out by 50 m.
        const int k = std::abs(distance);
        double E;
        if (k <= 5)
            E = 0.05 * D + 0.01 * D * k;
        else if (k <= 20)
            E = 0.1 * D - (k - 5) * 0.05 * D / 15;
        else if (k <= 50)
            E = 0.05 * D - (k - 20) * sv / 30;
        else
            E = sv;
        if (x <= 48)
            L = sv + (x - 42) * (2 * E - sv) / 6;
        else if (x <= 50)
            L = 2 * E - (x - 48) * (2 * E - sv) / 2;
        else if (x <= 56)
            L = 0;
        else if (x <= 58)
            L = sv + (x - 56) * (2 * E - sv) / 2;
        else if (x <= 64)
            L = 2 * E - (x - 58) * E / 6;
        else
            L = E;
    } else {
        if (x <= 48)
            L = sv + (x - 42) * sv / 3;
        else if (x <= 50)
            L = 3 * sv - (x - 48) * sv;
        else if (x <= 70)
            L = (x - 50) * GetGoafLoad() * 0.05;
        else
            L = GetGoafLoad();
    }
    if (L > 0.1 * D) L = 0.1 * D;
    return static_cast<float>(L);
}

void TFloorModel::CalculateLoad() {
    AllData->CalculatedLoadData->Clear();
    if (!Ready) return;
    const bool single = AllData->LongwallData->PillarWidth == 0;
    const float W = AllData->LongwallData->LWWidth;
    const double lastStored = FloorLastColumn(W);

    std::vector<TCalculatedLoadDataItem> rows;
    for (int n = -50; n <= 350; ++n) {
        const float x = static_cast<float>(n);
        const float L = GetLoad(x, single);
        if (!std::isfinite(L))
            throw EModelError("floor model: undefined load at x = " + std::to_string(n) +
                              " m (check the retreat rate and the roof strength)");
        LoadProfile[n + 50] = L;
        if (0 <= x && x <= lastStored) {
            TCalculatedLoadDataItem row;
            row.CalculationSetID = AllData->CalculationSetData->CalculationSetID;
            row.Load = L;
            row.x = x;
            rows.push_back(row);
        }
    }
    AllData->CalculatedLoadData->Items = std::move(rows);
}

namespace {

// Everything one row of floor cells needs, shared read-only by the threads.
struct TFloorGrid {
    const float* loads;    // LoadProfile
    int lastPosition;      // last load position n (positions run from -50)
    int columns;           // i = 0 ... columns - 1
    const double* squares; // squares[d + 400] = d * d for d = -400 ... 400
    // Load values that occur at several positions (the plateaus of the profile): shared[n + 50] is
    // the index of the position's value in sharedLoads, or -1.
    const int* shared;
    std::vector<float> sharedLoads;
    // The offsets the sums read of each shared value: |i - n| up to reach[k], i - n down to -back[k]
    // (reach -1: no position within the panel has the value).
    std::vector<int> sharedReach, sharedBack;
    std::vector<int> unique; // the positions n, increasing, of the other values that are not zero
    const std::vector<TCalculatedSVDataItem>* profile;
    float resolution;
    float meanSV15;
    float gasPressure;
    float top;
    bool horizontal;
    double horizontalStress;
};

constexpr int kOffsets = 801; // horizontal offsets i - n from -400 to 400

// Scratch of one thread, kept between rows and sections.
struct TFloorScratch {
    std::vector<double> tables;
    std::vector<float> sumX, sumZ;
};

// Columns are summed in blocks whose sums stay in registers for all the load positions: 16 columns in
// AVX2 (8 chains of conversion, addition and conversion), 64 in AVX-512 (16 chains), enough
// independent chains to cover their latency. The scratch rows are padded to the wider block.
constexpr int kBlock = 16;
constexpr int kWideBlock = 64;

// The loader picks a clone by calling a resolver before ThreadSanitizer's runtime is up, and the
// sanitizer instruments that resolver too, so a program built with it would die at start: there only
// the portable clone is built (the clones compute the same numbers).
#if defined(__SANITIZE_THREAD__)
#define OSTREL_AVX2_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OSTREL_AVX2_CLONES
#endif
#endif
#ifndef OSTREL_AVX2_CLONES
#define OSTREL_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// The two terms of the shared load values for every offset of row zc, as the sums add them:
// x-terms d^2 * t at tables[2k * kOffsets + 400 + d], z-terms zc^2 * t in the next kOffsets.
OSTREL_AVX2_CLONES void SharedTerms(const TFloorGrid& g, double zc, double* tables) {
    const double zc2 = zc * zc;
    for (std::size_t k = 0; k < g.sharedLoads.size(); ++k) {
        const double qz = g.sharedLoads[k] * zc;
        double* tx = tables + 2 * k * kOffsets + 400;
        double* tz = tx + kOffsets;
        const int reach = g.sharedReach[k];
        for (int d = 0; d <= reach; ++d) {
            const double s = g.squares[d + 400] + zc2;
            const double t = qz / (s * s);
            tx[d] = g.squares[d + 400] * t;
            tz[d] = zc2 * t;
        }
        for (int d = 1; d <= g.sharedBack[k]; ++d) {
            tx[-d] = tx[d];
            tz[-d] = tz[d];
        }
    }
}

// The x-terms of shared value k at offset i - n for the columns from c0 on; the z-terms follow.
inline const double* SharedXTerms(const double* tables, int k, int n, int c0) {
    return tables + 2 * static_cast<std::size_t>(k) * kOffsets + 400 - n + c0;
}

// The float sums of the columns of row zc, for every column block: each cell adds its terms in
// increasing n. A float sum is s = (float)((double)s + term), which is what the conversions do.
__attribute__((target("avx2"))) void RowSumsAvx2(const TFloorGrid& g, double zc, const double* tables,
                                                 float* sumX, float* sumZ) {
    const double zc2 = zc * zc;
    const __m256d zc2v = _mm256_set1_pd(zc2);
    for (int c0 = 0; c0 < g.columns; c0 += kBlock) {
        __m128 sx[4], sz[4];
        for (int v = 0; v < 4; ++v)
            sx[v] = sz[v] = _mm_setzero_ps();
        for (int n = -50; n <= g.lastPosition; ++n) {
            const float q = g.loads[n + 50];
            if (q == 0) continue;                         // every term of a zero load is an exact zero
            const double* dx2 = g.squares + 400 - n + c0; // dx2[i - c0] = (i - n)^2
            const int k = g.shared[n + 50];
            if (k >= 0) {
                const double* tx = SharedXTerms(tables, k, n, c0);
                const double* tz = tx + kOffsets;
                for (int v = 0; v < 4; ++v) {
                    sx[v] =
                        _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sx[v]), _mm256_loadu_pd(tx + 4 * v)));
                    sz[v] =
                        _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sz[v]), _mm256_loadu_pd(tz + 4 * v)));
                }
                continue;
            }
            const __m256d qz = _mm256_set1_pd(q * zc);
            for (int v = 0; v < 4; ++v) {
                const __m256d d2 = _mm256_loadu_pd(dx2 + 4 * v);
                const __m256d sq = _mm256_add_pd(d2, zc2v);
                const __m256d tv = _mm256_div_pd(qz, _mm256_mul_pd(sq, sq));
                sx[v] = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sx[v]), _mm256_mul_pd(d2, tv)));
                sz[v] = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sz[v]), _mm256_mul_pd(zc2v, tv)));
            }
        }
        for (int v = 0; v < 4; ++v) {
            _mm_storeu_ps(sumX + c0 + 4 * v, sx[v]);
            _mm_storeu_ps(sumZ + c0 + 4 * v, sz[v]);
        }
    }
}

// s = (float)((double)s + term) for eight columns. The conversions are the zero-masked forms with every
// lane selected: the same instructions, without the undefined operand GCC warns of in the plain forms.
__attribute__((target("avx512f,avx512vl"))) inline __m256 FloatSum8(__m256 s, __m512d term) {
    return _mm512_maskz_cvtpd_ps(0xFF, _mm512_add_pd(_mm512_maskz_cvtps_pd(0xFF, s), term));
}

// The terms of the positions whose load value is not shared, for eight columns each: vector m is
// columns c0 + 8 (m % 8) ... of the position unique[m / 8]; its x-terms at terms[16 m], z-terms 8 later.
__attribute__((target("avx512f,avx512vl"))) inline void UniqueTerms(const TFloorGrid& g, double zc, int c0,
                                                                    int from, int to, double* terms) {
    const __m512d zc2v = _mm512_set1_pd(zc * zc);
    for (int m = from; m < to; ++m) {
        const int n = g.unique[static_cast<std::size_t>(m / 8)];
        const __m512d qz = _mm512_set1_pd(g.loads[n + 50] * zc);
        const __m512d d2 = _mm512_loadu_pd(g.squares + 400 - n + c0 + 8 * (m % 8));
        const __m512d sq = _mm512_add_pd(d2, zc2v);
        const __m512d tv = _mm512_div_pd(qz, _mm512_mul_pd(sq, sq));
        _mm512_storeu_pd(terms + 16 * m, _mm512_mul_pd(d2, tv));
        _mm512_storeu_pd(terms + 16 * m + 8, _mm512_mul_pd(zc2v, tv));
    }
}

// The same sums in 64-column blocks of AVX-512: eight vectors of eight columns for each of the two sums.
// The divisions of the unshared positions would stall the sums, which wait on them; so they are worked
// out ahead, a few at each shared position, where the divider is idle while the sums run.
__attribute__((target("avx512f,avx512vl"))) void RowSumsAvx512(const TFloorGrid& g, double zc, double* tables,
                                                               float* sumX, float* sumZ) {
    double* terms = tables + 2 * g.sharedLoads.size() * kOffsets;
    const int vectors = 8 * static_cast<int>(g.unique.size());
    constexpr int kAhead = 2; // divisions per shared position: about what the divider does meanwhile
    for (int c0 = 0; c0 < g.columns; c0 += kWideBlock) {
        __m256 sx[8], sz[8];
        for (int v = 0; v < 8; ++v)
            sx[v] = sz[v] = _mm256_setzero_ps();
        int made = 0, next = 0; // vectors of unique terms worked out; the next unique position
        for (int n = -50; n <= g.lastPosition; ++n) {
            if (g.loads[n + 50] == 0) continue;
            const int k = g.shared[n + 50];
            const double* tx;
            const double* tz;
            if (k >= 0) {
                const int to = std::min(made + kAhead, vectors);
                UniqueTerms(g, zc, c0, made, to, terms);
                made = to;
                tx = SharedXTerms(tables, k, n, c0);
                tz = tx + kOffsets;
                for (int v = 0; v < 8; ++v) {
                    sx[v] = FloatSum8(sx[v], _mm512_loadu_pd(tx + 8 * v));
                    sz[v] = FloatSum8(sz[v], _mm512_loadu_pd(tz + 8 * v));
                }
                continue;
            }
            if (made < 8 * (next + 1)) {
                UniqueTerms(g, zc, c0, made, 8 * (next + 1), terms);
                made = 8 * (next + 1);
            }
            tx = terms + 128 * next++;
            for (int v = 0; v < 8; ++v) {
                sx[v] = FloatSum8(sx[v], _mm512_loadu_pd(tx + 16 * v));
                sz[v] = FloatSum8(sz[v], _mm512_loadu_pd(tx + 16 * v + 8));
            }
        }
        for (int v = 0; v < 8; ++v) {
            _mm256_storeu_ps(sumX + c0 + 8 * v, sx[v]);
            _mm256_storeu_ps(sumZ + c0 + 8 * v, sz[v]);
        }
    }
}

// The same sums without vector instructions, column by column within each block.
void RowSumsPlain(const TFloorGrid& g, double zc, const double* tables, float* sumX, float* sumZ) {
    const double zc2 = zc * zc;
    for (int c0 = 0; c0 < g.columns; c0 += kBlock) {
        float sx[kBlock] = {}, sz[kBlock] = {};
        for (int n = -50; n <= g.lastPosition; ++n) {
            const float q = g.loads[n + 50];
            if (q == 0) continue;
            const double* dx2 = g.squares + 400 - n + c0;
            const int k = g.shared[n + 50];
            if (k >= 0) {
                const double* tx = SharedXTerms(tables, k, n, c0);
                const double* tz = tx + kOffsets;
                for (int i = 0; i < kBlock; ++i) {
                    sx[i] += tx[i];
                    sz[i] += tz[i];
                }
                continue;
            }
            const double qz = q * zc;
            for (int i = 0; i < kBlock; ++i) {
                const double sq = dx2[i] + zc2;
                const double t = qz / (sq * sq);
                sx[i] += dx2[i] * t;
                sz[i] += zc2 * t;
            }
        }
        std::copy(sx, sx + kBlock, sumX + c0);
        std::copy(sz, sz + kBlock, sumZ + c0);
    }
}

// One row j of cells; sumX and sumZ hold the columns rounded up to whole blocks. A term depends on the
// load value and on |i - n| only, so for a value that occurs at several positions the terms are divided
// out and multiplied once per offset and reused: the same operands give the same results. The square
// (dx^2 + zc^2)^2 is taken as a product: the square of these quarter-integers is exact in double, so it
// equals the power. Returns false when a stress is not finite.
bool FloorRow(const TFloorGrid& g, int j, float* sumX, float* sumZ, double* tables,
              TCalculatedStressDataItem* out) {
    const double zc = j + 0.5;
    SharedTerms(g, zc, tables);
    switch (TFloorModel::KernelInUse()) {
    case TFloorModel::TKernel::Avx512:
        RowSumsAvx512(g, zc, tables, sumX, sumZ);
        break;
    case TFloorModel::TKernel::Avx2:
        RowSumsAvx2(g, zc, tables, sumX, sumZ);
        break;
    default:
        RowSumsPlain(g, zc, tables, sumX, sumZ);
        break;
    }

    const int sv = (*g.profile)[static_cast<std::size_t>(j)].SonicVelocity;
    const double stressFactor = std::sqrt(1.5 * sv / g.meanSV15);
    const double U = 0.0033333333333333335 * sv;
    const double cohesion = g.horizontal ? std::min(0.5 * U + 0.25 * zc, U) : U / 9 + 0.5 * zc;
    const double phi = 0.017857142857142856 * sv / g.resolution;
    const double tanPhi = std::tan(phi);
    const float z = j + g.top;
    bool finite = true;
    for (int i = 0; i < g.columns; ++i) {
        float sx = sumX[i] * 0.6366197723675814;
        float sz = sumZ[i] * 0.6366197723675814 + zc * 0.025;
        if (g.horizontal) {
            sx = (sx + g.horizontalStress) * 0.7518796992481203;
            sz = sz - sx * 0.09090909090909091;
        }
        TCalculatedStressDataItem& cell = out[i];
        cell.Stress = std::fabs(sz) * stressFactor;
        finite = finite && std::isfinite(cell.Stress);
        const double limit = tanPhi * (sx + sz) / 2 + cohesion;
        cell.Shear = std::fabs(sz - sx) >= limit;
        cell.Gas = cell.Stress < g.gasPressure;
        cell.x = static_cast<float>(i - kFrameSideMargin);
        cell.z = z;
    }
    return finite;
}

} // namespace

void TFloorModel::Calculate() {
    if (!Ready) return;
    const int R = AllData->CalculationSetData->Resolution;
    if (R <= 0) return;
    if (AllData->CalculatedSVData->Items.size() < static_cast<std::size_t>(R))
        throw EModelError("floor model: the sonic velocity profile has not been calculated");
    const float W = AllData->LongwallData->LWWidth;
    // The load profile ends at x = 350; a wider panel would read loads that were never computed.
    if (W > 350)
        throw EModelError("floor model: a panel width of " + std::to_string(W) +
                          " m exceeds the 350 m the load profile covers");
    const float K = AllData->FloorData->StressRatio;
    const int theta = AllData->FloorData->Direction;

    TFloorGrid g;
    g.loads = LoadProfile;
    g.lastPosition = -51;
    while (g.lastPosition + 1 <= W)
        ++g.lastPosition;
    const double lastColumn = FloorLastColumn(W);
    g.columns = 0;
    while (g.columns <= lastColumn)
        ++g.columns;
    double squares[801];
    for (int d = -400; d <= 400; ++d)
        squares[d + 400] = d * d;
    g.squares = squares;
    int shared[LoadPositions];
    for (int n = 0; n < LoadPositions; ++n) {
        shared[n] = -1;
        if (LoadProfile[n] == 0) continue;
        for (int m = 0; m < n && shared[n] < 0; ++m)
            if (LoadProfile[m] == LoadProfile[n]) shared[n] = shared[m];
        if (shared[n] >= 0 || g.sharedLoads.size() >= 16) continue;
        for (int m = n + 1; m < LoadPositions; ++m) {
            if (LoadProfile[m] == LoadProfile[n]) {
                shared[n] = static_cast<int>(g.sharedLoads.size());
                g.sharedLoads.push_back(LoadProfile[n]);
                break;
            }
        }
    }
    g.shared = shared;
    const std::size_t columns = static_cast<std::size_t>(g.columns);
    const std::size_t padded = (columns + kWideBlock - 1) / kWideBlock * kWideBlock;
    for (int n = -50; n <= g.lastPosition; ++n)
        if (shared[n + 50] < 0 && LoadProfile[n + 50] != 0) g.unique.push_back(n);
    g.sharedReach.assign(g.sharedLoads.size(), -1);
    g.sharedBack.assign(g.sharedLoads.size(), -1);
    for (int n = g.lastPosition; n >= -50; --n) {
        const int k = shared[n + 50];
        if (k < 0) continue;
        if (g.sharedBack[k] < 0) g.sharedBack[k] = n < 0 ? 0 : n;
        g.sharedReach[k] = std::min(400, std::max(g.sharedBack[k], static_cast<int>(padded) - 1 - n));
    }
    g.profile = &AllData->CalculatedSVData->Items;
    g.resolution = static_cast<float>(R);
    g.meanSV15 = MeanSV15;
    g.gasPressure = AllData->FloorData->GasReleaseZone;
    g.top = GetTopDepth();
    g.horizontal = K != 0;
    g.horizontalStress = 0.025 * AllData->WorkingSeamData->SeamDepth * K *
                         std::sin((theta < 30 ? 30 : theta) * std::numbers::pi / 180);

    // The cells are written straight into the snapshot's vector, whose storage is kept from section
    // to section; on an error it is left as it was.
    std::vector<TCalculatedStressDataItem>& out = AllData->CalculatedStressData->Items;
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(R) * columns);
    std::atomic<int> firstBadRow{R};
    if (columns > 0) {
        ParallelRanges(static_cast<std::size_t>(R), ThreadCount(), [&](std::size_t from, std::size_t to) {
            static thread_local TFloorScratch scratch;
            scratch.tables.resize(2 * g.sharedLoads.size() * kOffsets + 128 * g.unique.size());
            scratch.sumX.resize(padded);
            scratch.sumZ.resize(padded);
            for (std::size_t j = from; j < to; ++j) {
                if (FloorRow(g, static_cast<int>(j), scratch.sumX.data(), scratch.sumZ.data(),
                             scratch.tables.data(), &out[base + j * columns]))
                    continue;
                int seen = firstBadRow.load();
                while (static_cast<int>(j) < seen &&
                       !firstBadRow.compare_exchange_weak(seen, static_cast<int>(j))) {
                }
            }
        });
    }

    if (firstBadRow < R) {
        const std::size_t row = base + static_cast<std::size_t>(firstBadRow.load()) * columns;
        std::size_t k = row;
        while (std::isfinite(out[k].Stress))
            ++k;
        const TCalculatedStressDataItem cell = out[k];
        out.resize(base);
        std::string why = MeanSV15 > 0 ? "check the floor log and the stress ratio"
                                       : "the floor log's mean sonic velocity is 0";
        throw EModelError("floor model: undefined stress at x = " + std::to_string(cell.x) + " m, depth " +
                          std::to_string(cell.z) + " m (" + why + ")");
    }
}

} // namespace ostrel
