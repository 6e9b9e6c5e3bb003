#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {

// Display patterns of the schema and printf-style message formatting. Plain C++, UTF-8 strings.

// Formats value with a picture pattern: '0' a digit that is always shown, '#' a digit shown only
// when significant, '.' the decimal point, 'e+' / 'e-' / 'E+' / 'E-' scientific notation (followed by
// up to four '0' for the minimum exponent digits). Halves round away from zero on the decimal digits.
// decimalSeparator replaces '.' in the output.
std::string FormatFloat(const std::string& pattern, double value, char decimalSeparator = '.');

using FormatArg = std::variant<std::int64_t, double, std::string>;

// printf-style conversions %d %i %u %x %X %f %F %e %E %g %G %s %% with flags, width and precision
// (a '*' width or precision is not supported). An argument of the wrong kind is converted (an integer
// for %f, a number for %s); a conversion without an argument, or with a width or precision over 500,
// is copied unchanged.
std::string FormatMessage(const std::string& format, const std::vector<FormatArg>& args);

// Shortest decimal text that reads back as the same float: 9 significant digits, '.' as separator.
std::string FloatToCsv(float value);

// The double nearest to the shortest decimal that reads back as value (0.8f gives 0.8, not
// 0.800000011920929): what a float column stores, so that other tools read the decimal the user
// entered, while the program reads back exactly the same float.
double ShortestDecimal(float value);

} // namespace ostrel
