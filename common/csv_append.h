#pragma once

// Numbers appended to a CSV buffer in place: a file of a million cells is written without a string per
// field. Each form gives the bytes of its string-returning counterpart (FloatToCsv, CsvNumber).
// std::to_chars ignores the C locale, which Qt sets from the environment, so the separator is a dot.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel {

inline void AppendCsvInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

// The longest number WriteCsvFloat writes: "-1.17549435e-38".
constexpr int kCsvFloatChars = 15;

// Writes value at p in 9 significant digits, as FloatToCsv, and returns the end; p must have room for
// kCsvFloatChars. Rows are assembled in a small array and appended once, so that a field costs no
// check of the buffer's capacity.
inline char* WriteCsvFloat(char* p, float value) {
    // A whole number below 10^9 has at most 9 digits, so the 9-digit form writes it as an integer: the
    // integer conversion gives those bytes at a fraction of the cost (cell positions are whole metres).
    // Negative zero keeps its sign through the general form.
    if (value > -1e9f && value < 1e9f) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<float>(whole) == value && (whole != 0 || !std::signbit(value)))
            return std::to_chars(p, p + kCsvFloatChars, whole).ptr;
    }
    return std::to_chars(p, p + kCsvFloatChars, value, std::chars_format::general, 9).ptr;
}

inline void AppendCsvFloat(std::string& out, float value) {
    char buffer[kCsvFloatChars];
    out.append(buffer, static_cast<std::size_t>(WriteCsvFloat(buffer, value) - buffer));
}

// The shortest text that reads back as the same value, as CsvNumber.
inline void AppendCsvShortest(std::string& out, double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

inline void AppendCsvShortest(std::string& out, float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

inline void AppendCsvFlag(std::string& out, bool value) {
    out += value ? '1' : '0';
}

} // namespace ostrel
