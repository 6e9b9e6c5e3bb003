// libFuzzer target for reading and writing numbers. Typed text under one of several locales must give
// a finite number or EConvertError (ReadTypedNumber: the same number, or EWideException with a
// message); a number read is never one written with a group separator; the text the program writes
// for a number it stores (the locale without group separators, 17 digits) reads back as that number.
// FloatToCsv and the decimal a float column stores read back as the same float, and FloatToCsv is what
// a CSV row appends in place; FormatFloat with a picture is within half a unit of the picture's last
// digit; FormatMessage takes any format and arguments.

#include "common/csv_append.h"
#include "common/number_format.h"
#include "data/field_rules.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/fuzz/fuzz_input.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace ostrel {

using namespace ostrel::fuzz;

namespace {

const QLocale kLocales[] = {
    QLocale::c(),
    QLocale(QLocale::English, QLocale::UnitedStates),
    QLocale(QLocale::German, QLocale::Germany),
    QLocale(QLocale::French, QLocale::France),
    QLocale(QLocale::German, QLocale::Switzerland),
    QLocale(QLocale::Russian, QLocale::Russia),
    QLocale(QLocale::Arabic, QLocale::Egypt),
    QLocale(QLocale::Hindi, QLocale::India),
    QLocale(QLocale::Hebrew, QLocale::Israel),
    QLocale(QLocale::Persian, QLocale::Iran),
};

// Pictures the program formats with.
const char* const kPatterns[] = {
    "0",     "0.##", "0.00", "0.##e+",   "#.##", "0.00#", "0.##########", "0.#######", "0e+0",
    "00000", "0.0",  "0.#",  "0.00E+00", "#",    "0.###", "#0.0##",       "00.##e-00"};

struct TPicture {
    int IntZeros = 0, FracZeros = 0, FracTotal = 0;
    bool Scientific = false;
};

TPicture Describe(const std::string& pattern) {
    TPicture p;
    bool afterPoint = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == 'e' || c == 'E') && i + 1 < pattern.size() &&
            (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
            p.Scientific = true;
            break;
        }
        if (c == '.') afterPoint = true;
        if (c == '0' && !afterPoint) ++p.IntZeros;
        if (c == '0' && afterPoint && p.FracZeros == p.FracTotal) ++p.FracZeros;
        if ((c == '0' || c == '#') && afterPoint) ++p.FracTotal;
    }
    return p;
}

// A finite number must come out as [-]digits[sep digits][e[+-]digits], with the picture's digit
// counts, and read back within half a unit of its last place.
void CheckFormatted(const std::string& pattern, double value, char sep) {
    const std::string out = ostrel::FormatFloat(pattern, value, sep);
    const TPicture pic = Describe(pattern);
    std::size_t i = 0;
    if (i < out.size() && out[i] == '-') ++i;
    int intDigits = 0, fracDigits = 0;
    while (i < out.size() && std::isdigit(static_cast<unsigned char>(out[i])))
        ++i, ++intDigits;
    if (i < out.size() && out[i] == sep) {
        ++i;
        while (i < out.size() && std::isdigit(static_cast<unsigned char>(out[i])))
            ++i, ++fracDigits;
        Require(fracDigits > 0, "a decimal separator without digits");
    }
    long exponent = 0;
    if (pic.Scientific) {
        Require(i < out.size() && (out[i] == 'e' || out[i] == 'E'), "scientific picture without exponent");
        ++i;
        const bool negative = i < out.size() && out[i] == '-';
        if (i < out.size() && (out[i] == '-' || out[i] == '+')) ++i;
        Require(i < out.size(), "exponent without digits");
        exponent = std::strtol(out.c_str() + i, nullptr, 10);
        if (negative) exponent = -exponent;
        while (i < out.size() && std::isdigit(static_cast<unsigned char>(out[i])))
            ++i;
    }
    Require(i == out.size(), "unexpected characters in a formatted number");
    Require(intDigits >= pic.IntZeros || (pic.Scientific && intDigits >= 1), "too few integer digits");
    Require(fracDigits >= pic.FracZeros && fracDigits <= pic.FracTotal,
            "fraction digits outside the picture");
    if (out.empty() || out == "-") {
        Require(std::fabs(value) < 1, "a number of one or more formatted as nothing");
        return;
    }
    std::string plain = out;
    for (char& c : plain)
        if (c == sep) c = '.';
    const double back = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(back)) return; // rounded up beyond the largest double
    const double unit = std::pow(10.0, static_cast<double>(exponent - pic.FracTotal));
    const double slack = 0.5 * unit * (1 + 1e-12) + std::fabs(value) * 1e-15 + 1e-300;
    if (!(std::fabs(back - value) <= slack)) {
        std::fprintf(stderr, "%s of %.17g gives %s\n", pattern.c_str(), value, out.c_str());
        Fail("formatted number off by more than half its last digit");
    }
}

void CheckCsv(float f) {
    if (!std::isfinite(f)) return;
    const std::string s = ostrel::FloatToCsv(f);
    Require(s.find(',') == std::string::npos, "CSV number with a comma");
    float back = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), back);
    Require(r.ec == std::errc() && r.ptr == s.data() + s.size(), "CSV number that does not read back");
    Require(std::memcmp(&back, &f, sizeof f) == 0, "CSV number that reads back as another float");
    std::string appended;
    ostrel::AppendCsvFloat(appended, f);
    Require(appended == s, "CSV number written in place differs from its string form");
    // What a float column stores: read back as a float, the same bits.
    const float stored = static_cast<float>(ostrel::ShortestDecimal(f));
    Require(std::memcmp(&stored, &f, sizeof f) == 0, "stored decimal that reads back as another float");
}

// The text the program writes for a stored number reads back as that number. Stored numbers are 0 or
// lie between what the field limits let through (0.0005 rounds to 0.001) and the largest value they
// round; there 17 digits are never written in scientific notation, which not every locale reads back
// (Arabic writes an exponent it does not read).
void CheckWritten(const QLocale& locale, double v) {
    if (!(v == 0 || (std::fabs(v) >= 0.0005 && std::fabs(v) < 2.0e6))) return;
    QLocale writer = locale;
    writer.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    const QString text = writer.toString(v, 'g', 17);
    double back = 0;
    try {
        back = ParseUserNumber(text);
    } catch (const EConvertError&) {
        std::fprintf(stderr, "%s: '%s'\n", qPrintable(locale.name()), qPrintable(text));
        Fail("a number written by the program is refused when typed back");
    }
    Require(back == v, "a number written by the program reads back as another");
}

} // namespace

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static TSeedTextLookup texts; // the English texts of a new database
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const QLocale& locale = kLocales[in.Pick(std::size(kLocales))];
    QLocale::setDefault(locale);
    const std::string pattern = kPatterns[in.Pick(std::size(kPatterns))];
    const char sep = in.Bit() ? ',' : '.';
    const double raw = in.RawDouble();
    const auto integer = static_cast<std::int64_t>(static_cast<std::int32_t>(in.U32()));
    const int formatLength = in.Pick(24);
    std::string format;
    for (int i = 0; i < formatLength && !in.AtEnd(); ++i)
        format.push_back(static_cast<char>(in.Byte()));
    const QString text = in.RestAsText();

    bool parsed = false;
    double v = 0;
    try {
        v = ParseUserNumber(text);
        parsed = true;
    } catch (const EConvertError& e) {
        Require(!e.Message.isEmpty(), "EConvertError without a message");
    }
    if (parsed) {
        Require(std::isfinite(v), "a typed number that is not finite");
        const QString group = locale.groupSeparator();
        Require(group.isEmpty() || !text.trimmed().contains(group),
                "a number with a group separator was read");
    }
    try {
        const double typed = ReadTypedNumber(text);
        Require(parsed && (typed == v || (std::isnan(typed) && std::isnan(v))), "ReadTypedNumber differs");
    } catch (const EWideException& e) {
        Require(!parsed, "ReadTypedNumber refuses a number");
        Require(!e.Message.isEmpty(), "a refusal without a message");
    }

    for (const double value : {v, raw}) {
        CheckWritten(locale, value);
        CheckCsv(static_cast<float>(value));
        if (std::isfinite(value)) CheckFormatted(pattern, value, sep);
    }
    float f;
    std::memcpy(&f, &raw, sizeof f);
    CheckCsv(f);

    // Any format with any arguments: nothing to check but that it returns.
    (void)ostrel::FormatMessage(format, {raw, integer, text.toStdString()});
    (void)ostrel::FormatMessage(format, {std::string(format), raw});
    return 0;
}
