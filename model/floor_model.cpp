#include "model/floor_model.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "model/section_frame.h"
#include "model/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <numbers>
#include <optional>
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
    // The AVX-512 form's view of the same: for each position whose load is not zero, in increasing n,
    // where its terms lie (see RowsAvx512), and the vectors of eight offsets of the shared tables.
    std::vector<int> termShared, termPosition;      // shared index or -1, and n
    std::vector<std::pair<int, int>> sharedVectors; // (k, first offset d)
    const std::vector<TCalculatedSVDataItem>* profile;
    float resolution;
    float meanSV15;
    float gasPressure;
    float top;
    bool horizontal;
    double horizontalStress;
};

constexpr int kOffsets = 801; // horizontal offsets i - n from -400 to 400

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

// The AVX-512 form works through a thread's rows block by block and keeps the divider busy beside the
// sums: while one block is summed, the terms of the next block's unshared positions (and, spread over a
// row's blocks, the shared tables of the next row) are worked out a vector at each position, so that
// the sums never wait on a division. Each of the two term sets (the one in use and the one being made)
// holds, from its start, a table of x-terms and one of z-terms for each shared value, offsets
// -kWideZero ... kWideZero - 1 (whole vectors on both sides), then for the unshared positions block by
// block, each position in turn, the block's 64 quotients t = qz / (d^2 + zc^2)^2, which the sums
// multiply by d^2 and zc^2 as the other forms do: one store per vector of the work ahead in place of
// two, and half the memory. The unshared terms one block reads are one run of memory, not lines 2 KB
// apart, which fall on a few cache sets.
constexpr int kWideZero = 408;
constexpr int kWideStride = 2 * kWideZero;

// Where the terms of each position lie in a term set (see above).
struct TWideLayout {
    std::size_t sharedSize, size; // in doubles
    int blocks, unique;
    TWideLayout(const TFloorGrid& g, int blocks) : blocks(blocks), unique(static_cast<int>(g.unique.size())) {
        sharedSize = 2 * g.sharedLoads.size() * kWideStride;
        size = sharedSize + static_cast<std::size_t>(unique) * blocks * kWideBlock;
    }
    static std::size_t X(int k) { return 2 * static_cast<std::size_t>(k) * kWideStride + kWideZero; }
    // The quotients of unique[u] for the columns of block b.
    std::size_t Unique(int u, int b) const {
        return sharedSize + (static_cast<std::size_t>(b) * unique + static_cast<std::size_t>(u)) * kWideBlock;
    }
};

// Vectors of eight columns that block b sums: the last block stops after the last column.
inline int BlockWidth(int columns, int b) {
    return std::min(kWideBlock / 8, (columns - kWideBlock * b + 7) / 8);
}

// The squares d^2 of the offsets the work ahead reads, d = -kSquaresZero ... kSquaresZero + 7, exact
// in double. Loaded, not worked out, as the divisions share their ports with the sums.
constexpr int kSquaresZero = kWideZero;
struct TSquares {
    alignas(64) double at[2 * kSquaresZero + 8];
    constexpr TSquares() : at() {
        for (int d = -kSquaresZero; d < kSquaresZero + 8; ++d)
            at[d + kSquaresZero] = static_cast<double>(d) * d;
    }
};
constexpr TSquares kSquares;

// One vector of the work ahead: the terms of eight offsets d ... d + 7 of one load value, for the row
// being summed or (nextRow) the next one, into that row's term set.
struct TWideJob {
    double load;
    std::int32_t x, z;   // the x-terms go to set + x, the z-terms to set + z; z -1: only t, at set + x
    std::int32_t d;      // the first offset
    std::int32_t mirror; // a shared table's offsets -d - 7 ... -d go to set + mirror (z: + z - x); -1: none
    std::int32_t nextRow;
};

// Where the jobs write and with which depth.
struct TWideRows {
    double* set;     // the term set of the row being summed
    double* nextSet; // that of the next row
    double zc, nextZc;
};

// The depths of the two rows and their squares, in every lane.
struct TWideDepths {
    __m512d zc, zc2, nextZc, nextZc2;
};

__attribute__((target("avx512f,avx512vl"))) inline TWideDepths Depths(const TWideRows& rows) {
    return {_mm512_set1_pd(rows.zc), _mm512_set1_pd(rows.zc * rows.zc), _mm512_set1_pd(rows.nextZc),
            _mm512_set1_pd(rows.nextZc * rows.nextZc)};
}

__attribute__((target("avx512f,avx512vl"))) inline void DoJob(const TWideJob& job, const TWideRows& rows,
                                                              const TWideDepths& depths) {
    double* set = job.nextRow ? rows.nextSet : rows.set;
    const __m512d zc = job.nextRow ? depths.nextZc : depths.zc;
    const __m512d zc2 = job.nextRow ? depths.nextZc2 : depths.zc2;
    const __m512d qz = _mm512_mul_pd(_mm512_set1_pd(job.load), zc);
    const __m512d d2 = _mm512_loadu_pd(kSquares.at + kSquaresZero + job.d);
    const __m512d sq = _mm512_add_pd(d2, zc2);
    const __m512d t = _mm512_div_pd(qz, _mm512_mul_pd(sq, sq));
    if (job.z < 0) {
        _mm512_store_pd(set + job.x, t);
        return;
    }
    const __m512d x = _mm512_mul_pd(d2, t);
    const __m512d z = _mm512_mul_pd(zc2, t);
    _mm512_store_pd(set + job.x, x);
    _mm512_store_pd(set + job.z, z);
    if (job.mirror < 0) return;
    const __m512i reverse = _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    _mm512_storeu_pd(set + job.mirror, _mm512_maskz_permutexvar_pd(0xFF, reverse, x));
    _mm512_storeu_pd(set + job.mirror + (job.z - job.x), _mm512_maskz_permutexvar_pd(0xFF, reverse, z));
}

// The thread's two term sets, each starting on a cache line.
struct TWideScratch {
    std::vector<double> store;
    double* sets[2];

    void Size(std::size_t size) {
        store.resize(2 * size + 8);
        double* at = store.data();
        at += (64 - reinterpret_cast<std::uintptr_t>(at) % 64) % 64 / sizeof(double);
        sets[0] = at;
        sets[1] = at + size;
    }
};

// The sums of one block of up to 64 columns, whose terms lie at terms + offsets (x and z of each
// position in turn; for an unshared position its quotients, and as second offset -1 - the index of its
// first square in kSquares), doing the jobs of the work ahead spread evenly over the positions: Width vectors
// of eight columns for each of the two sums. The jobs are read from a list, and everything else the loop
// needs stays in registers: a value spilled to the stack and read back after a job's vector stores
// would at times wait on a store whose low address bits match it, and hold up the sums behind it.
template <int Width>
__attribute__((target("avx512f,avx512vl"), noinline)) void
BlockSumsAvx512(const double* terms, const int* offsets, int positions, const TWideJob* jobs, int jobCount,
                const TWideRows rows, float* sumX, float* sumZ) {
    __m256 sx[Width], sz[Width];
    for (int v = 0; v < Width; ++v)
        sx[v] = sz[v] = _mm256_setzero_ps();
    const TWideJob* const jobEnd = jobs + jobCount;
    const TWideDepths depths = Depths(rows);
    const int perPosition = positions > 0 ? (jobCount + positions - 1) / positions : 0;
    const int* const end = offsets + 2 * positions;
    for (; offsets != end; offsets += 2) {
        for (int r = 0; r < perPosition && jobs != jobEnd; ++r)
            DoJob(*jobs++, rows, depths);
        if (offsets[1] >= 0) {
            const double* tx = terms + offsets[0];
            const double* tz = terms + offsets[1];
            for (int v = 0; v < Width; ++v) {
                sx[v] = FloatSum8(sx[v], _mm512_loadu_pd(tx + 8 * v));
                sz[v] = FloatSum8(sz[v], _mm512_loadu_pd(tz + 8 * v));
            }
            continue;
        }
        const double* t = terms + offsets[0];
        // offsets[1] is -1 - the index of the first square; added whole, so as not to step before the table
        const double* d2 = kSquares.at + (-1 - offsets[1]);
        for (int v = 0; v < Width; ++v) {
            const __m512d tv = _mm512_load_pd(t + 8 * v);
            sx[v] = FloatSum8(sx[v], _mm512_mul_pd(_mm512_loadu_pd(d2 + 8 * v), tv));
            sz[v] = FloatSum8(sz[v], _mm512_mul_pd(depths.zc2, tv));
        }
    }
    while (jobs != jobEnd)
        DoJob(*jobs++, rows, depths);
    for (int v = 0; v < Width; ++v) {
        _mm256_storeu_ps(sumX + 8 * v, sx[v]);
        _mm256_storeu_ps(sumZ + 8 * v, sz[v]);
    }
}

using TBlockSums = void (*)(const double*, const int*, int, const TWideJob*, int, TWideRows, float*, float*);
constexpr TBlockSums kBlockSums[] = {BlockSumsAvx512<1>, BlockSumsAvx512<2>, BlockSumsAvx512<3>,
                                     BlockSumsAvx512<4>, BlockSumsAvx512<5>, BlockSumsAvx512<6>,
                                     BlockSumsAvx512<7>, BlockSumsAvx512<8>};

// The jobs done beside the sums of each block, the same in every row: for block b, first the unshared
// terms of block b + 1 of this row, then (with nextRow) those of block 0 of the next row after the last
// block and a share of the next row's shared tables. Beside the last row of a thread's rows only the
// first part is done: sameRow[b] jobs.
struct TWideSchedule {
    std::vector<TWideJob> jobs;
    std::vector<int> begin, sameRow, end; // per block, in jobs
    std::vector<TWideJob> first;          // the first row's terms, before its sums

    TWideSchedule(const TFloorGrid& g, const TWideLayout& layout) {
        const int blocks = layout.blocks;
        const auto unique = [&](std::vector<TWideJob>& to, int b, int nextRow) {
            const int width = BlockWidth(g.columns, b);
            for (int u = 0; u < layout.unique; ++u) {
                const int n = g.unique[static_cast<std::size_t>(u)];
                for (int v = 0; v < width; ++v) {
                    const int x = static_cast<int>(layout.Unique(u, b)) + 8 * v;
                    to.push_back({g.loads[n + 50], x, -1, kWideBlock * b + 8 * v - n, -1, nextRow});
                }
            }
        };
        const auto shared = [&](std::vector<TWideJob>& to, std::size_t from, std::size_t until) {
            for (std::size_t s = from; s < until; ++s) {
                const auto [k, d] = g.sharedVectors[s];
                const int x = static_cast<int>(TWideLayout::X(k));
                const int mirror = d <= g.sharedBack[static_cast<std::size_t>(k)] ? x - d - 7 : -1;
                to.push_back(
                    {g.sharedLoads[static_cast<std::size_t>(k)], x + d, x + d + kWideStride, d, mirror, 1});
            }
        };
        const std::size_t vectors = g.sharedVectors.size();
        for (int b = 0; b < blocks; ++b) {
            begin.push_back(static_cast<int>(jobs.size()));
            if (b + 1 < blocks) unique(jobs, b + 1, 0);
            sameRow.push_back(static_cast<int>(jobs.size()) - begin.back());
            if (b + 1 == blocks) unique(jobs, 0, 1);
            shared(jobs, vectors * static_cast<std::size_t>(b) / static_cast<std::size_t>(blocks),
                   vectors * static_cast<std::size_t>(b + 1) / static_cast<std::size_t>(blocks));
            end.push_back(static_cast<int>(jobs.size()));
        }
        unique(first, 0, 1);
        shared(first, 0, vectors);
    }
};

// What the AVX-512 form's rows share: the same for every row of a section, so it is made once and
// read by all threads (made per range it cost each thread as much as a few rows).
struct TWidePlan {
    int blocks, positions;
    TWideLayout layout;
    std::vector<int> offsets; // where each position's terms lie in a set, block after block
    TWideSchedule schedule;

    explicit TWidePlan(const TFloorGrid& g)
        : blocks((g.columns + kWideBlock - 1) / kWideBlock), positions(static_cast<int>(g.termShared.size())),
          layout(g, blocks), offsets(Offsets(g, blocks, positions, layout)), schedule(g, layout) {}

private:
    static std::vector<int> Offsets(const TFloorGrid& g, int blocks, int positions,
                                    const TWideLayout& layout) {
        std::vector<int> offsets;
        offsets.reserve(2 * static_cast<std::size_t>(blocks) * static_cast<std::size_t>(positions));
        for (int b = 0; b < blocks; ++b) {
            for (int p = 0, u = 0; p < positions; ++p) {
                const int k = g.termShared[static_cast<std::size_t>(p)];
                const int n = g.termPosition[static_cast<std::size_t>(p)];
                const int x = k >= 0 ? static_cast<int>(layout.X(k)) - n + kWideBlock * b
                                     : static_cast<int>(layout.Unique(u++, b));
                offsets.push_back(x);
                offsets.push_back(k >= 0 ? x + kWideStride : -1 - (kSquaresZero + kWideBlock * b - n));
            }
        }
        return offsets;
    }
};

// Rows from ... to - 1 in the AVX-512 form; finish(j) turns the sums of row j into its cells.
template <class Finish>
__attribute__((target("avx512f,avx512vl"))) void RowsAvx512(const TFloorGrid& g, const TWidePlan& plan,
                                                            int from, int to, TWideScratch& s, float* sumX,
                                                            float* sumZ, Finish&& finish) {
    const int blocks = plan.blocks;
    const int positions = plan.positions;
    const std::vector<int>& offsets = plan.offsets;
    const TWideSchedule& schedule = plan.schedule;
    s.Size(plan.layout.size);

    // The first row's terms, with nothing to hide their divisions behind.
    const TWideRows start{s.sets[0], s.sets[0], from + 0.5, from + 0.5};
    for (const TWideJob& job : schedule.first)
        DoJob(job, start, Depths(start));
    int set = 0;
    for (int j = from; j < to; ++j) {
        const TWideRows rows{s.sets[set], s.sets[set ^ 1], j + 0.5, j + 1.5};
        for (int b = 0; b < blocks; ++b) {
            const std::size_t b_ = static_cast<std::size_t>(b);
            const int count = (j + 1 < to ? schedule.end[b_] - schedule.begin[b_] : schedule.sameRow[b_]);
            kBlockSums[BlockWidth(g.columns, b) - 1](s.sets[set], offsets.data() + 2 * b_ * positions,
                                                     positions, schedule.jobs.data() + schedule.begin[b_],
                                                     count, rows, sumX + kWideBlock * b,
                                                     sumZ + kWideBlock * b);
        }
        finish(j);
        set ^= 1;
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

// A term depends on the load value and on |i - n| only, so for a value that occurs at several
// positions the terms are divided out and multiplied once per offset and reused: the same operands
// give the same results. The square (dx^2 + zc^2)^2 is taken as a product: the square of these
// quarter-integers is exact in double, so it equals the power.

// What the cells of row j share.
struct TRowFactors {
    double zc, stressFactor, cohesion, tanPhi;
    float z;
    TRowFactors(const TFloorGrid& g, int j) : zc(j + 0.5), z(j + g.top) {
        const int sv = (*g.profile)[static_cast<std::size_t>(j)].SonicVelocity;
        stressFactor = std::sqrt(1.5 * sv / g.meanSV15);
        const double U = 0.0033333333333333335 * sv;
        cohesion = g.horizontal ? std::min(0.5 * U + 0.25 * zc, U) : U / 9 + 0.5 * zc;
        const double phi = 0.017857142857142856 * sv / g.resolution;
        tanPhi = std::tan(phi);
    }
};

// The cells of columns from ... g.columns - 1 of a row from its sums. Returns false when a stress is
// not finite.
bool FinishCells(const TFloorGrid& g, const TRowFactors& f, int from, const float* sumX, const float* sumZ,
                 TCalculatedStressDataItem* out) {
    bool finite = true;
    for (int i = from; i < g.columns; ++i) {
        float sx = sumX[i] * 0.6366197723675814;
        float sz = sumZ[i] * 0.6366197723675814 + f.zc * 0.025;
        if (g.horizontal) {
            sx = (sx + g.horizontalStress) * 0.7518796992481203;
            sz = sz - sx * 0.09090909090909091;
        }
        TCalculatedStressDataItem& cell = out[i];
        cell.Stress = std::fabs(sz) * f.stressFactor;
        finite = finite && std::isfinite(cell.Stress);
        const double limit = f.tanPhi * (sx + sz) / 2 + f.cohesion;
        cell.Shear = std::fabs(sz - sx) >= limit;
        cell.Gas = cell.Stress < g.gasPressure;
        cell.x = static_cast<float>(i - kFrameSideMargin);
        cell.z = f.z;
    }
    return finite;
}

bool FinishRow(const TFloorGrid& g, int j, const float* sumX, const float* sumZ,
               TCalculatedStressDataItem* out) {
    return FinishCells(g, TRowFactors(g, j), 0, sumX, sumZ, out);
}

// The same cells eight at a time, each operation as FinishCells rounds it (float operations in float,
// the others in double), the eight records put together in three vectors. The two identifiers of a
// record are left as they are.
static_assert(sizeof(TCalculatedStressDataItem) == 24 && offsetof(TCalculatedStressDataItem, Stress) == 8 &&
              offsetof(TCalculatedStressDataItem, Shear) == 12 &&
              offsetof(TCalculatedStressDataItem, Gas) == 13 &&
              offsetof(TCalculatedStressDataItem, x) == 16 && offsetof(TCalculatedStressDataItem, z) == 20);

// Lanes 0-7 from low, 8-15 from high. The zero-masked inserts with every lane selected, as in FloatSum8.
__attribute__((target("avx512f,avx512vl"))) inline __m512 Join(__m256 low, __m256 high) {
    const __m512d lowOnly = _mm512_maskz_insertf64x4(0xFF, _mm512_setzero_pd(), _mm256_castps_pd(low), 0);
    return _mm512_castpd_ps(_mm512_maskz_insertf64x4(0xFF, lowOnly, _mm256_castps_pd(high), 1));
}

__attribute__((target("avx512f,avx512vl"))) bool FinishRowAvx512(const TFloorGrid& g, int j,
                                                                 const float* sumX, const float* sumZ,
                                                                 TCalculatedStressDataItem* out) {
    const TRowFactors f(g, j);
    const __m512d scale = _mm512_set1_pd(0.6366197723675814);
    const __m512d zTerm = _mm512_set1_pd(f.zc * 0.025);
    const __m512d stressFactor = _mm512_set1_pd(f.stressFactor);
    const __m512d tanPhi = _mm512_set1_pd(f.tanPhi);
    const __m512d half = _mm512_set1_pd(0.5); // x / 2 and x * 0.5 round alike
    const __m512d cohesion = _mm512_set1_pd(f.cohesion);
    const __m256 gas = _mm256_set1_ps(g.gasPressure);
    const __m256 infinity = _mm256_set1_ps(HUGE_VALF);
    const __m256 z = _mm256_set1_ps(f.z);
    const __m256i one = _mm256_set1_epi32(1);
    // Record r of eight takes dwords 6r ... 6r + 5: two identifiers, stress, flags, x, z. Stress and flags
    // come from the first source (lanes 0-7, 8-15), x and z from the second (16 + the same).
    alignas(64) std::int32_t index[48];
    for (int o = 0; o < 48; ++o) {
        const int r = o / 6, field = o % 6;
        index[o] = field < 2 ? 0 : (field - 2) / 2 * 16 + (field - 2) % 2 * 8 + r;
    }
    const __m512i index0 = _mm512_load_si512(index), index1 = _mm512_load_si512(index + 16),
                  index2 = _mm512_load_si512(index + 32);
    __mmask16 fields[3] = {}; // all but the identifiers
    for (int o = 0; o < 48; ++o)
        if (o % 6 >= 2) fields[o / 16] = static_cast<__mmask16>(fields[o / 16] | 1u << (o % 16));
    __mmask8 bad = 0;
    int i = 0;
    for (; i + 8 <= g.columns; i += 8) {
        __m256 sx = _mm512_maskz_cvtpd_ps(
            0xFF, _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(sumX + i)), scale));
        __m256 sz = _mm512_maskz_cvtpd_ps(
            0xFF, _mm512_add_pd(_mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(sumZ + i)), scale),
                                zTerm));
        if (g.horizontal) {
            const __m512d hx = _mm512_mul_pd(
                _mm512_add_pd(_mm512_maskz_cvtps_pd(0xFF, sx), _mm512_set1_pd(g.horizontalStress)),
                _mm512_set1_pd(0.7518796992481203));
            sx = _mm512_maskz_cvtpd_ps(0xFF, hx);
            sz = _mm512_maskz_cvtpd_ps(0xFF,
                                       _mm512_sub_pd(_mm512_maskz_cvtps_pd(0xFF, sz),
                                                     _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, sx),
                                                                   _mm512_set1_pd(0.09090909090909091))));
        }
        const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
        const __m256 stress = _mm512_maskz_cvtpd_ps(
            0xFF, _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_and_ps(sz, absMask)), stressFactor));
        bad |=
            static_cast<__mmask8>(~_mm256_cmp_ps_mask(_mm256_and_ps(stress, absMask), infinity, _CMP_LT_OQ));
        const __m512d limit = _mm512_add_pd(
            _mm512_mul_pd(_mm512_mul_pd(tanPhi, _mm512_maskz_cvtps_pd(0xFF, _mm256_add_ps(sx, sz))), half),
            cohesion);
        const __mmask8 shear = _mm512_cmp_pd_mask(
            _mm512_maskz_cvtps_pd(0xFF, _mm256_and_ps(_mm256_sub_ps(sz, sx), absMask)), limit, _CMP_GE_OQ);
        const __mmask8 below = _mm256_cmp_ps_mask(stress, gas, _CMP_LT_OQ);
        const __m256i flags = _mm256_or_si256(_mm256_maskz_mov_epi32(shear, one),
                                              _mm256_slli_epi32(_mm256_maskz_mov_epi32(below, one), 8));
        const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(i - kFrameSideMargin),
                                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m512 a = Join(stress, _mm256_castsi256_ps(flags));
        const __m512 b = Join(x, z);
        float* record = reinterpret_cast<float*>(out + i);
        _mm512_mask_storeu_ps(record, fields[0], _mm512_permutex2var_ps(a, index0, b));
        _mm512_mask_storeu_ps(record + 16, fields[1], _mm512_permutex2var_ps(a, index1, b));
        _mm512_mask_storeu_ps(record + 32, fields[2], _mm512_permutex2var_ps(a, index2, b));
    }
    return FinishCells(g, f, i, sumX, sumZ, out) && bad == 0;
}

// Scratch of one thread, kept between rows and sections.
struct TFloorScratch {
    std::vector<double> tables;
    std::vector<float> sumX, sumZ;
    TWideScratch wide;
};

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
    // The AVX-512 form reads its last block only up to the vector holding the last column.
    std::vector<int> wideReach(g.sharedLoads.size(), -1);
    const int wideColumns = (g.columns + 7) / 8 * 8;
    for (int n = g.lastPosition; n >= -50; --n) {
        const int k = shared[n + 50];
        if (k < 0) continue;
        if (g.sharedBack[k] < 0) g.sharedBack[k] = n < 0 ? 0 : n;
        g.sharedReach[k] = std::min(400, std::max(g.sharedBack[k], static_cast<int>(padded) - 1 - n));
        wideReach[k] = std::min(400, std::max(g.sharedBack[k], wideColumns - 1 - n));
    }
    for (std::size_t k = 0; k < g.sharedLoads.size(); ++k)
        for (int d = 0; d <= wideReach[k]; d += 8)
            g.sharedVectors.emplace_back(static_cast<int>(k), d);
    for (int n = -50; n <= g.lastPosition; ++n) {
        const int k = shared[n + 50];
        if (LoadProfile[n + 50] == 0) continue;
        g.termShared.push_back(k);
        g.termPosition.push_back(n);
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
        const TKernel kernel = KernelInUse();
        std::optional<TWidePlan> plan;
        if (kernel == TKernel::Avx512) plan.emplace(g);
        ParallelRanges(static_cast<std::size_t>(R), ThreadCount(), [&](std::size_t from, std::size_t to) {
            static thread_local TFloorScratch scratch;
            scratch.sumX.resize(padded);
            scratch.sumZ.resize(padded);
            float* sumX = scratch.sumX.data();
            float* sumZ = scratch.sumZ.data();
            const auto finish = [&](int j) {
                TCalculatedStressDataItem* cells = &out[base + static_cast<std::size_t>(j) * columns];
                if (kernel == TKernel::Avx512 ? FinishRowAvx512(g, j, sumX, sumZ, cells)
                                              : FinishRow(g, j, sumX, sumZ, cells))
                    return;
                int seen = firstBadRow.load();
                while (j < seen && !firstBadRow.compare_exchange_weak(seen, j)) {
                }
            };
            if (kernel == TKernel::Avx512) {
                RowsAvx512(g, *plan, static_cast<int>(from), static_cast<int>(to), scratch.wide, sumX, sumZ,
                           finish);
                return;
            }
            scratch.tables.resize(2 * g.sharedLoads.size() * kOffsets);
            for (int j = static_cast<int>(from); j < static_cast<int>(to); ++j) {
                const double zc = j + 0.5;
                SharedTerms(g, zc, scratch.tables.data());
                if (kernel == TKernel::Avx2)
                    RowSumsAvx2(g, zc, scratch.tables.data(), sumX, sumZ);
                else
                    RowSumsPlain(g, zc, scratch.tables.data(), sumX, sumZ);
                finish(j);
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
