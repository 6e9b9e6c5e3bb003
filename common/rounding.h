#pragma once

// Rounding shared by the models, the conversion formula, the field rules and the drawing.
namespace ostrel {

// Halves round away from zero: 2.5 -> 3, -2.5 -> -3, 2.49 -> 2.
// A value that is not finite or lies outside the int range saturates (NaN gives 0) instead of
// producing an undefined integer conversion.
int RoundHalfAway(float x);

// x * 10^digits as float, rounded with RoundHalfAway, divided by 10^digits (double).
double RoundToDigits(float x, int digits);

// Truncation towards zero with the same saturation as RoundHalfAway.
int TruncToInt(double x);

} // namespace ostrel

using ostrel::RoundHalfAway;
using ostrel::RoundToDigits;
