#pragma once
// The amounts of the calendar's gold tokens, in 64 bits: a late economy's fare
// total times the multiplier would wrap a 32-bit prize into a debit.
#include <cstdint>

namespace game::calendar {

// Day tokens in the calendar; the counter runs from 0 to this (all claimed).
inline constexpr std::int32_t kTokenCount = 31;
// A plain gold token pays this many times its multiplier of the fare total.
inline constexpr std::int64_t kFareTimes = 100;
// The "duit" tokens pay 30 % of a full day's earnings: the single-precision product of 1440 and 0.3.
inline constexpr float kDayShare = 1440.0f * 0.3f;
static_assert(kDayShare > 432.0f, "one unit of the last place above 432");

// Gold of a plain token.
inline std::int64_t coinPrize(std::int32_t goldTotalTarif, std::int32_t multiplier) {
    return static_cast<std::int64_t>(goldTotalTarif) * multiplier * kFareTimes;
}

// Gold of a "duit" token, truncated toward zero.
inline std::int64_t dayPrize(std::int32_t goldPerMinute) {
    return static_cast<std::int64_t>(static_cast<double>(goldPerMinute) * static_cast<double>(kDayShare));
}

}  // namespace game::calendar
