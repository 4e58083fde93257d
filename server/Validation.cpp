/*
 * Checks display names, coupon codes, prizes, dates and positive numbers given as text. Names and
 * codes are first proven to be valid UTF-8, then walked again one code point at a time with decode
 * to apply the character rules. Rejections come back as values: a Checked with a message, an empty
 * optional or false. No state is kept between calls.
 */
#include "Validation.h"

#include <charconv>
#include <chrono>

namespace lsrv {

namespace {

// Decodes one UTF-8 sequence at s[i]; the code point, or -1 when invalid.
long decode(std::string_view s, std::size_t& i) {
    // Needs i < s.size(). i moves past the sequence only on success; on -1 it stays where it was.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    long cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return -1;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) return -1;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as an overlong form; surrogates and values past 0x10FFFF are
    // refused too.
    const long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(len);
    return cp;
}

bool isControl(long cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

bool isBlank(long cp) { return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B); }

}  // namespace

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (decode(s, i) < 0) return false;
    return true;
}

Checked checkDisplayName(std::string_view name) {
    if (!isValidUtf8(name)) return {false, {}, "The display name is not valid UTF-8"};
    std::size_t start = 0, end = name.size();
    while (start < end && (name[start] == ' ' || name[start] == '\t')) ++start;
    while (end > start && (name[end - 1] == ' ' || name[end - 1] == '\t')) --end;
    // Trimming by bytes cannot split a character, since UTF-8 uses space and tab bytes for nothing
    // else. A tab left inside the name is refused below as a control character.
    const std::string_view t = name.substr(start, end - start);
    // Counts code points, not bytes: "é" as C3 A9 is one.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < t.size(); ++chars) {
        const long cp = decode(t, i);
        if (isControl(cp)) return {false, {}, "The display name may not contain control characters"};
    }
    if (chars == 0) return {false, {}, "The display name is empty"};
    if (chars > kMaxDisplayNameChars)
        return {false, {}, "The display name is longer than " + std::to_string(kMaxDisplayNameChars) + " characters"};
    return {true, std::string(t), {}};
}

Checked checkCouponCode(std::string_view code) {
    if (code.empty()) return {false, {}, "The code is empty"};
    if (code.size() > kMaxCodeBytes)
        return {false, {}, "The code is longer than " + std::to_string(kMaxCodeBytes) + " bytes"};
    if (!isValidUtf8(code)) return {false, {}, "The code is not valid UTF-8"};
    bool onlyBlanks = true;
    for (std::size_t i = 0; i < code.size();) {
        const long cp = decode(code, i);
        if (isControl(cp)) return {false, {}, "The code may not contain control characters"};
        onlyBlanks = onlyBlanks && isBlank(cp);
    }
    if (onlyBlanks) return {false, {}, "The code is only blanks"};
    // Unlike a display name, the code is returned untrimmed, and its limit is in bytes.
    return {true, std::string(code), {}};
}

bool couldBeCouponCode(std::string_view code) { return checkCouponCode(code).ok; }

std::optional<std::int64_t> parsePrize(std::string_view text, std::string& why) {
    std::int64_t v = 0;
    // Digits only, so signs, spaces and decimal points fail here. why is written only on failure.
    const bool digits = !text.empty() && text.size() <= 19 &&
                        text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) {
        const bool negative = !text.empty() && text[0] == '-';
        why = negative ? "The prize must be at least 1" : "The prize must be a whole number of gold, like 5000";
        return std::nullopt;
    }
    // Any ten digits fit in 64 bits, so 9999999999 still parses and is then measured against
    // kMaxPrize.
    if (text.size() > 10 || std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc() ||
        v > kMaxPrize) {
        why = "The prize must be at most 2147483647";
        return std::nullopt;
    }
    if (v < 1) {
        why = "The prize must be at least 1";
        return std::nullopt;
    }
    return v;
}

bool isIsoDate(std::string_view t) {
    // A sign is no digit of a year: "-026-12-24" is no day.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-' || t[0] < '0' || t[0] > '9') return false;
    int y = 0;
    unsigned m = 0, d = 0;
    auto num = [&](std::size_t at, std::size_t n, auto& out) {
        // The parse must end exactly at the field's end, so "1a" is no month.
        return std::from_chars(t.data() + at, t.data() + at + n, out).ptr == t.data() + at + n;
    };
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return false;
    // Rejects days the calendar lacks: 2023-02-29 fails, 2024-02-29 passes.
    return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}.ok();
}

std::optional<std::int64_t> parsePositive(std::string_view text) {
    std::int64_t v = 0;
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Eighteen digits at most always fit in 64 bits, so the result needs no overflow check.
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (v < 1) return std::nullopt;
    return v;
}

}  // namespace lsrv
