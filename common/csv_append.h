#pragma once

// Numbers appended to a CSV buffer in place: a file of a million cells is written without a string per
// field. Each form gives the bytes of its string-returning counterpart (FloatToCsv, CsvNumber).
// std::to_chars ignores the C locale, which Qt sets from the environment, so the separator is a dot.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace ostrel {

inline void AppendCsvInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// 9 significant digits, as FloatToCsv.
inline void AppendCsvFloat(std::string& out, float value) {
    char buffer[32];
    // A whole number below 10^9 has at most 9 digits, so the 9-digit form writes it as an integer: the
    // integer conversion gives those bytes at a fraction of the cost (cell positions are whole metres).
    // Negative zero keeps its sign through the general form.
    if (value > -1e9f && value < 1e9f) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<float>(whole) == value && (whole != 0 || !std::signbit(value))) {
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, whole);
            out.append(buffer, r.ptr);
            return;
        }
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    out.append(buffer, r.ptr);
}

// The shortest text that reads back as the same value, as CsvNumber.
inline void AppendCsvShortest(std::string& out, double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

inline void AppendCsvShortest(std::string& out, float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

inline void AppendCsvFlag(std::string& out, bool value) {
    out += value ? '1' : '0';
}

} // namespace ostrel
