/*
 * Turns numbers into text by picture patterns, printf-style messages and CSV forms. FormatFloat
 * parses the pattern into a Picture, breaks the value into a string of decimal digits, rounds that
 * string and lays it out with FixedBody, so that carries run through decimal digits and not binary
 * arithmetic. FormatMessage walks its format once, takes the arguments in order and hands each
 * conversion to snprintf; a real number under %s goes through FormatFloat first. The two float
 * functions rely on to_chars instead. No state is kept between calls.
 */
#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ostrel {

namespace {

// Decimal digits of |value|: digits "d0d1d2..." with value = 0.d0d1d2... * 10^exp10.
struct Decimal {
    std::string digits; // no leading zeros unless zero
    int exp10 = 0;      // position of the decimal point relative to the first digit
    bool negative = false;
    // While this is set, DigitAt reads every place as 0 and FormatFloat writes no minus sign.
    bool zero = true;
};

Decimal ToDecimal(double value) {
    Decimal d;
    // Negative zero counts as unsigned here.
    d.negative = std::signbit(value) && value != 0.0;
    const double a = std::fabs(value);
    if (a == 0.0 || !std::isfinite(a)) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16e", a); // 17 significant digits
    // buf: D.DDDDDDDDDDDDDDDDe[+-]XX
    std::string digits;
    const char* p = buf;
    // Only digits are kept, so it does not matter which decimal point the C locale makes snprintf
    // write.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int e = std::atoi(p + 1);
    d.digits = digits;
    // The printed exponent counts from behind the first digit, exp10 from before it. 1234.5 prints
    // as 1.2345...e+03 and gets exp10 = 4, that is 0.12345 * 10^4.
    d.exp10 = e + 1;
    d.zero = false;
    return d;
}

// Rounds so that 'keep' digits remain (half away from zero on the digit string).
void RoundDigits(Decimal& d, int keep) {
    if (d.zero) return;
    // The first digit lies more than one place beyond the last one kept, so the value cannot round
    // up: 0.004 to one decimal has keep = -2 + 1 = -1 and becomes zero.
    if (keep < 0) {
        d = Decimal{"", 0, d.negative, true};
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    // keep may be 0 here: 0.6 to no decimals looks at the 6 and rounds up, the carry loop does not
    // run, and the 1 inserted below makes the result 1.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0) {
            if (d.digits[static_cast<size_t>(i)] == '9') {
                d.digits[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++d.digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran out of the front: 9.996 to two decimals turns 999 into 000, then 1000 with
        // exp10 raised from 1 to 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp10;
        }
    }
    // Digits dropped here are read back as 0 by DigitAt. An empty string means that the value
    // rounded to zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.zero = true;
}

int DigitAt(const Decimal& d, int pos) { // pos: power of ten (0 = units, -1 = tenths)
    if (d.zero) return 0;
    // For 1234.5 (exp10 = 4) the units are at index 3 and the tenths at index 4. Places outside
    // the stored digits give 0, which supplies all the padding.
    const int idx = d.exp10 - 1 - pos;
    if (idx < 0 || idx >= static_cast<int>(d.digits.size())) return 0;
    return d.digits[static_cast<size_t>(idx)] - '0';
}

struct Picture {
    int intZeros = 0;  // '0' before the point
    int intHashes = 0; // '#' before the point
    int fracZeros = 0; // '0' after the point (leading ones)
    int fracTotal = 0; // '0' and '#' after the point
    bool hasPoint = false;
    bool scientific = false;
    bool expPlus = false;
    char expChar = 'e';
    int expDigits = 0;
};

Picture ParsePicture(const std::string& pattern) {
    Picture pic;
    bool afterPoint = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // An 'e' without a sign after it is skipped like any other unknown character. After an
        // exponent the rest of the pattern is ignored.
        if ((c == 'e' || c == 'E') && i + 1 < pattern.size() &&
            (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
            pic.scientific = true;
            pic.expChar = c;
            pic.expPlus = pattern[i + 1] == '+';
            i += 2;
            while (i < pattern.size() && pattern[i] == '0' && pic.expDigits < 4) {
                ++pic.expDigits;
                ++i;
            }
            break;
        }
        if (c == '.') {
            pic.hasPoint = true;
            afterPoint = true;
        } else if (c == '0') {
            if (afterPoint) {
                // A '0' counts as compulsory only while no '#' has come before it behind the
                // point: "0.0#" gives fracZeros 1 and fracTotal 2.
                if (pic.fracZeros == pic.fracTotal) ++pic.fracZeros;
                ++pic.fracTotal;
            } else {
                ++pic.intZeros;
            }
        } else if (c == '#') {
            if (afterPoint)
                ++pic.fracTotal;
            else
                ++pic.intHashes;
        }
    }
    return pic;
}

std::string FixedBody(const Decimal& d, const Picture& pic, char sep) {
    std::string out;
    const int top = d.zero ? 0 : std::max(d.exp10 - 1, 0);
    const int intDigits = std::max(top + 1, pic.intZeros);
    for (int pos = intDigits - 1; pos >= 0; --pos) {
        const int digit = DigitAt(d, pos);
        const bool significant = !d.zero && pos <= d.exp10 - 1;
        // Without a '0' before the point, a value below one has no integer digit: 0.5 in "#.##"
        // gives ".5".
        if (significant || pos < pic.intZeros) out.push_back(static_cast<char>('0' + digit));
    }
    std::string frac;
    for (int k = 1; k <= pic.fracTotal; ++k)
        frac.push_back(static_cast<char>('0' + DigitAt(d, -k)));
    // Optional zeros go, compulsory ones stay: in "0.0##" 2.5 gives "2.5" and 2 gives "2.0". If
    // nothing remains, the separator is left out too, so 3 in "0.##" gives "3".
    while (static_cast<int>(frac.size()) > pic.fracZeros && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (!frac.empty()) {
        out.push_back(sep);
        out += frac;
    }
    return out;
}

// An integer conversion of a real argument (a translated text may ask for one): values beyond the
// range saturate instead of converting undefinedly; NaN and infinities give 0.
long long SaturatedInteger(double v) {
    if (!std::isfinite(v)) return 0;
    // As a double this constant is 2^63, the first value out of range, hence >= and not >.
    if (v >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

} // namespace

std::string FormatFloat(const std::string& pattern, double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    const Picture pic = ParsePicture(pattern);
    Decimal d = ToDecimal(value);
    std::string body;
    if (pic.scientific) {
        const int intPlaces = std::max(pic.intZeros + pic.intHashes, 1);
        int exponent = 0;
        if (!d.zero) {
            // Rounding must come before the exponent is taken, since a carry can raise it: 9.996
            // in "0.00e+00" becomes 1.00e+01.
            RoundDigits(d, intPlaces + pic.fracTotal);
            if (!d.zero) {
                // Moves the point behind intPlaces digits: 12345 in "0.00e+00" has exp10 = 5, so
                // the exponent is 4 and the body 1.23.
                exponent = d.exp10 - intPlaces;
                d.exp10 = intPlaces;
            }
        }
        Picture fixed = pic;
        fixed.intZeros = std::max(pic.intZeros, 1);
        body = FixedBody(d, fixed, decimalSeparator);
        body.push_back(pic.expChar);
        if (exponent < 0)
            body.push_back('-');
        else if (pic.expPlus)
            body.push_back('+');
        std::string e = std::to_string(std::abs(exponent));
        while (static_cast<int>(e.size()) < pic.expDigits)
            e.insert(e.begin(), '0');
        body += e;
    } else {
        // exp10 digits stand before the point, so this keeps fracTotal decimals; for small values
        // the sum may be zero or negative.
        RoundDigits(d, d.exp10 + pic.fracTotal);
        body = FixedBody(d, pic, decimalSeparator);
    }
    // The sign is decided after rounding, so -0.004 in "0.00" gives "0.00" without a minus.
    if (d.negative && !d.zero) body.insert(body.begin(), '-');
    return body;
}

std::string FormatMessage(const std::string& format, const std::vector<FormatArg>& args) {
    constexpr long long kLongestField = 500; // the buffer of one conversion holds 511 characters
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // strchr finds the terminator too: a NUL in the text is no flag, modifier or conversion.
        const auto oneOf = [&](size_t k, const char* set) {
            return format[k] != 0 && std::strchr(set, format[k]);
        };
        // A width or precision over kLongestField is refused: snprintf would pad for seconds what the
        // buffer cuts off.
        bool fits = true;
        const auto number = [&](size_t& k) {
            long long n = 0;
            // Capping at one over the limit keeps a long run of digits from overflowing and still
            // marks it as too large.
            for (; k < format.size() && format[k] >= '0' && format[k] <= '9'; ++k)
                n = std::min(n * 10 + (format[k] - '0'), kLongestField + 1);
            if (n > kLongestField) fits = false;
        };
        size_t j = i + 1;
        while (j < format.size() && oneOf(j, "-+ 0#"))
            ++j;
        number(j);
        if (j < format.size() && format[j] == '.') {
            ++j;
            number(j);
        }
        // length modifiers are accepted and ignored
        while (j < format.size() && oneOf(j, "hlLqjzt"))
            ++j;
        // A refused conversion is copied up to and including the character that stopped the scan,
        // and consumes no argument, so the next valid conversion gets it.
        if (j >= format.size() || !oneOf(j, "diuxXfFeEgGs") || next >= args.size() || !fits) {
            const size_t end = j < format.size() ? j + 1 : j;
            out.append(format, i, end - i);
            i = end - 1;
            continue;
        }
        std::string spec;
        // The modifiers are dropped because v below is always a long long: "%5hd" becomes "%5lld".
        // A modifier that did not match the type passed would be undefined behaviour.
        for (size_t k = i; k < j; ++k)
            if (!std::strchr("hlLqjzt", format[k])) spec.push_back(format[k]);
        const char conv = format[j];
        const FormatArg& arg = args[next++];
        char buf[512];
        if (std::strchr("diuxX", conv)) {
            long long v = 0;
            if (auto p = std::get_if<std::int64_t>(&arg))
                v = *p;
            else if (auto q = std::get_if<double>(&arg))
                v = SaturatedInteger(*q);
            else
                v = std::strtoll(std::get<std::string>(arg).c_str(), nullptr, 10); // saturates
            const std::string f = spec + "ll" + conv;
            std::snprintf(buf, sizeof buf, f.c_str(), v);
            out += buf;
        } else if (conv == 's') {
            std::string s;
            if (auto p = std::get_if<std::string>(&arg))
                s = *p;
            else if (auto q = std::get_if<std::int64_t>(&arg))
                s = std::to_string(*q);
            else
                s = FormatFloat("0.##########", std::get<double>(arg));
            const std::string f = spec + 's';
            std::snprintf(buf, sizeof buf, f.c_str(), s.c_str());
            out += buf;
        } else {
            double v = 0;
            if (auto p = std::get_if<double>(&arg))
                v = *p;
            else if (auto q = std::get_if<std::int64_t>(&arg))
                v = static_cast<double>(*q);
            else
                v = std::atof(std::get<std::string>(arg).c_str());
            const std::string f = spec + conv;
            std::snprintf(buf, sizeof buf, f.c_str(), v);
            out += buf;
        }
        i = j;
    }
    return out;
}

std::string FloatToCsv(float value) {
    // to_chars ignores the C locale, which Qt sets from the environment.
    char buf[48];
    // Nine significant digits are enough to tell any two floats apart: 0.8f gives "0.800000012".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
    return std::string(buf, r.ptr);
}

double ShortestDecimal(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Both directions ignore the C locale; a decimal point of the user's locale would break strtod.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double d = static_cast<double>(value);
    // The float overload of to_chars above wrote "0.8" for 0.8f; reading that text as a double
    // gives 0.8, where a plain cast would keep the float's binary error.
    std::from_chars(buf, written.ptr, d);
    return d;
}

} // namespace ostrel
