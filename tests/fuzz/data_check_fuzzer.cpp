// libFuzzer target for the data check of the three models on logs decoded from the bytes, and for
// the models that run after a passed check.
//
// A planted log runs without breaks over the checked part (from its top down to the seam roof for the
// roofs, from the seam base down for the floor), on millimetres, with boundaries moved by less than
// half a millimetre, and may carry one defect there: a gap or an overlap of at least 1 mm, or a
// missing (NULL, read as 0) depth. A missing start of the roof log's first or last checked interval
// reads as a log from the surface, and one of the floor log's last interval as an interval above the
// seam, which the check is not asked to see (the entry rules and the model-input check refuse
// missing depths before it runs): those are not planted. Invariants: a clean log passes exactly when
// it is 100 m or longer; a defect never passes, and a gap or overlap is reported at its depth.
// A wild log (any values, ordered by depth as loaded) gives a code of the documented set: a positive
// code is a boundary of the log. Every refusal has a message. After a passed check, on inputs within
// the entry limits and a small grid, the model steps give finite results or an EModelError.

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/sv_ucs_conversion.h"
#include "model/floor_model.h"
#include "model/model.h"
#include "model/worker_threads.h"
#include "section/analysis.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

using namespace ostrel::fuzz;

namespace {

enum class TDefect { None, Gap, Overlap, NullFrom, NullTo };

struct TPlanted {
    std::vector<TLithologyDataItem> Log;
    TDefect Defect = TDefect::None;
    std::optional<float> GapAt; // where a gap or overlap breaks the log
    std::int64_t CheckedMm = 0; // length of the checked part
    bool AllDepthsValid = true; // every depth positive and within the model-input bound
};

float Mm(std::int64_t mm) {
    return static_cast<float>(static_cast<double>(mm) / 1000.0);
}

TLithologyDataItem Interval(float from, float to, TInput& in) {
    TLithologyDataItem item;
    item.DepthFrom = from;
    item.DepthTo = to;
    item.SonicVelocity = 1500 + in.U16() % 4500;
    item.UCS = in.Byte();
    return item;
}

// Thicknesses in millimetres, 1 mm to 40 m.
std::int64_t Thickness(TInput& in) {
    return 1 + in.U16() % 40000;
}

// Moves a shared boundary by less than half a millimetre on one side.
float Jitter(float depth, TInput& in) {
    const int j = in.Pick(7) - 3; // -0.3 mm ... +0.3 mm
    return static_cast<float>(depth + j * 0.0001);
}

TPlanted PlantLog(TInput& in, bool floor, std::int64_t seamRoofMm, std::int64_t seamBaseMm) {
    TPlanted p;
    const int checked = 1 + in.Pick(10);
    // Boundaries of the checked part, top first.
    std::vector<std::int64_t> b;
    if (floor) {
        b.push_back(seamBaseMm);
        for (int i = 0; i < checked; ++i)
            b.push_back(b.back() + Thickness(in));
    } else {
        b.push_back(seamRoofMm);
        for (int i = 0; i < checked; ++i) {
            const std::int64_t next = b.back() - Thickness(in);
            if (next < 1000) break; // the log starts at least a metre below the surface
            b.push_back(next);
        }
        std::reverse(b.begin(), b.end());
    }
    const int n = static_cast<int>(b.size()) - 1;
    if (n < 1) return p;
    p.CheckedMm = b.back() - b.front();

    std::vector<TLithologyDataItem> part;
    for (int i = 0; i < n; ++i)
        part.push_back(
            Interval(Mm(b[static_cast<std::size_t>(i)]), Mm(b[static_cast<std::size_t>(i + 1)]), in));
    for (int i = 0; i + 1 < n; ++i)
        if (in.Pick(4) == 0) {
            part[static_cast<std::size_t>(i)].DepthTo = Jitter(part[static_cast<std::size_t>(i)].DepthTo, in);
            part[static_cast<std::size_t>(i + 1)].DepthFrom =
                Jitter(part[static_cast<std::size_t>(i + 1)].DepthFrom, in);
        }

    // One defect inside the checked part.
    const int choice = in.Pick(8);
    const auto at = [&](int i) -> TLithologyDataItem& { return part[static_cast<std::size_t>(i)]; };
    if ((choice == 1 || choice == 2) && n >= 2) {
        const int k = in.Pick(n - 1); // the boundary between intervals k and k + 1
        const std::int64_t boundary = b[static_cast<std::size_t>(k + 1)];
        at(k).DepthTo = at(k + 1).DepthFrom = Mm(boundary);
        const bool gap = choice == 1;
        const bool moveUpper = in.Bit();
        // Less than the interval the boundary moves into, so that the order by depth stays.
        const std::int64_t room = moveUpper == gap ? boundary - b[static_cast<std::size_t>(k)]
                                                   : b[static_cast<std::size_t>(k + 2)] - boundary;
        if (room > 1) {
            const std::int64_t s = 1 + in.U16() % (room - 1);
            if (moveUpper)
                at(k).DepthTo = Mm(gap ? boundary - s : boundary + s);
            else
                at(k + 1).DepthFrom = Mm(gap ? boundary + s : boundary - s);
            p.Defect = gap ? TDefect::Gap : TDefect::Overlap;
            p.GapAt = at(k).DepthTo;
        }
    } else if (choice == 3) {
        const int k = in.Pick(n);
        const bool allowed = floor ? k < n - 1 : k > 0 && k < n - 1;
        if (allowed) {
            at(k).DepthFrom = 0;
            p.Defect = TDefect::NullFrom;
        }
    } else if (choice == 4) {
        at(in.Pick(n)).DepthTo = 0;
        p.Defect = TDefect::NullTo;
    }
    p.AllDepthsValid = p.Defect != TDefect::NullFrom && p.Defect != TDefect::NullTo;

    // The working seam itself and a few intervals on the other side, which the check does not walk.
    std::vector<TLithologyDataItem>& log = p.Log;
    log = part;
    if (in.Bit()) log.push_back(Interval(Mm(seamRoofMm), Mm(seamBaseMm), in));
    const int others = in.Pick(4);
    std::int64_t edge = floor ? seamRoofMm : seamBaseMm;
    for (int i = 0; i < others; ++i) {
        const std::int64_t t = Thickness(in);
        const std::int64_t skip = in.Pick(3) == 0 ? in.U16() % 5000 : 0; // those may have gaps
        if (floor) {
            if (edge - t - skip < 1000) break;
            log.push_back(Interval(Mm(edge - t - skip), Mm(edge - skip), in));
            edge -= t + skip;
        } else {
            log.push_back(Interval(Mm(edge + skip), Mm(edge + skip + t), in));
            edge += t + skip;
        }
    }
    return p;
}

std::vector<TLithologyDataItem> WildLog(TInput& in, bool& valid) {
    std::vector<TLithologyDataItem> log;
    const int n = in.Pick(17);
    const auto depth = [&]() -> float {
        switch (in.Pick(4)) {
        case 0:
            return 0; // NULL
        case 1: {
            const float f = in.RawFloat();
            return std::isnan(f) ? 0.0f : f; // a NaN is stored as NULL
        }
        default:
            return Mm(in.U32() % 2000000);
        }
    };
    for (int i = 0; i < n; ++i) {
        TLithologyDataItem item;
        item.DepthFrom = depth();
        item.DepthTo = depth();
        item.SonicVelocity = static_cast<std::int32_t>(in.U32());
        item.UCS = static_cast<std::int32_t>(in.U16()) - 1000;
        log.push_back(item);
    }
    valid = true;
    for (const TLithologyDataItem& item : log)
        for (const float d : {item.DepthFrom, item.DepthTo})
            valid = valid && RoundToDigits(d, 3) > 0 && RoundToDigits(d, 3) <= 10000;
    for (const TLithologyDataItem& item : log)
        valid = valid && item.SonicVelocity >= 0 && item.UCS >= 0;
    return log;
}

bool IsLogBoundary(const std::vector<TLithologyDataItem>& log, float depth) {
    return std::any_of(log.begin(), log.end(),
                       [&](const TLithologyDataItem& i) { return i.DepthTo == depth; });
}

// Runs the model steps on a passed check: finite results or an EModelError, a profile row per metre.
void RunModel(TModel& model, TAllData& data, int distance) {
    auto* floor = dynamic_cast<TFloorModel*>(&model);
    try {
        model.Initialise(distance);
        model.CalculateSonicVelocity();
        if (floor) floor->CalculateLoad();
        model.Calculate();
    } catch (const EModelError& e) {
        Require(*e.what() != 0, "a model error without a message");
        return;
    }
    const int rows = data.CalculationSetData->Resolution;
    if (rows > 0)
        Require(data.CalculatedSVData->Items.size() == static_cast<std::size_t>(rows),
                "the profile does not have one row per metre");
    for (const TCalculatedLoadDataItem& l : data.CalculatedLoadData->Items)
        Require(std::isfinite(l.Load), "a load that is not finite");
    for (const TCalculatedStressDataItem& c : data.CalculatedStressData->Items)
        Require(std::isfinite(c.Stress), "a stress that is not finite");
    for (const TCalculatedFractureDataItem& c : data.CalculatedFractureData->Items)
        Require(std::isfinite(c.Fracture) && std::isfinite(c.RawFracture) && std::isfinite(c.Smooth),
                "a relaxation that is not finite");
}

} // namespace

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static TSeedTextLookup texts; // the English texts of a new database
    ostrel::SetDefaultThreads(1); // the threads are not what is fuzzed here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const TModelKind kind = static_cast<TModelKind>(in.Pick(3));
    const bool floor = kind == TModelKind::Floor;
    const bool wild = in.Pick(4) == 0;
    const std::int64_t seamRoofMm = 100001 + in.U32() % 400000;
    const std::int64_t seamBaseMm = seamRoofMm + 1000 + in.U16() % 9001;

    TAllData all(nullptr);
    TSVUCSConversion conversion(nullptr, nullptr);
    conversion.UCSTerms.push_back({});
    conversion.UCSTerms.back().Coefficient = static_cast<float>(in.U16()) / 1000.0f;
    conversion.UCSTerms.back().Power = static_cast<float>(in.Pick(31)) / 10.0f;
    all.WorkingSeamData->SeamDepth = Mm(seamRoofMm);
    all.WorkingSeamData->SeamThickness = Mm(seamBaseMm - seamRoofMm);
    // Within the entry limits; mostly narrow panels, so that a floor grid stays small.
    all.LongwallData->LWWidth = static_cast<float>(50 + (in.Pick(16) == 0 ? in.Pick(301) : in.Pick(40)));
    all.LongwallData->LWLength = static_cast<float>(100 + in.U16() % 2901);
    all.LongwallData->LWRatio = static_cast<float>(4 + in.Pick(27));
    all.LongwallData->PillarWidth = in.Bit() ? 0.0f : static_cast<float>(5 + in.Pick(46));
    all.FloorData->StressRatio = static_cast<float>(in.Pick(401)) / 100.0f;
    all.FloorData->Direction = in.Pick(181);
    all.FloorData->RoofData = static_cast<std::uint8_t>(in.Pick(4));
    all.FloorData->UCS = 1 + in.U16() % 730;
    all.FloorData->GasReleaseZone = static_cast<float>(1 + in.Pick(50)) / 10.0f;
    const int distance = in.U16();
    for (int i = in.Pick(4); i > 0; --i) {
        TSeamDataItem seam;
        seam.DepthFrom = Mm(1000 + in.U32() % (seamRoofMm + 300000));
        seam.DepthTo = seam.DepthFrom + static_cast<float>(in.Pick(50)) / 10.0f;
        seam.Mined = in.Bit();
        all.SeamData->Items.push_back(seam);
    }

    TPlanted planted;
    bool valid = true;
    if (wild) {
        planted.Log = WildLog(in, valid);
    } else {
        planted = PlantLog(in, floor, seamRoofMm, seamBaseMm);
        valid = planted.AllDepthsValid;
    }
    std::vector<TLithologyDataItem>& log = planted.Log;
    // Loaded in the order of "Depth From", as the lithology query reads them.
    std::stable_sort(log.begin(), log.end(), [](const TLithologyDataItem& a, const TLithologyDataItem& b) {
        return a.DepthFrom < b.DepthFrom;
    });
    all.LithologyData->Items = log;

    const std::unique_ptr<TModel> model = CreateModel(kind, &all, &conversion);
    const float code = model->CheckData();

    Require(code == 0 || code == -1 || code == -2 || code == -3 || code == TModel::kCheckGapAbove || code > 0,
            "a check code outside the documented set");
    if (code > 0) {
        Require(model->GapDepth == code, "a gap code that differs from the gap depth");
        Require(IsLogBoundary(log, code), "a gap reported at a depth that is no boundary of the log");
    }
    if (code == TModel::kCheckGapAbove) {
        Require(RoundToDigits(model->GapDepth, 3) <= 0, "a gap above the surface at a positive depth");
        Require(IsLogBoundary(log, model->GapDepth),
                "a gap reported at a depth that is no boundary of the log");
    }
    if (code != 0) {
        const QString message = DataCheckMessage(code, model->GapDepth);
        Require(!message.isEmpty() && !message.contains(QLatin1String("%g")),
                "a check failure without its message");
    }

    if (!wild && !log.empty()) {
        if (planted.Defect == TDefect::None) {
            if (planted.CheckedMm >= 100001) Require(code == 0, "a clean log of 100 m or more is refused");
            if (planted.CheckedMm <= 99999)
                Require(code == -1, "a clean log shorter than 100 m is not refused");
        } else {
            Require(code != 0, "a log with a gap, an overlap or a missing depth passes");
            if (planted.GapAt) Require(code == *planted.GapAt, "a gap or overlap reported at another depth");
        }
    }

    if (code == 0 && valid) {
        const TDistanceRange range = DistanceRange(kind, all);
        const int span = range.Highest - range.Lowest + 1;
        const int rows = ostrel::TruncToInt(model->GetBottomDepth() - model->GetTopDepth());
        if (span > 0 && rows <= 400) RunModel(*model, all, range.Lowest + distance % span);
    }
    return 0;
}
