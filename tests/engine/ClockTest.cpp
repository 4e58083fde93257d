/*
 * Checks calendar arithmetic, clock behaviour and random numbers, mostly against fixed values.
 * Times are 64-bit counts of 100 ns ticks from the start of year 1, and the tests convert them to
 * dates and ISO text and back. Clocks come in two kinds: a simulated one moves through advance()
 * and shift(), a system one follows the machine and takes only shift(). The random tests draw many
 * values from fixed seeds, so a failure repeats on the next run. Each test builds its own clocks
 * and generators and does not depend on the order of the others.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

namespace {

using eng::Clock;
using eng::DateTime;

constexpr std::int64_t kSecond = Clock::kTicksPerSecond;
// A plain 86400 s day; tick arithmetic knows no daylight saving changes.
constexpr std::int64_t kDay = 86400 * kSecond;

// Compares field by field down to the millisecond, the finest unit the dates here carry.
bool sameDate(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.millisecond == b.millisecond;
}

TEST(Clock, TicksOfKnownDates) {
    // Reference values from an independent calendar (Python's datetime).
    struct Case {
        DateTime date;
        std::int64_t ticks;
    };
    // Covers both ends of the calendar, from tick 0 to the last second of 9999, and a leap day in
    // a century year. The 789 ms case shows the scale: one millisecond is 10000 ticks, so its
    // count ends in 7890000.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
        {{2000, 2, 29, 12, 34, 56, 789}, 630874244967890000},
        {{2024, 12, 31, 23, 59, 59, 0}, 638712863990000000},
        {{2026, 3, 5, 10, 0, 0, 0}, 639083016000000000},
        {{9999, 12, 31, 23, 59, 59, 0}, 3155378975990000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(Clock::toTicks(c.date), c.ticks);
        EXPECT_TRUE(sameDate(Clock::fromTicks(c.ticks), c.date));
    }
    EXPECT_EQ(Clock::formatIso(639083016000000000), "2026-03-05T10:00:00");
}

TEST(Clock, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // Century years are leap only when divisible by 400, so 1900 and 2100 are not while 2000 and
    // 2400 are.
    const Case cases[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::int64_t feb28 = Clock::toTicks({c.year, 2, 28, 0, 0, 0, 0});
        const std::int64_t mar1 = Clock::toTicks({c.year, 3, 1, 0, 0, 0, 0});
        // Two days lie between 28 February and 1 March when there is a 29th, otherwise one.
        EXPECT_EQ(mar1 - feb28, (c.leap ? 2 : 1) * kDay);
        const DateTime next = Clock::fromTicks(feb28 + kDay);
        EXPECT_EQ(next.month, c.leap ? 2 : 3);
        EXPECT_EQ(next.day, c.leap ? 29 : 1);
        // Measures the whole year too, so a day gained or lost in another month would also show.
        const std::int64_t newYear = Clock::toTicks({c.year + 1, 1, 1, 0, 0, 0, 0});
        EXPECT_EQ(newYear - Clock::toTicks({c.year, 1, 1, 0, 0, 0, 0}), (c.leap ? 366 : 365) * kDay);
    }
}

TEST(Clock, ParseIsoReadsLocalTimesAndRejectsTheRest) {
    const std::int64_t base = 639083016000000000;  // 2026-03-05T10:00:00
    struct Good {
        const char* text;
        std::int64_t ticks;
    };
    // Fractions may have one digit or several: .5 is 500 ms, and .1239 is cut to 123 ms, not
    // rounded. The last entry lies 13 h 59 min 59 s after the base time.
    const Good good[] = {
        {"2026-03-05T10:00:00", base},
        {"2026-03-05 10:00:00", base},
        {"2026-03-05T10:00:00.250", base + kSecond / 4},
        {"2026-03-05T10:00:00.5", base + kSecond / 2},
        {"2026-03-05T10:00:00.1239", base + 123 * 10000},  // milliseconds, the rest dropped
        {"2026-03-05T23:59:59", base + (13 * 3600 + 59 * 60 + 59) * kSecond},
    };
    for (const Good& g : good) EXPECT_EQ(Clock::parseIso(g.text), g.ticks) << g.text;

    // Besides malformed text, this refuses dates without a time, days the month does not have,
    // year 0, and a Z or offset, since the text is read as local time and no zone is converted.
    const char* bad[] = {
        "",
        "garbage",
        "2026-03-05",
        "2026-13-05T10:00:00",
        "2026-00-05T10:00:00",
        "2026-03-32T10:00:00",
        "2026-03-00T10:00:00",
        "2026-03-05T24:00:00",
        "2026-03-05T10:60:00",
        "2026-03-05T10:00:60",
        "2026-03-05X10:00:00",
        "2026-03-05T10:00:00Z",
        "2026-03-05T10:00:00+07:00",
        "2026-03-05T10:00:00.",
        "2026-03-05T10:00:00.5x",
        "2026-02-30T00:00:00",
        "2025-02-29T00:00:00",
        "0000-01-01T00:00:00",
    };
    for (const char* text : bad) EXPECT_EQ(Clock::parseIso(text), std::nullopt) << text;
}

TEST(Clock, SimulatedClockAdvancesWithGameTimeAndCanBeShifted) {
    const std::int64_t start = *Clock::parseIso("2026-03-05T10:00:00");
    Clock c = Clock::simulated(start, 7 * 60);  // UTC+7
    EXPECT_TRUE(c.isSimulated());
    EXPECT_EQ(c.nowLocalTicks(), start);
    // 10:00 local time at UTC+7 is 03:00 UTC.
    EXPECT_EQ(c.nowUtc().hour, 3);

    c.advance(1.5);
    // Multiplying before dividing keeps the 1.5 s exact in whole ticks.
    EXPECT_EQ(c.nowLocalTicks(), start + 15 * kSecond / 10);
    c.shift(-3600);  // the player sets the clock back an hour
    EXPECT_EQ(c.nowLocal().hour, 9);
    // The clock stood at 10:00:01.5, so an hour back gives 09:00:01.5; a shift leaves the seconds
    // alone.
    EXPECT_EQ(c.nowLocal().second, 1);
    c.shift(2 * 86400);  // and then two days forward
    EXPECT_EQ(c.nowLocal().day, 7);
    EXPECT_EQ(c.nowLocal().hour, 9);
    // 1.5 s from before plus 58.5 s make a full minute, which gives 09:01:00.
    c.advance(58.5);  // game time keeps running on the shifted clock
    EXPECT_EQ(Clock::formatIso(c.nowLocalTicks()), "2026-03-07T09:01:00");
    EXPECT_EQ(c.nowUtcTicks(), c.nowLocalTicks() - 7 * 3600 * kSecond);

    // Frame-sized steps add up; fractions of a tick are carried, not lost each step.
    Clock frames = Clock::simulated(0);
    // A step of 1/60 s is 166666.67 ticks. Dropping the fraction each time would leave the clock
    // 400 ticks short after 600 steps.
    for (int i = 0; i < 600; ++i) frames.advance(1.0 / 60.0);
    EXPECT_EQ(frames.nowLocalTicks(), 10 * kSecond);
}

TEST(Clock, SystemClockFollowsTheMachineAndCanBeShifted) {
    Clock plain = Clock::system();
    Clock shifted = Clock::system();
    EXPECT_FALSE(plain.isSimulated());
    shifted.shift(86400);
    shifted.advance(3600);  // no effect on a system clock
    // The unshifted clock is read first, so time passing between the two reads can only enlarge
    // the difference. The upper bound leaves a minute for a slow run.
    const std::int64_t before = plain.nowLocalTicks();
    const std::int64_t diff = shifted.nowLocalTicks() - before;
    EXPECT_GE(diff, kDay);
    EXPECT_LT(diff, kDay + 60 * kSecond);
    EXPECT_GE(plain.nowLocal().year, 2024);
    // UTC is read before local time for the same reason: the difference is at least the offset,
    // never slightly less.
    const std::int64_t utc = plain.nowUtcTicks();
    const std::int64_t local = plain.nowLocalTicks();
    EXPECT_GE(local - utc, plain.utcOffsetMinutes() * 60 * kSecond);
    EXPECT_LT(local - utc, plain.utcOffsetMinutes() * 60 * kSecond + 60 * kSecond);
}

TEST(Random, ValuesStayInTheClosedUnitRange) {
    eng::Random r(3);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // With 100000 even draws, missing the lowest or highest thousandth is practically impossible.
    EXPECT_LT(lo, 0.001f);  // the whole range is used
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, SeedsReproduceSequences) {
    eng::Random a(42), b(42), c(43);
    std::vector<float> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float v = a.value();
        first.push_back(v);
        EXPECT_EQ(v, b.value());
        // Collected over all draws, because two seeds may well agree on a single value.
        differs = differs || v != c.value();
    }
    EXPECT_TRUE(differs);
    // Reseeding goes back to the start of the sequence, however many values were drawn before.
    a.reseed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.value(), first[static_cast<std::size_t>(i)]);
}

TEST(Random, RangesKeepTheirBounds) {
    eng::Random r(9);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        // The integer range leaves out its upper bound, while the float range below may return it.
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // the upper bound is excluded
        seen.insert(v);
        const float f = r.range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // Shows that each of the five values really occurs, not just that none falls outside.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5);  // empty range: the minimum
    // Bounds in the wrong order are treated like an empty range and give the first argument.
    EXPECT_EQ(r.range(5, 1), 5);
}

}  // namespace
