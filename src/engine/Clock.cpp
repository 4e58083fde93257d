/*
 * Converts between dates and ticks, and tells the time from the machine's clock or from a
 * simulated count moved by game time. Either source ends up as local ticks in nowLocalTicks, where
 * the shift is added; UTC is that value less the offset, so a shift moves both. Dates pass through
 * day numbers counted from 1970, and kEpochDays moves these so that tick 0 is the start of
 * 0001-01-01. parseIso relies on the two conversions undoing each other.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts a leap day at its end: 1970-01-01 is worked out
    // as day 306 of year 1969.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only on the final day
    // of the 400 years: doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400 and
    // spill into the next era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

const std::int64_t kEpochDays = daysFromCivil(1, 1, 1);  // 0001-01-01 relative to 1970
constexpr std::int64_t kTicksPerDay = 86400LL * Clock::kTicksPerSecond;

std::int64_t systemUtcTicks() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return -kEpochDays * kTicksPerDay + ns / 100;
}

int systemUtcOffsetMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}
}  // namespace

Clock Clock::system() {
    Clock c;
    // Read once, so local time and UTC stay the same distance apart for the life of this clock.
    c.utcOffsetMinutes_ = systemUtcOffsetMinutes();
    return c;
}

Clock Clock::simulated(std::int64_t localTicks, int utcOffsetMinutes) {
    Clock c;
    c.simulated_ = true;
    c.simulatedTicks_ = localTicks;
    c.utcOffsetMinutes_ = utcOffsetMinutes;
    return c;
}

std::int64_t Clock::nowLocalTicks() const {
    std::int64_t base = simulated_ ? simulatedTicks_ : systemUtcTicks() + utcOffsetTicks();
    return base + shiftTicks_;
}

void Clock::advance(double seconds) {
    if (!simulated_) return;
    // Ticks follow the summed game time, so sixty 1/60 s frames make exactly one second.
    advancedSeconds_ += seconds;
    // The total is rounded, not the step, so errors do not pile up: 1/60 s alone rounds to 166,667
    // ticks, and sixty of those would make 10,000,020.
    std::int64_t target = std::llround(advancedSeconds_ * kTicksPerSecond);
    simulatedTicks_ += target - advancedTicks_;
    advancedTicks_ = target;
}

void Clock::shift(double seconds) { shiftTicks_ += static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)); }

std::int64_t Clock::toTicks(const DateTime& d) {
    std::int64_t days =
        daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) - kEpochDays;
    return days * kTicksPerDay + ((d.hour * 60LL + d.minute) * 60 + d.second) * kTicksPerSecond +
           d.millisecond * 10'000LL;
}

DateTime Clock::fromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay;
    // Division truncates toward zero, so a time before year 1 borrows a day: tick -1 becomes day
    // -1 with the last tick of a day as its rest.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    DateTime d;
    civilFromDays(days + kEpochDays, d.year, d.month, d.day);
    std::int64_t secs = rest / kTicksPerSecond;
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs / 60 % 60);
    d.second = static_cast<int>(secs % 60);
    d.millisecond = static_cast<int>(rest % kTicksPerSecond / 10'000);
    return d;
}

std::optional<std::int64_t> Clock::parseIso(const std::string& text) {
    DateTime d;
    char sep = 0;
    int used = 0;
    // %n does not count as a conversion, so a full match returns 7; used then tells where a
    // fraction may start.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &d.year, &d.month, &d.day, &sep, &d.hour, &d.minute,
                    &d.second, &used) != 7)
        return std::nullopt;
    if (sep != 'T' && sep != ' ') return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        if (rest[0] != '.' || rest.size() < 2) return std::nullopt;
        // Further digits are checked but cut off, and short fractions are padded: .5 gives 500 ms,
        // .1239 gives 123 ms.
        std::string frac = rest.substr(1, 3);
        for (char c : rest.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
        while (frac.size() < 3) frac += '0';
        d.millisecond = std::stoi(frac);
    }
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    // A day that does not exist in its month (2026-02-30) would roll into the next one.
    DateTime back = fromTicks(toTicks(d));
    if (back.day != d.day || back.month != d.month) return std::nullopt;
    return toTicks(d);
}

std::string Clock::formatIso(std::int64_t ticks) {
    // Anything below a second is dropped, so parsing the text again gives the start of that
    // second.
    DateTime d = fromTicks(ticks);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

}  // namespace eng
