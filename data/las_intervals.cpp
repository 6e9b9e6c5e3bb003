/*
 * Turns the sonic curve of a parsed log into contiguous velocity intervals. LasSonicSamples picks
 * the curve and its unit, converts its steps to metres and m/s and sorts them by depth.
 * LasIntervals then gives every sample a stretch of depth, cuts the stretches at the seam's roof
 * and floor, and merges each of the three zones on its own. That merging has two passes, first by
 * velocity tolerance and then by minimum thickness. The sort matters to the later steps, which
 * find neighbours by position alone.
 */
#include "data/las_intervals.h"

#include "common/rounding.h"
#include "data/control_characters.h"
#include "data/model_input_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

namespace ostrel {

namespace {

// Velocity times thickness adds up, so the joined piece's Velocity() is the mean weighted by
// thickness: 1 m at 2000 and 3 m at 3000 give 11000 / 4 = 2750. The pieces must adjoin, since a
// gap between them would count as thickness without velocity.
void Join(TLasPiece& into, const TLasPiece& next) {
    into.From = std::min(into.From, next.From);
    into.To = std::max(into.To, next.To);
    into.VelocityTimesThickness += next.VelocityTimesThickness;
    into.MinVelocity = std::min(into.MinVelocity, next.MinVelocity);
    into.MaxVelocity = std::max(into.MaxVelocity, next.MaxVelocity);
}

// Pieces of one zone (above the seam, the seam, below it) merged by tolerance and minimum thickness.
std::vector<TLasPiece> MergeZone(const std::vector<TLasPiece>& cells, const TLasIntervalSettings& s,
                                 bool whole) {
    std::vector<TLasPiece> out;
    for (const TLasPiece& c : cells) {
        if (!out.empty()) {
            TLasPiece& last = out.back();
            // The spread covers the whole group so far, not just the last cell, so a slow drift
            // cannot chain cells together without end.
            const double spread =
                std::max(last.MaxVelocity, c.MaxVelocity) - std::min(last.MinVelocity, c.MinVelocity);
            // With 8 per cent, a group from 3000 to 3200 may spread by 240 and has 200; a cell of
            // 3250 would make it 250 and so starts a new piece.
            const double allowed =
                s.Relative ? s.Tolerance / 100 * std::min(last.MinVelocity, c.MinVelocity) : s.Tolerance;
            if (whole || spread <= allowed) {
                Join(last, c);
                continue;
            }
        }
        out.push_back(c);
    }
    // Thin pieces are joined within the zone only, so none is carried across the roof or floor. A
    // zone thinner than the minimum stays as one piece.
    return LasJoinThinPieces(std::move(out), s.MinThickness);
}

double Centimetres(double depth) {
    return std::round(depth * 100.0) / 100.0;
}

int StoredVelocity(double v) {
    // The column holds a 16-bit integer.
    const int rounded = RoundHalfAway(static_cast<float>(v));
    // The lower bound keeps a very slow piece from being stored as 0; a velocity of 40000 is
    // stored as 32767.
    return std::clamp(rounded, 1, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

} // namespace

// The pieces must come in depth order, each adjoining the next, because neighbours are taken from
// their positions.
std::vector<TLasPiece> LasJoinThinPieces(std::vector<TLasPiece> pieces, double minThickness) {
    // The pieces thinner than the minimum in a heap, thinnest and then first on top, and the others
    // found through links to their neighbours: the joins are those of always taking the first
    // thinnest piece, in n log n rather than a scan and an erase for each join. An entry whose piece
    // has grown since (its count of changes moved on) is stale.
    const std::size_t n = pieces.size();
    // The largest index stands for "no neighbour"; no piece can have it.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> previous(n), next(n), changes(n, 0);
    std::vector<bool> joined(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        previous[i] = i == 0 ? kNone : i - 1;
        next[i] = i + 1 == n ? kNone : i + 1;
    }
    struct TEntry {
        double Thickness;
        std::size_t Piece, Changes;
        // Used with std::greater this puts the smallest entry on top of the queue, and of equal
        // thicknesses the lower index.
        bool operator>(const TEntry& o) const {
            return Thickness != o.Thickness ? Thickness > o.Thickness : Piece > o.Piece;
        }
    };
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> thin;
    for (std::size_t i = 0; i < n; ++i)
        if (pieces[i].Thickness() < minThickness) thin.push({pieces[i].Thickness(), i, 0});
    std::size_t left = n;
    // The last piece has nothing to join, so it stays even when it is thinner than the minimum.
    while (left > 1 && !thin.empty()) {
        const TEntry top = thin.top();
        thin.pop();
        const std::size_t i = top.Piece;
        if (joined[i] || top.Changes != changes[i]) continue;
        const std::size_t before = previous[i], after = next[i];
        std::size_t with;
        // At least one neighbour exists here, because more than one piece is left.
        if (before == kNone)
            with = after;
        else if (after == kNone)
            with = before;
        else
            with = std::abs(pieces[before].Velocity() - pieces[i].Velocity()) <=
                           std::abs(pieces[after].Velocity() - pieces[i].Velocity())
                       ? before
                       : after;
        // The neighbour keeps its own slot and grows up or down over the thin piece, so slot order
        // remains depth order.
        Join(pieces[with], pieces[i]);
        joined[i] = true;
        --left;
        if (before != kNone) next[before] = after;
        if (after != kNone) previous[after] = before;
        // This makes the neighbour's older queue entries stale. With pieces of 0.4, 0.3 and 2 m
        // and a minimum of 1, the 0.3 may join the 0.4; the old 0.4 entry is then skipped, and the
        // new 0.7 entry joins the 2 m piece.
        ++changes[with];
        if (pieces[with].Thickness() < minThickness)
            thin.push({pieces[with].Thickness(), with, changes[with]});
    }
    std::vector<TLasPiece> out;
    out.reserve(left);
    for (std::size_t i = 0; i < n; ++i)
        if (!joined[i]) out.push_back(pieces[i]);
    return out;
}

TLasWave LasCurveWave(const TLasCurve& curve) {
    // The description is tested before the mnemonic, so a DT curve described as shear counts as
    // shear.
    const QString description = curve.Description.toUpper();
    if (description.contains(QLatin1String("SHEAR")) || description.contains(QLatin1String("STONELEY")))
        return TLasWave::Shear;
    // A numbered copy (DT1, DTCO_2) is the same curve; DT4P and DT4S keep their digit.
    QString m = curve.Mnemonic.toUpper();
    while (!m.isEmpty() && (m.back().isDigit() || m.back() == QLatin1Char('_')))
        m.chop(1);
    // Every DTS... is a shear (or Stoneley) slowness: DTS, DTSM, DTSH, DTSD, DTST, ...
    if (m.startsWith(QLatin1String("DTS")) || m.startsWith(QLatin1String("DT4S"))) return TLasWave::Shear;
    for (const char* shear : {"VS", "VSHEAR", "SVEL", "SDT", "DTSHEAR", "SSON"})
        if (m == QLatin1String(shear)) return TLasWave::Shear;
    // These names must match in full, so a longer or unlisted name is left to the description
    // below.
    for (const char* compressional :
         {"DT", "DTC", "DTCO", "DTCM", "DTCP", "DTP", "DT4P", "DTL", "DTLN", "DTLF", "DTCOMP", "AC", "ACN",
          "SON", "SONIC", "VP", "VEL", "VELP", "PVEL"})
        if (m == QLatin1String(compressional)) return TLasWave::Compressional;
    if (description.contains(QLatin1String("COMPRESSIONAL"))) return TLasWave::Compressional;
    return TLasWave::Unknown;
}

std::vector<int> LasSonicCurves(const TLasLog& log) {
    std::vector<int> result;
    // Curve 0 is the depth index and is never a candidate.
    for (std::size_t i = 1; i < log.Curves.size(); ++i) {
        const TLasCurve& c = log.Curves[i];
        // A unit that is given but not recognised rules the curve out, even one named DT. Shear
        // curves are included, so callers must sort them out.
        if (LasSonicUnit(c.Unit) != TLasSonicUnit::None ||
            (c.Unit.isEmpty() && LasCurveWave(c) != TLasWave::Unknown))
            result.push_back(static_cast<int>(i));
    }
    return result;
}

int LasDefaultSonicCurve(const TLasLog& log) {
    int unknown = -1;
    for (const int i : LasSonicCurves(log)) {
        const TLasWave wave = LasCurveWave(log.Curves[static_cast<std::size_t>(i)]);
        if (wave == TLasWave::Compressional) return i;
        if (wave == TLasWave::Unknown && unknown < 0) unknown = i;
    }
    return unknown;
}

// LasSonicUnit reads each of these spellings back as the same unit.
QString LasSonicUnitName(TLasSonicUnit unit) {
    switch (unit) {
    case TLasSonicUnit::MicrosecondsPerFoot:
        return QStringLiteral("us/ft");
    case TLasSonicUnit::MicrosecondsPerMetre:
        return QStringLiteral("us/m");
    case TLasSonicUnit::MetresPerSecond:
        return QStringLiteral("m/s");
    case TLasSonicUnit::FeetPerSecond:
        return QStringLiteral("ft/s");
    case TLasSonicUnit::None:
        break;
    }
    return {};
}

TLasSonicCurve LasSonicSamples(const TLasLog& log, const QString& mnemonic, TLasSonicUnit unit) {
    TLasSonicCurve curve;
    if (mnemonic.isEmpty()) {
        const std::vector<int> sonic = LasSonicCurves(log);
        if (sonic.empty())
            throw ELasError(log.Curves.empty() ? 0 : log.Curves.front().Line,
                            QStringLiteral("no curve holds slowness (us/ft, us/m) or velocity (m/s, ft/s)"));
        curve.Curve = LasDefaultSonicCurve(log);
        // The list is not empty here, so -1 means that every curve in it is a shear curve.
        if (curve.Curve < 0) {
            QStringList names;
            for (const int i : sonic)
                names << EscapeControlCharacters(log.Curves[static_cast<std::size_t>(i)].Mnemonic);
            throw ELasError(log.Curves[static_cast<std::size_t>(sonic.front())].Line,
                            QStringLiteral("the log's only sonic curves, %1, are shear-wave curves; the "
                                           "lithology takes the compressional curve (DT, DTC, DTCO, AC, ...)")
                                .arg(names.join(QStringLiteral(", "))));
        }
    } else {
        // A curve asked for by name is taken even when it measures the shear wave; only the
        // default choice avoids those.
        curve.Curve = log.CurveIndex(mnemonic);
        if (curve.Curve < 0)
            throw ELasError(
                0, QStringLiteral("the log has no curve '%1'").arg(EscapeControlCharacters(mnemonic)));
        if (curve.Curve == 0)
            throw ELasError(log.Curves[0].Line,
                            QStringLiteral("'%1' is the depth index").arg(EscapeControlCharacters(mnemonic)));
    }
    const TLasCurve& c = log.Curves[static_cast<std::size_t>(curve.Curve)];
    const QString name = EscapeControlCharacters(c.Mnemonic);
    curve.Mnemonic = c.Mnemonic;
    curve.Unit = c.Unit;
    curve.Kind = LasSonicUnit(c.Unit);
    // The caller's unit replaces even a recognised one: the numbers are then read in that unit,
    // not converted to it.
    if (unit != TLasSonicUnit::None) {
        curve.Kind = unit;
        curve.Unit = LasSonicUnitName(unit);
        curve.UnitChosen = true;
    }
    if (curve.Kind == TLasSonicUnit::None && c.Unit.isEmpty())
        throw ELasError(c.Line,
                        QStringLiteral("curve %1 gives no unit: its values may be slowness (us/ft, us/m) "
                                       "or velocity (m/s, ft/s)")
                            .arg(name));
    if (curve.Kind == TLasSonicUnit::None)
        throw ELasError(c.Line,
                        QStringLiteral("the unit '%1' of curve %2 is neither a slowness nor a velocity")
                            .arg(EscapeControlCharacters(c.Unit), name));
    const TLasCurve& index = log.Curves.front();
    double factor = LasDepthFactor(index.Unit);
    int unitLine = index.Line;
    // The unit of STRT stands in only when the depth curve gives none; an unrecognised unit there
    // is still refused.
    if (factor == 0 && index.Unit.isEmpty())
        if (const TLasHeaderLine* strt = log.WellItem(QStringLiteral("STRT"))) {
            factor = LasDepthFactor(strt->Unit);
            unitLine = strt->Line;
        }
    if (factor == 0)
        throw ELasError(unitLine, QStringLiteral("the depth unit '%1' is neither metres nor feet")
                                      .arg(EscapeControlCharacters(index.Unit)));
    // The bound of the lithology's depths: a log deeper than any bore is a damaged one.
    for (std::size_t i = 0; i < log.Values.size(); ++i) {
        const double depth = log.Values[i].front();
        if (log.IsNull(depth) || std::fabs(depth * factor) <= modelinput::kMaxDepth) continue;
        const QString feet = factor == 1 ? QString() : QStringLiteral(" (%1 ft)").arg(depth, 0, 'g', 10);
        throw ELasError(log.ValueLines[i],
                        QStringLiteral("the depth %1 m%2 lies beyond %3 m, the deepest the program takes")
                            .arg(depth * factor, 0, 'g', 10)
                            .arg(feet)
                            .arg(modelinput::kMaxDepth));
    }
    for (const std::vector<double>& step : log.Values) {
        const double depth = step.front();
        const double value = step[static_cast<std::size_t>(curve.Curve)];
        if (log.IsNull(depth) || log.IsNull(value)) continue;
        const double velocity = LasVelocity(value, curve.Kind);
        // LasVelocity gives 0 for a value that is zero or negative, so such steps are dropped. A
        // slowness of 100 us/ft gives 304800 / 100 = 3048 m/s.
        if (velocity <= 0) continue;
        curve.Samples.push_back({depth * factor, velocity});
    }
    // A log may be recorded upwards, while LasIntervals needs increasing depths. The stable sort
    // keeps steps of equal depth in file order.
    std::stable_sort(curve.Samples.begin(), curve.Samples.end(),
                     [](const TLasSample& a, const TLasSample& b) { return a.Depth < b.Depth; });
    if (curve.Samples.empty())
        throw ELasError(c.Line, QStringLiteral("curve %1 has no value other than the null value").arg(name));
    return curve;
}

std::vector<TLasInterval> LasIntervals(const std::vector<TLasSample>& samples,
                                       const TLasIntervalSettings& s) {
    // Each sample stands for the log halfway to its neighbours; the first and the last for the log
    // from and to their own depth.
    const double roof = s.SeamDepth;
    // The sum is held to float precision before it widens to double, so the floor is the value a
    // float field would hold.
    const double floor = static_cast<float>(s.SeamDepth + s.SeamThickness);
    const double lowest = s.From.value_or(-std::numeric_limits<double>::infinity());
    const double highest = s.To.value_or(std::numeric_limits<double>::infinity());
    std::vector<TLasPiece> zones[3];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Samples at 10, 11 and 13 m stand for 10 to 10.5, 10.5 to 12 and 12 to 13. A single
        // sample has no extent and yields no interval.
        double from = i == 0 ? samples[i].Depth : (samples[i - 1].Depth + samples[i].Depth) / 2;
        double to =
            i + 1 == samples.size() ? samples[i].Depth : (samples[i].Depth + samples[i + 1].Depth) / 2;
        from = std::max(from, lowest);
        to = std::min(to, highest);
        // Split at the seam's roof and floor, so that no piece crosses them.
        const double cuts[] = {from, std::clamp(roof, from, to), std::clamp(floor, from, to), to};
        for (int z = 0; z < 3; ++z) {
            const double a = cuts[z], b = cuts[z + 1];
            // Parts without extent are dropped: a cell from 99.5 to 101 with the seam from 100 to
            // 102 gives 99.5 to 100 above, 100 to 101 in the seam and nothing below.
            if (b <= a) continue;
            const double v = samples[i].Velocity;
            zones[z].push_back({a, b, v * (b - a), v, v});
        }
    }
    std::vector<TLasInterval> result;
    for (int z = 0; z < 3; ++z)
        for (const TLasPiece& p : MergeZone(zones[z], s, z == 1)) {
            TLasInterval interval;
            // The exact comparison works because the cuts put these same doubles into the pieces
            // and joining only picks among them.
            interval.DepthFrom = p.From == roof || p.From == floor ? p.From : Centimetres(p.From);
            interval.DepthTo = p.To == roof || p.To == floor ? p.To : Centimetres(p.To);
            interval.SonicVelocity = StoredVelocity(p.Velocity());
            // Starting at the previous end keeps the intervals contiguous after rounding, and lets
            // this one cover a piece that was dropped in between.
            if (!result.empty()) interval.DepthFrom = result.back().DepthTo;
            // Depths are positive (the lithology rule refuses 0).
            interval.DepthFrom = std::max(interval.DepthFrom, 0.01);
            // A piece from 50.001 to 50.004 has both ends rounded to 50.00 and disappears here.
            if (interval.DepthTo <= interval.DepthFrom) continue;
            result.push_back(interval);
        }
    return result;
}

double LasThinnestInterval(const std::vector<TLasInterval>& intervals) {
    double thinnest = 0;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const double t = intervals[i].DepthTo - intervals[i].DepthFrom;
        // The first interval sets the starting value, as no thickness could fall below the initial
        // 0.
        if (i == 0 || t < thinnest) thinnest = t;
    }
    return thinnest;
}

} // namespace ostrel
