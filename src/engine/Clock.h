#pragma once
// The injectable clock: local time, UTC and ticks of 100 ns since 0001-01-01.
// A system clock follows the machine's clock; a simulated clock starts at a
// given time and moves with game time, so tests and scripts can move time
// forward and back. Either can be shifted, like a user changing the clock.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    static Clock system();
    // localTicks: the start value of the local clock; utcOffsetMinutes: local minus UTC.
    static Clock simulated(std::int64_t localTicks, int utcOffsetMinutes = 0);

    std::int64_t nowLocalTicks() const;
    std::int64_t nowUtcTicks() const { return nowLocalTicks() - utcOffsetTicks(); }
    DateTime nowLocal() const { return fromTicks(nowLocalTicks()); }
    DateTime nowUtc() const { return fromTicks(nowUtcTicks()); }
    int utcOffsetMinutes() const { return utcOffsetMinutes_; }
    bool isSimulated() const { return simulated_; }

    void advance(double seconds);  // game time passed (a simulated clock only)
    void shift(double seconds);    // the clock is set forward (or back when negative)

    static std::int64_t toTicks(const DateTime& d);
    static DateTime fromTicks(std::int64_t ticks);
    // "2026-03-05T10:00:00", optional fraction ".250", no zone (a local time).
    static std::optional<std::int64_t> parseIso(const std::string& text);
    static std::string formatIso(std::int64_t ticks);

private:
    Clock() = default;
    std::int64_t utcOffsetTicks() const { return std::int64_t(utcOffsetMinutes_) * 60 * kTicksPerSecond; }

    bool simulated_ = false;
    std::int64_t simulatedTicks_ = 0;
    double advancedSeconds_ = 0;      // game time fed to advance()
    std::int64_t advancedTicks_ = 0;  // the part of it already in simulatedTicks_
    std::int64_t shiftTicks_ = 0;
    int utcOffsetMinutes_ = 0;
};

}  // namespace eng
