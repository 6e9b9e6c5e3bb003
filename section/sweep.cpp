#include "section/sweep.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "model/floor_model.h"
#include "model/model.h"
#include "model/worker_threads.h"

#include <QStringList>

#include <cmath>
#include <mutex>

namespace ostrel {

namespace {

// A record of the snapshot without its table: Load and Save then do nothing.
template <class Record> struct TDetached : Record {
    explicit TDetached(const Record& r) : Record(r) { this->Table = nullptr; }
};
template <class Record> std::unique_ptr<Record> Detached(const Record& r) {
    return std::make_unique<TDetached<Record>>(r);
}

struct TLimit {
    const char* Field;
    double Low, High;
    bool ZeroAllowed;
};

TLimit LimitOf(TSweepParameter p) {
    switch (p) {
    case TSweepParameter::Width:
        return {"LW Width", 50, 350, false};
    case TSweepParameter::Ratio:
        return {"LW Ratio", 4, 30, false};
    case TSweepParameter::Pillar:
        return {"Pillar Width", 5, 50, true};
    case TSweepParameter::Depth:
    case TSweepParameter::Distance:
        break;
    }
    return {"", 0, 0, false};
}

QString Number(double v) {
    return QString::number(v, 'g', 10);
}

// Entry's limits, tested as the field rules test them: on the value rounded to 3 digits.
void CheckRange(TSweepParameter p, double value) {
    const TLimit l = LimitOf(p);
    const double v = RoundToDigits(static_cast<float>(value), 3);
    if ((l.ZeroAllowed && v == 0) || (v >= l.Low && v <= l.High)) return;
    throw ESweepError(QStringLiteral("%1 %2 lies outside the limits of \"%3\": %4%5 to %6 m%7")
                          .arg(SweepParameterName(p), Number(value), QString::fromUtf8(l.Field),
                               l.ZeroAllowed ? QStringLiteral("0 or ") : QString(), Number(l.Low),
                               Number(l.High),
                               p == TSweepParameter::Ratio ? QStringLiteral("/day") : QString()));
}

} // namespace

QString SweepParameterName(TSweepParameter p) {
    switch (p) {
    case TSweepParameter::Width:
        return QStringLiteral("width");
    case TSweepParameter::Depth:
        return QStringLiteral("depth");
    case TSweepParameter::Ratio:
        return QStringLiteral("ratio");
    case TSweepParameter::Pillar:
        return QStringLiteral("pillar");
    case TSweepParameter::Distance:
        break;
    }
    return QStringLiteral("distance");
}

TSweepRange ParseSweepRange(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) throw ESweepError(QStringLiteral("--vary needs NAME=FROM:TO:STEP, not '%1'").arg(text));
    const QString name = text.left(eq).trimmed();
    TSweepRange r;
    bool known = false;
    for (TSweepParameter p : {TSweepParameter::Width, TSweepParameter::Depth, TSweepParameter::Ratio,
                              TSweepParameter::Pillar, TSweepParameter::Distance})
        if (name == SweepParameterName(p)) {
            r.Parameter = p;
            known = true;
        }
    if (!known)
        throw ESweepError(
            QStringLiteral("unknown sweep parameter '%1' (width, depth, ratio, pillar or distance)")
                .arg(name));
    const QStringList parts = text.mid(eq + 1).split(QLatin1Char(':'));
    if (parts.size() != 1 && parts.size() != 3)
        throw ESweepError(QStringLiteral("--vary %1 needs FROM:TO:STEP or one value").arg(name));
    double n[3] = {0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        n[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(n[i]))
            throw ESweepError(QStringLiteral("--vary %1: '%2' is not a number").arg(name, parts[i]));
    }
    if (parts.size() == 1) {
        r.Values = {n[0]};
        return r;
    }
    const double from = n[0], to = n[1], step = n[2];
    if (step <= 0) throw ESweepError(QStringLiteral("--vary %1: the step must be greater than 0").arg(name));
    if (to < from) throw ESweepError(QStringLiteral("--vary %1: the end lies before the start").arg(name));
    constexpr double kMaxValues = 10000;
    const double count = std::floor((to - from) / step + 1e-9) + 1;
    if (count > kMaxValues)
        throw ESweepError(QStringLiteral("--vary %1: more than %2 values").arg(name).arg(kMaxValues));
    // Each value from the start, so that steps like 0.1 do not drift.
    for (int k = 0; k < static_cast<int>(count); ++k)
        r.Values.push_back(from + k * step);
    return r;
}

std::unique_ptr<TAllData> DetachedCopy(const TAllData& data) {
    auto copy = std::make_unique<TAllData>(nullptr);
    copy->ProjectData = Detached(*data.ProjectData);
    copy->WorkingSeamData = Detached(*data.WorkingSeamData);
    copy->FloorData = Detached(*data.FloorData);
    copy->LongwallData = Detached(*data.LongwallData);
    copy->LithologyData = Detached(*data.LithologyData);
    copy->SeamData = Detached(*data.SeamData);
    copy->OptionsData = Detached(*data.OptionsData);
    return copy;
}

void ApplySweepValue(TAllData& data, TModelKind kind, TSweepParameter p, double value) {
    const auto f = static_cast<float>(value);
    switch (p) {
    case TSweepParameter::Width:
        CheckRange(p, value);
        data.LongwallData->LWWidth = f;
        return;
    case TSweepParameter::Ratio:
        CheckRange(p, value);
        data.LongwallData->LWRatio = f;
        return;
    case TSweepParameter::Pillar:
        CheckRange(p, value);
        data.LongwallData->PillarWidth = f;
        return;
    case TSweepParameter::Distance: {
        const TDistanceRange range = DistanceRange(kind, data);
        if (value != std::floor(value) || !range.Contains(static_cast<int>(value)))
            throw ESweepError(
                QStringLiteral("distance %1 lies outside the whole metres the Goto dialog offers: %2 to %3")
                    .arg(Number(value))
                    .arg(range.Lowest)
                    .arg(range.Highest));
        return;
    }
    case TSweepParameter::Depth:
        break;
    }
    if (RoundToDigits(f, 3) <= 100)
        throw ESweepError(QStringLiteral("depth %1 lies outside the limits of \"Seam Depth\": above 100 m")
                              .arg(Number(value)));
    // The whole geology moves with the seam, so the log keeps its boundary at the seam.
    const float shift = f - data.WorkingSeamData->SeamDepth;
    data.WorkingSeamData->SeamDepth = f;
    auto above = [&](float depth, const char* what) {
        if (RoundToDigits(depth, 3) <= 0)
            throw ESweepError(
                QStringLiteral("depth %1 moves %2 to %3 m, outside the limits of \"Depth From\": above 0 m")
                    .arg(Number(value), QString::fromUtf8(what), Number(depth)));
    };
    for (TLithologyDataItem& i : data.LithologyData->Items) {
        i.DepthFrom += shift;
        i.DepthTo += shift;
        above(i.DepthFrom, "the top of the log");
    }
    for (TSeamDataItem& s : data.SeamData->Items) {
        s.DepthFrom += shift;
        s.DepthTo += shift;
        above(s.DepthFrom, "a seam");
    }
}

std::vector<TSweepRow> RunSweep(const TAllData& data, TSVUCSConversion& conversion, TModelKind kind,
                                int distance, const TSweepRange& range, const TSweepProgress& progress,
                                const std::atomic<bool>* cancel) {
    // The values of a distance sweep leave the data as it is: one copy answers the checks, and each
    // section makes its copy when it starts, so that the copying is shared out with the sections and
    // only the sections under way hold one.
    const bool sameData = range.Parameter == TSweepParameter::Distance;
    std::vector<std::unique_ptr<TAllData>> copies;
    if (sameData) {
        const std::unique_ptr<TAllData> checked = DetachedCopy(data);
        for (double v : range.Values)
            ApplySweepValue(*checked, kind, range.Parameter, v);
        if (!range.Values.empty()) {
            const auto model = CreateModel(kind, checked.get(), &conversion);
            if (const float code = model->CheckData(); code != 0)
                throw EModelCheck(code, model->GapDepth, range.Values.front());
        }
        copies.resize(range.Values.size());
    } else {
        for (double v : range.Values) {
            copies.push_back(DetachedCopy(data));
            ApplySweepValue(*copies.back(), kind, range.Parameter, v);
        }
        // The checks first and in order, so that a refusal names the first value that fails.
        for (std::size_t k = 0; k < copies.size(); ++k) {
            const auto model = CreateModel(kind, copies[k].get(), &conversion);
            if (const float code = model->CheckData(); code != 0)
                throw EModelCheck(code, model->GapDepth, range.Values[k]);
        }
    }

    // One section per worker; each works on its own copy and reads the conversion only. The floor
    // model spreads its rows over the same kept threads, which takes up idle cores in short sweeps.
    std::vector<TSweepRow> rows(copies.size());
    std::mutex progressLock;
    std::size_t done = 0;
    ParallelRanges(copies.size(), 0, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            if (cancel && *cancel) return;
            if (!copies[k]) copies[k] = DetachedCopy(data);
            TAllData& copy = *copies[k];
            const double v = range.Values[k];
            const int d = range.Parameter == TSweepParameter::Distance ? static_cast<int>(v) : distance;
            const std::unique_ptr<TModel> model = CreateModel(kind, &copy, &conversion);
            model->Initialise(d);
            model->CalculateSonicVelocity();
            if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
            model->Calculate();
            rows[k] = {v, ComputeSeamGas(copy)};
            copies[k].reset(); // its cells are no longer needed
            const std::lock_guard<std::mutex> guard(progressLock);
            ++done;
            if (progress) progress(done, copies.size());
        }
    });
    if (cancel && *cancel) throw ESweepCancelled();
    return rows;
}

} // namespace ostrel
