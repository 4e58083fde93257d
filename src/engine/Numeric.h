#pragma once
// The game's number rules, written once: halves-to-even rounding, single-precision
// products floored and saturated to 32 bits, and the stored number texts (plain
// decimal, read back leniently, flag lists and "; " records).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::num {

// Nearest whole number, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
// NaN and infinities come back unchanged.
double roundHalfEven(double x);

// One decimal, halves to even, decided on the exact value of the float: 0.25f -> 0.2f,
// 0.75f -> 0.8f, and 0.35f -> 0.3f because 0.35f is really 0.3499999940395355.
// The float is scaled by 10 in double (exact for every float), rounded half to even and
// divided back.
float roundToOneDecimalHalfEven(float x);

// floor(x) clamped to the int32 range; NaN gives 0.
std::int32_t floorToInt32Sat(float x);
// The single-precision product a * b, floored and saturated like floorToInt32Sat.
std::int32_t mulFloorSat(float a, float b);
// The float cut towards zero and clamped to the int32 / int64 range; NaN gives 0.
std::int32_t truncToInt32Sat(float x);
std::int64_t truncToInt64Sat(float x);

// Plain decimal, "-" when negative.
std::string formatInt(long long v);
// Shortest text that reads back as the same float, plain decimal, never an exponent,
// whole numbers without a point: 1.5f -> "1.5", 2.0f -> "2", 1e10f -> "10000000000".
// -0 gives "0"; NaN and infinities give "NaN", "Infinity", "-Infinity".
std::string formatFloat(float v);
// Plain decimal rounded to `significantDigits` significant digits (halves to even on
// the exact binary value), trailing zeros dropped, so a value that needs fewer digits
// comes out exactly ("1.5"). 15 keeps a clock in minutes to well under a millisecond;
// 17 always reads back as the same double.
std::string formatDouble(double v, int significantDigits = 15);
// The amount pattern "##.#": at most one decimal, halves away from zero on the
// 15-significant-digit decimal form, no trailing ".0" and no leading zero
// (1.25 -> "1.3", 2.0 -> "2", 0.5 -> ".5", 0.04 -> "").
std::string formatOneDecimal(double x);

// Lenient readers of number texts: leading and trailing white space is ignored, one
// leading "+" is accepted; empty text, junk, overflow and (for floats) NaN or infinity
// give nullopt.
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// The text without leading and trailing white space.
std::string_view trim(std::string_view text);

// Entries of a ";"-separated text, each trimmed. One empty last entry (the trailing
// separator of a flag list) is dropped; empty text gives no entries.
std::vector<std::string_view> splitEntries(std::string_view text);

// Flag list: every entry followed by "; ", the last one too: {1, 0, 1} -> "1; 0; 1; ".
std::string formatFlagList(const std::vector<bool>& flags);
// Reads a flag list, with or without the trailing separator; an entry is set when it
// reads as a non-zero integer. nullopt when an entry is not an integer (or is empty
// in the middle).
std::optional<std::vector<bool>> parseFlagList(std::string_view text);

// Record of numbers joined by "; ", nothing after the last: {1500, 2, 3} -> "1500; 2; 3".
std::string formatRecord(const std::vector<long long>& values);
// Reads a record; nullopt when an entry is not a 64-bit integer.
std::optional<std::vector<long long>> parseRecord(std::string_view text);

}  // namespace eng::num
