/*
 * Converts between Unix seconds and UTC date texts with the calendar types of chrono, without the
 * C library's time zone state. Both directions count whole days since 1970-01-01 and handle the
 * seconds within the day apart.
 */
#include "IsoTime.h"

#include <cctype>
#include <chrono>

#include <fmt/format.h>

namespace lsrv {

namespace {

// Digits at text[at, at + n) as a number; nullopt when any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t n) {
    if (at + n > text.size()) return std::nullopt;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

std::string isoUtc(std::int64_t unixSeconds) {
    using namespace std::chrono;
    // Rounds down also before 1970, so that the time of day is never negative: -1 gives day -1 and
    // second 86399, which is 1969-12-31T23:59:59Z.
    const std::int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
    const std::int64_t inDay = unixSeconds - days * 86400;
    const year_month_day d{sys_days{std::chrono::days{days}}};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(d.year()),
                       static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), inDay / 3600, inDay / 60 % 60,
                       inDay % 60);
}

std::optional<std::int64_t> parseIsoUtc(std::string_view t) {
    const auto y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2), h = digits(t, 11, 2),
               mi = digits(t, 14, 2), s = digits(t, 17, 2);
    // The digit checks come first: seconds found at 17 and 18 prove at least 19 characters, so the
    // separators can be indexed.
    if (!y || !mo || !d || !h || !mi || !s || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    std::size_t at = 19;
    if (at < t.size() && t[at] == '.') {
        ++at;
        const std::size_t first = at;
        while (at < t.size() && std::isdigit(static_cast<unsigned char>(t[at]))) ++at;
        if (at == first) return std::nullopt;
    }
    const std::string_view zone = t.substr(at);
    if (zone != "Z" && zone != "+00:00") return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{*y}, month{static_cast<unsigned>(*mo)}, std::chrono::day{static_cast<unsigned>(*d)}};
    // A leap second is accepted and runs into the next minute: 23:59:60 gives the same number as
    // 00:00:00 of the next day.
    if (!day.ok() || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;
    return static_cast<std::int64_t>(sys_days{day}.time_since_epoch().count()) * 86400 + *h * 3600 + *mi * 60 + *s;
}

}  // namespace lsrv
