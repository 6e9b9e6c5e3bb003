#pragma once

// From a LAS log's sonic curve to lithology intervals: samples converted to metres and m/s, merged
// while their velocity stays within a tolerance, intervals thinner than a minimum joined to their
// closer neighbour, and boundaries always at the working seam's roof and floor (the seam one interval),
// so that the data check finds the log meeting the seam.

#include "data/las_reader.h"

#include <QString>

#include <optional>
#include <vector>

namespace ostrel {

struct TLasSample {
    double Depth = 0;    // metres
    double Velocity = 0; // m/s
};

struct TLasSonicCurve {
    int Curve = -1; // index in TLasLog::Curves
    QString Mnemonic;
    QString Unit; // as the file gives it, or the unit chosen for it
    TLasSonicUnit Kind = TLasSonicUnit::None;
    bool UnitChosen = false;         // Unit is the caller's, not the file's
    std::vector<TLasSample> Samples; // by increasing depth, null values and zero slowness left out
};

// Which wave a sonic curve measures, by its mnemonic (DT, DTC, DTCO, AC, DT4P, DTP, VP, ... against
// DTS, DTSM, DTSH, DT4S, DTSD, VS, ...) or a description naming the shear or Stoneley wave. Only the
// compressional wave gives the velocity the lithology takes; a shear slowness is nearly twice as long.
enum class TLasWave { Compressional, Shear, Unknown };
TLasWave LasCurveWave(const TLasCurve& curve);

// The curves of a log that hold slowness or velocity: those in a known unit, and those without a unit
// whose mnemonic names a sonic curve (their unit is the caller's to choose).
std::vector<int> LasSonicCurves(const TLasLog& log);

// The curve taken when none is named: the first compressional one, else the first sonic curve not
// known as a shear curve; -1 when there is none.
int LasDefaultSonicCurve(const TLasLog& log);

// The units a caller may give a curve, as the command line spells them: us/ft, us/m, m/s, ft/s.
QString LasSonicUnitName(TLasSonicUnit unit);

// The samples of one curve (by mnemonic; empty: LasDefaultSonicCurve), its values in the given unit
// (None: the file's). Throws ELasError naming the line for an unknown curve, a log whose only sonic
// curves are shear curves (naming them), a curve without a unit or in an unknown unit, a depth in an
// unknown unit, or a curve without valid samples.
TLasSonicCurve LasSonicSamples(const TLasLog& log, const QString& mnemonic,
                               TLasSonicUnit unit = TLasSonicUnit::None);

// The default tolerance, a percentage of the velocity: a log of distinct strata, each logged with a
// few per cent of noise, gives one interval a stratum.
inline constexpr double kLasDefaultTolerancePercent = 8;
// The tolerance that meant m/s before it could be relative, and still does when given in m/s.
inline constexpr double kLasDefaultToleranceSpeed = 150;

struct TLasIntervalSettings {
    // The largest spread of velocities merged into one interval: a percentage of its lowest velocity,
    // or m/s when not Relative.
    double Tolerance = kLasDefaultTolerancePercent;
    bool Relative = true;
    double MinThickness = 1.0;      // m
    std::optional<double> From, To; // depth range, metres
    float SeamDepth = 0;            // the working seam's roof
    float SeamThickness = 0;        // its floor lies this far below
};

struct TLasInterval {
    double DepthFrom = 0;
    double DepthTo = 0;
    int SonicVelocity = 0;
    int UCS = 0;
};

// A stretch of the log with one velocity, or a group of them: what the merging joins.
struct TLasPiece {
    double From, To;
    double VelocityTimesThickness;
    double MinVelocity, MaxVelocity;
    double Thickness() const { return To - From; }
    double Velocity() const {
        return Thickness() > 0 ? VelocityTimesThickness / Thickness() : (MinVelocity + MaxVelocity) / 2;
    }
};

// The thinnest piece below the minimum thickness joins its neighbour whose velocity is closer (the one
// above on a tie), again and again until none is left or one piece remains; of equally thin pieces the
// first goes first.
std::vector<TLasPiece> LasJoinThinPieces(std::vector<TLasPiece> pieces, double minThickness);

// Contiguous intervals from the samples, from the first to the last sample within the range. Depths
// are rounded to centimetres, but the seam's roof and floor are taken exactly as stored.
std::vector<TLasInterval> LasIntervals(const std::vector<TLasSample>& samples, const TLasIntervalSettings& s);

// The thickness of the thinnest interval, metres (0 for none).
double LasThinnestInterval(const std::vector<TLasInterval>& intervals);

} // namespace ostrel
