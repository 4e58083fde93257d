/*
 * Turns Unix seconds into the hour and date texts of a fixed UTC+7 zone. The member readers take
 * nowUnix, the system clock plus the offset, and hand it to the static formatters, so both forms
 * share one conversion. Callers pass plain UTC seconds; the zone is added here, just before the
 * split into days or hours.
 */
#include "ServerClock.h"

#include <fmt/format.h>

namespace lsrv {

namespace {

// The zone of the game's server times: UTC+7 (Western Indonesia), no daylight saving.
constexpr std::int64_t kServerZoneSeconds = 7 * 3600;

std::chrono::year_month_day dayOf(std::int64_t unixSeconds) {
    const std::int64_t local = unixSeconds + kServerZoneSeconds;
    // Rounds down before 1970 too, where plain division would round toward zero: local -1 gives
    // -(86400 / 86400) = -1, the last day of 1969.
    const std::int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}

}  // namespace

std::int64_t ServerClock::nowUnix() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + offset_;
}

std::string ServerClock::hourText() const { return hourText(nowUnix()); }
std::string ServerClock::dateText() const { return dateText(nowUnix()); }
std::string ServerClock::todayIso() const { return isoDate(nowUnix()); }

std::string ServerClock::hourText(std::int64_t unixSeconds) {
    const std::int64_t local = unixSeconds + kServerZoneSeconds;
    // A negative number leaves a negative remainder in C++, so a day is added and the remainder
    // taken again: -3600 becomes 82800, hour 23.
    const std::int64_t inDay = ((local % 86400) + 86400) % 86400;
    return std::to_string(inDay / 3600);
}

std::string ServerClock::dateText(std::int64_t unixSeconds) {
    const auto d = dayOf(unixSeconds);
    return fmt::format("{};{};{}", static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()),
                       static_cast<int>(d.year()));
}

std::string ServerClock::isoDate(std::int64_t unixSeconds) {
    const auto d = dayOf(unixSeconds);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                       static_cast<unsigned>(d.day()));
}

}  // namespace lsrv
