/*
 * Turns short server answers into checked values and converts hours between time zones. The
 * readers strip the text with withoutBom or trimmedBody, cut it with split where it has fields,
 * and accept a number only if it uses up its whole field. The string views point into the caller's
 * text, so that text has to outlive them. The hour functions are plain arithmetic and read no
 * clock.
 */
#include "game/online/ServerTexts.h"

#include <charconv>
#include <limits>

namespace game::online {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The server's own zone, hours east of UTC.
constexpr int kServerZoneHours = 7;
// Hours of the event cat: from 17:00 to 18:59 of the device's zone.
constexpr int kEventFirstHour = 17;
constexpr int kEventLastHour = 18;
// The zones of the world lie between these offsets (hours).
constexpr int kWestmostZone = -12;
constexpr int kEastmostZone = 14;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Empty fields are kept: "1..2" gives "1", "" and "2", which lets parseVersion refuse the middle
// one. An empty text gives one empty field.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace

std::string_view withoutBom(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

std::string_view trimmedBody(std::string_view text) {
    // The mark goes first because it is recognised only at the very start; one that follows a
    // blank stays and makes a number unreadable.
    text = withoutBom(text);
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> readableText(std::string_view text) {
    text = withoutBom(text);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return std::nullopt;
            ++i;
            continue;
        }
        // The length of the sequence and the lowest code point it may carry (no overlong forms).
        const std::size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        if (n == 0 || c > 0xf4 || i + n > text.size()) return std::nullopt;
        // The mask keeps the value bits of the lead byte, 0x1f for two bytes and 0x07 for four. C3
        // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t cp = c & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3f);
        }
        const char32_t lowest = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        // Overlong forms, values past the end of Unicode, surrogates and the C1 controls are
        // refused; C0 80, for one, yields 0, which is below 0x80.
        if (cp < lowest || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0x80 && cp < 0xa0))
            return std::nullopt;
        i += n;
    }
    return text;
}

std::optional<Version> parseVersion(std::string_view text) {
    const std::vector<std::string_view> fields = split(trimmedBody(text), '.');
    if (fields.size() < 2 || fields.size() > 4) return std::nullopt;
    Version v;
    for (std::string_view f : fields) {
        if (f.empty()) return std::nullopt;
        // from_chars would accept a minus sign, so the digits are checked first. Its own error
        // then means a part beyond 32 bits, such as 2147483648.
        for (char c : f)
            if (c < '0' || c > '9') return std::nullopt;
        std::int32_t n = 0;
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
        if (ec != std::errc() || end != f.data() + f.size()) return std::nullopt;
        v.parts.push_back(n);
    }
    return v;
}

int compareVersions(const Version& a, const Version& b) {
    const std::size_t n = std::max(a.parts.size(), b.parts.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasA = i < a.parts.size(), hasB = i < b.parts.size();
        if (hasA != hasB) return hasA ? 1 : -1;
        // Parts compare as numbers, so 1.10 is higher than 1.9.
        if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i] ? -1 : 1;
    }
    return 0;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trimmedBody(text);
    // from_chars reads a minus sign but not a plus, so the plus is taken off here.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // One sign only: "+-5" is not a number.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::optional<ServerDate> parseServerDate(std::string_view text) {
    const std::vector<std::string_view> fields = split(withoutBom(text), ';');
    if (fields.size() < 3) return std::nullopt;
    std::int64_t v[3];
    for (int i = 0; i < 3; ++i) {
        // parseInteger trims each field, so "24; 12;2026" reads as well.
        const auto n = parseInteger(fields[i]);
        if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        v[i] = *n;
    }
    return ServerDate{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                      static_cast<std::int32_t>(v[2])};
}

// The two hours may lie on different days: local 1 and UTC 23 give -22, which becomes +2; local 23
// and UTC 1 give 22, which becomes -2.
int zoneOffsetHours(int localHour, int utcHour) {
    int offset = localHour - utcHour;
    if (offset < kWestmostZone) offset += 24;
    if (offset > kEastmostZone) offset -= 24;
    return offset;
}

int serverHourInDeviceZone(int serverHour, int localHour, int utcHour) {
    // Whole days do not change the hour of the day: the result is taken modulo 24.
    const int h = (serverHour % 24 + zoneOffsetHours(localHour, utcHour) - kServerZoneHours) % 24;
    // The remainder keeps its sign in C++. Server hour 2 with local 7 and UTC 12 gives 2 - 5 - 7 =
    // -10, which becomes 14.
    return h < 0 ? h + 24 : h;
}

bool isEventHour(int hour) { return hour >= kEventFirstHour && hour <= kEventLastHour; }

}  // namespace game::online
