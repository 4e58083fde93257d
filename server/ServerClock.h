#pragma once
// The server's clock: the system clock plus a fixed offset, read in the game's
// server zone (UTC+7).
#include <chrono>
#include <cstdint>
#include <string>

namespace lsrv {

class ServerClock {
public:
    explicit ServerClock(std::int64_t offsetSeconds = 0) : offset_(offsetSeconds) {}

    // Seconds since 1970 in UTC, offset included.
    std::int64_t nowUnix() const;
    // The hour 0-23 in UTC+7, as the hour text serves it ("17").
    std::string hourText() const;
    // Day;month;year in UTC+7 ("24;12;2026").
    std::string dateText() const;
    // Today in UTC+7 as YYYY-MM-DD (the last day of a coupon is compared with it).
    std::string todayIso() const;

    // The same for a given moment.
    static std::string hourText(std::int64_t unixSeconds);
    static std::string dateText(std::int64_t unixSeconds);
    static std::string isoDate(std::int64_t unixSeconds);

private:
    std::int64_t offset_;
};

}  // namespace lsrv
