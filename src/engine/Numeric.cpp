/*
 * Rounds and saturates numbers and converts them to and from text. The float and double formatters
 * let to_chars choose the digits in scientific form and share one helper that lays them out
 * without an exponent. The readers trim, drop a plus sign and insist that from_chars consumes the
 * whole text. Lists are cut by splitEntries and then read entry by entry through parseInt64, so
 * one bad entry fails the whole list. No function here keeps state between calls.
 */
#include "engine/Numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace eng::num {

double roundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double low = std::floor(x);
    const double diff = x - low;  // exact: x and low share the exponent range
    double r = low;
    // On a tie the remainder of low tells odd from even: 2.5 has low 2 and stays 2, 3.5 has low 3
    // and goes to 4. For -2.5, low is -3, whose remainder is -1, so it goes up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(low, 2.0) != 0.0)) r = low + 1.0;
    // Restores the sign lost when a negative rounds to zero: -0.3 gives -0.0.
    return std::copysign(r, x);
}

float roundToOneDecimalHalfEven(float x) {
    // A float has 24 significant bits, so x * 10 needs at most 28: exact in a double.
    // The rounding therefore sees the float's true value, ties included.
    const double scaled = static_cast<double>(x) * 10.0;
    return static_cast<float>(roundHalfEven(scaled) / 10.0);
}

std::int32_t truncToInt32Sat(float x) {
    if (std::isnan(x)) return 0;
    // The bounds must be tested before the cast, which is undefined for values out of range. The
    // limit is 2^31 because a float cannot hold 2147483647; the largest float below it is
    // 2147483520.
    if (x >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::int64_t truncToInt64Sat(float x) {
    if (std::isnan(x)) return 0;
    // 2^63 is exact in a float; every float below it fits in an int64.
    if (x >= 9.2233720368547758e18f) return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself fits in an int64, so returning the minimum at equality is exact.
    if (x <= -9.2233720368547758e18f) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

std::int32_t floorToInt32Sat(float x) {
    if (std::isnan(x)) return 0;
    // Flooring comes before the cast because the cast cuts towards zero: -0.5 must give -1, not 0.
    const float f = std::floor(x);
    // 2^31 is exact in a float; every float below it fits in an int32.
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

std::int32_t mulFloorSat(float a, float b) {
    // The rounding can change the result: 0.7f * 10.0f is 7 in single precision, while the exact
    // product lies just below 7 and would floor to 6.
    const float product = a * b;  // rounded to single precision before the floor
    return floorToInt32Sat(product);
}

std::string formatInt(long long v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    // to_chars writes no terminator, hence the length taken from res.ptr.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

namespace {

// Expects NaN or an infinity; a finite value would be reported as infinite.
std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// "d.ddde+XX" (from to_chars scientific) as plain decimal without trailing zeros.
std::string plainFromScientific(std::string_view sci) {
    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so "+10" would otherwise leave the exponent
    // at 0.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // digits[0] is worth 10^exponent.
    std::string out;
    if (exponent >= 0) {
        // For "1.5e+00" intLen is 1 and the digits "15" split into "1.5"; for "1e+10" intLen is 11
        // and ten zeros are appended.
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    } else {
        // For "1.5e-03" the exponent -3 puts two zeros after the point: "0.0015".
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // Zeros are dropped only behind a point; without this test "100" would shrink to "1".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out == "0") return out;  // no "-0"
    return negative ? "-" + out : out;
}

}  // namespace

std::string formatFloat(float v) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (v == 0.0f) return "0";
    // Scientific without a precision gives the fewest digits that read back exactly;
    // they are then laid out plainly (fixed format would print every digit of 1e20f).
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return plainFromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

std::string formatDouble(double v, int significantDigits) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (v == 0.0) return "0";
    // At least one digit is needed, since digits - 1 becomes the precision below; the upper limit
    // keeps the text within buf.
    const int digits = std::clamp(significantDigits, 1, 40);
    char buf[96];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    return plainFromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

std::string formatOneDecimal(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    // The 15-significant-digit decimal form, then one decimal half away from zero on it.
    char buf[64];
    // The sign is left out here and put back at the end, once it is known whether any text
    // remains.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string digits;
    const char* p = buf;
    // Keeping just the digits skips the decimal point, whatever character the locale uses for it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // Value = 0.d1d2...d15 x 10^(exp10 + 1); intDigits = digits before the point.
    const int intDigits = exp10 + 1;
    std::string intPart, frac;
    if (intDigits <= 0) {
        // 0.04 prints as 4.00000000000000e-02, so intDigits is -1 and frac becomes "04" followed
        // by zeros.
        frac = std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
    } else if (intDigits >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<std::size_t>(intDigits) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(intDigits));
        frac = digits.substr(static_cast<std::size_t>(intDigits));
    }
    // Keep intPart + first decimal as one digit string and round on the second decimal.
    std::string kept = intPart + (frac.empty() ? '0' : frac[0]);
    // Only the second decimal decides. 1.25 keeps "12", sees '5' and becomes "13", that is 1.3.
    // 9.96 keeps "99", the carry runs off the front and gives "100", that is 10.
    if (frac.size() > 1 && frac[1] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<std::size_t>(i)];
    }
    std::string whole = kept.substr(0, kept.size() - 1);
    const char decimal = kept.back();
    std::size_t nz = whole.find_first_not_of('0');
    // A value below 1 ends up with an empty whole part, and zero with no text at all.
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);  // "#" shows no leading zero
    std::string out = whole;
    if (decimal != '0') out += std::string(".") + decimal;
    // A negative that rounds to nothing, such as -0.04, gets no lone minus sign.
    if (!out.empty() && x < 0) out.insert(out.begin(), '-');
    return out;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Text of white space alone must return here, because substr would throw for a start of npos.
    // The returned view points into the caller's characters and must not outlive them.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

namespace {

// The trimmed text ready for from_chars: one "+" dropped when a number follows.
std::string_view numberBody(std::string_view text) {
    text = trim(text);
    // from_chars rejects a plus sign, so "+5" becomes "5". "+-5" and "++5" keep theirs and
    // therefore fail to parse; dropping it would let "+-5" read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// from_chars stops at the first character it cannot use, so comparing ptr with the end is what
// rejects "12abc" and "1.5". Overflow of T arrives through ec.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    text = numberBody(text);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The general format also accepts exponents, so "1e3" reads as 1000. from_chars understands "inf"
// and "nan" too, which is why the value is tested for being finite.
template <typename T>
std::optional<T> parseReal(std::string_view text) {
    text = numberBody(text);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> parseInt64(std::string_view text) { return parseWhole<std::int64_t>(text); }
// The type sets the range: "3000000000" is a valid int64 but gives nullopt here.
std::optional<std::int32_t> parseInt32(std::string_view text) { return parseWhole<std::int32_t>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseReal<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parseReal<double>(text); }

// The entries are views into text, so its characters must outlive the result.
std::vector<std::string_view> splitEntries(std::string_view text) {
    std::vector<std::string_view> entries;
    if (trim(text).empty()) return entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = text.find(';', start);
        // Without a further separator the length is npos, which takes the rest of the text.
        entries.push_back(trim(text.substr(start, sep == std::string_view::npos ? sep : sep - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    // "1; 0; " splits into "1", "0" and an empty entry that is dropped here. Just one goes: ";"
    // still leaves one empty entry, and "1;;2" keeps its middle one, so the list readers reject
    // both.
    if (entries.back().empty()) entries.pop_back();
    return entries;
}

std::string formatFlagList(const std::vector<bool>& flags) {
    std::string out;
    // Each flag takes exactly three characters.
    out.reserve(flags.size() * 3);
    for (bool f : flags) out += f ? "1; " : "0; ";
    return out;
}

// Blank text gives an empty list, not nullopt, so callers can tell no flags from bad text.
std::optional<std::vector<bool>> parseFlagList(std::string_view text) {
    std::vector<bool> flags;
    for (std::string_view entry : splitEntries(text)) {
        auto v = parseInt64(entry);
        if (!v) return std::nullopt;
        flags.push_back(*v != 0);
    }
    return flags;
}

std::string formatRecord(const std::vector<long long>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Writing the separator before every value but the first leaves none at the end.
        if (i) out += "; ";
        out += formatInt(values[i]);
    }
    return out;
}

// A trailing separator is accepted although formatRecord writes none: "1; 2;" reads as {1, 2}.
std::optional<std::vector<long long>> parseRecord(std::string_view text) {
    std::vector<long long> values;
    for (std::string_view entry : splitEntries(text)) {
        auto v = parseInt64(entry);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

}  // namespace eng::num
