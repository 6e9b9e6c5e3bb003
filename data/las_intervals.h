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
    QString Unit;
    TLasSonicUnit Kind = TLasSonicUnit::None;
    std::vector<TLasSample> Samples; // by increasing depth, null values and zero slowness left out
};

// The curves of a log that hold slowness or velocity in a known unit.
std::vector<int> LasSonicCurves(const TLasLog& log);

// The samples of one curve (by mnemonic; empty: the first sonic curve). Throws ELasError naming the
// line for an unknown curve, a curve or depth in an unknown unit, or a curve without valid samples.
TLasSonicCurve LasSonicSamples(const TLasLog& log, const QString& mnemonic);

struct TLasIntervalSettings {
    double Tolerance = 150;         // m/s: the largest spread of velocities merged into one interval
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

// Contiguous intervals from the samples, from the first to the last sample within the range. Depths
// are rounded to centimetres, but the seam's roof and floor are taken exactly as stored.
std::vector<TLasInterval> LasIntervals(const std::vector<TLasSample>& samples, const TLasIntervalSettings& s);

} // namespace ostrel
