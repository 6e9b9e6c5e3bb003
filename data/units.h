#pragma once

// Display and entry of stored metric values in the project's unit system. Values are always stored
// metric (m, m/s, MPa); OPTIONS "Units" 2 shows and takes them in imperial units.

#include <QString>

namespace ostrel {

enum class TQuantityKind {
    Length,        // depths, thicknesses, widths, lengths, the retreat rate (per day)
    SonicVelocity, // imperial: transit time in µs/ft, 304800 / v (1 ft = 0.3048 m exactly)
    Strength,      // UCS and pressures: imperial psi
    Unconverted,
};

constexpr double kFeetPerMetre = 3.2808;
constexpr double kMetresPerFoot = 0.30480370641307;
constexpr double kPsiPerMPa = 145.038;
constexpr double kMPaPerPsi = 0.006894744825494008;
// v m/s takes 1e6 / v µs per metre, that is 1e6 × 0.3048 / v µs per foot.
constexpr double kSonicReciprocal = 304800.0;

inline bool IsImperial(int units) {
    return units == 2;
}

// The value shown for stored value v.
double ToDisplayValue(TQuantityKind kind, double v, bool imperial);
// The value stored for a typed number t.
double FromEntryValue(TQuantityKind kind, double t, bool imperial);
// The factor that turns a metric limit into the shown one (1 for the unconverted kinds).
double LimitFactor(TQuantityKind kind, bool imperial);
// v shown with a display format ("0.##" etc.) and the user's decimal separator.
QString FormatDisplay(TQuantityKind kind, double v, const QString& displayFormat, bool imperial);

} // namespace ostrel
