#include "common/number_format.h"

#include "common/csv_append.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace ostrel {

TEST(FormatFloat, SchemaPatterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"0.##", 984.24, "984.24"},
        {"0.##", 300.0, "300"},
        {"0.##", 0.5, "0.5"},
        {"0.##", 0.125, "0.13"},
        {"0.##", -0.125, "-0.13"},
        {"0.##", 0.0, "0"},
        {"0.##", 0.004, "0"},
        {"0.00", 3.0, "3.00"},
        {"0.00", 2.345, "2.35"},
        {"0", 7251.9, "7252"},
        {"0", 0.49, "0"},
        {"0", 99.5, "100"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0.0, ""},
        {"#.##", 12.0, "12"},
        {"0.##e+", 0.03, "3e-2"},
        {"0.##e+", 1234.5, "1.23e+3"},
        {"0.##e+", 1.0, "1e+0"},
        {"0.##e+", 0.0, "0e+0"},
        {"0.00E+00", 12345.0, "1.23E+04"},
        {"0.##", 999.999, "1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(FormatFloat, DecimalSeparatorIsReplaced) {
    EXPECT_EQ(FormatFloat("0.00", 1.5, ','), "1,50");
}

TEST(FormatMessage, PrintfConversions) {
    EXPECT_EQ(FormatMessage("Value must be greater than %g.", {100.0}), "Value must be greater than 100.");
    EXPECT_EQ(FormatMessage("between %.2f and %.2f", {1.0, 10.0}), "between 1.00 and 10.00");
    EXPECT_EQ(FormatMessage("%d%% of %s", {std::int64_t{5}, std::string("x")}), "5% of x");
    EXPECT_EQ(FormatMessage("%f", {std::int64_t{2}}), "2.000000"); // integer given for a float conversion
    EXPECT_EQ(FormatMessage("missing %g and %g", {1.5}), "missing 1.5 and %g");
    EXPECT_EQ(FormatMessage("%5.1f|%-4d|", {3.14159, std::int64_t{7}}), "  3.1|7   |");
    // An integer conversion of a number beyond the range saturates (a translation may use %d for a depth).
    EXPECT_EQ(FormatMessage("%d|%d|%d", {1e300, -1e300, std::string("99999999999999999999")}),
              "9223372036854775807|-9223372036854775808|9223372036854775807");
    // A width or precision longer than a conversion can show is no conversion (snprintf would pad for
    // seconds); a NUL in the text is no conversion character either.
    EXPECT_EQ(FormatMessage("%999999999d and %.999999999f, %d", {std::int64_t{7}}),
              "%999999999d and %.999999999f, 7");
    EXPECT_EQ(FormatMessage(std::string("%\0d%d", 5), {std::int64_t{7}}), std::string("%\0d7", 4));
}

TEST(FloatToCsv, RoundTripsFloats) {
    const float values[] = {0.1f, 1.0f / 3.0f, 123456.789f, -0.000123f, 0.0f, 3e-38f};
    for (float v : values) {
        const std::string s = ostrel::FloatToCsv(v);
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
        EXPECT_EQ(s.find(','), std::string::npos);
    }
}

// The fields written in place must be the bytes of the string form, whatever the value: whole numbers
// take a shortcut, so the edges of that shortcut (signed zero, 10^9, the limits of 32-bit integers) are
// where it could go wrong, and the longest forms must fit the room a row gives a field.
TEST(CsvAppend, WritesTheBytesOfTheStringForm) {
    const float awkward[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             -50.0f,
                             349.0f,
                             0.5f,
                             -0.5f,
                             1e-5f,
                             0.1f,
                             1.0f / 3.0f,
                             123456789.0f,
                             16777217.0f,
                             999999936.0f,
                             -999999936.0f,
                             1e9f,
                             -1e9f,
                             2147483648.0f,
                             -2147483648.0f,
                             4294967296.0f,
                             1e10f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(),
                             std::numeric_limits<float>::min(),
                             -std::numeric_limits<float>::min(),
                             -0.000123456789f,
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> values(std::begin(awkward), std::end(awkward));
    // And a spread over every sign, exponent and mantissa.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 65521) {
        float v;
        const auto word = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &word, sizeof v);
        values.push_back(v);
    }
    for (int whole = -1000; whole <= 1000; ++whole)
        values.push_back(static_cast<float>(whole));
    for (const float v : values) {
        std::string out = "x,";
        AppendCsvFloat(out, v);
        ASSERT_EQ(out, "x," + FloatToCsv(v)) << std::hexfloat << v;
    }
}

// What a float column stores: the shortest decimal, read back as exactly the same float (bits, so that
// -0 and the smallest subnormal count too).
TEST(ShortestDecimal, IsTheDecimalThatReadsBackAsTheSameFloat) {
    const struct {
        float Value;
        double Stored;
    } cases[] = {
        {0.8f, 0.8},
        {0.1f, 0.1},
        {1.0f / 3.0f, 0.33333334},
        {350.25f, 350.25},
        {123456.789f, 123456.79},
        {16777217.0f, 16777216.0}, // not a float: the float it became
        {-2.5e-7f, -2.5e-7},
        {0.0f, 0.0},
        {-0.0f, -0.0},
        {std::numeric_limits<float>::denorm_min(), 1e-45},
        {std::numeric_limits<float>::min(), 1.1754944e-38},
        {std::numeric_limits<float>::max(), 3.4028235e38},
        {std::numeric_limits<float>::lowest(), -3.4028235e38},
    };
    for (const auto& c : cases) {
        const double stored = ostrel::ShortestDecimal(c.Value);
        EXPECT_EQ(stored, c.Stored) << c.Value;
        EXPECT_EQ(std::signbit(stored), std::signbit(c.Stored)) << c.Value;
        const float back = static_cast<float>(stored);
        EXPECT_EQ(std::memcmp(&back, &c.Value, sizeof back), 0) << c.Value;
    }
}

} // namespace ostrel
