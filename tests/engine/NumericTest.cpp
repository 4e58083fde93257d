/*
 * Checks the number helpers: rounding, saturating conversion to integers, and the text forms that
 * numbers and lists are written to and read from. Nearly all tests walk a table of inputs and
 * expected results with one assertion in a loop, so a new edge case is one more row. Conversions
 * to integers clamp at the ends of the range and turn NaN into 0, while the parsers return an
 * empty optional for text they can't take in full. Several formatters are also paired with their
 * parser, so changing one side of a text format breaks the round trip here.
 */
#include "engine/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eng::num;

namespace {

// A float can't hold 2^31 - 1: floats just below 2^31 are 128 apart, so the nearest ones are
// 2147483520 and 2147483648. That is why the tables below jump from the first value straight to
// kMax.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Numeric, RoundHalfEvenToWhole) {
    struct Case {
        double in, out;
    };
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. The rows beside 2.5 are the
    // doubles next to the tie and must not be taken for it. The last row catches rounding by
    // adding a half: 2^52 + 1.5 has no double of its own and would become 2^52 + 2.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {-7.2, -7},
        {-7.8, -8},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
    };
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    // NaN is unequal even to itself, so it needs isnan and can't be a row of the table.
    EXPECT_TRUE(std::isnan(roundHalfEven(NAN)));
    EXPECT_EQ(roundHalfEven(INFINITY), INFINITY);
}

TEST(Numeric, OneDecimalDecidesOnTheExactFloat) {
    struct Case {
        float in, out;
    };
    // The choice rests on the float's exact value, not on the decimal it was typed as. Scaling in
    // single precision would spoil that: 0.35f times 10 rounds up to 3.5f, a false tie that would
    // then give 0.4. By contrast 123456.75f is held exactly, so it is a real tie and goes to the
    // even 8.
    const Case cases[] = {
        {0.25f, 0.2f},                                            // an exact tie: to the even digit
        {0.75f, 0.8f},                                            // an exact tie: to the even digit
        {1.25f, 1.2f},   {-0.25f, -0.2f},         {0.35f, 0.3f},  // the float is 0.34999999403953552: below the tie
        {0.15f, 0.2f},                                            // 0.15000000596046448: above the tie
        {0.45f, 0.4f},   {2.45f, 2.5f},           {1.05f, 1.0f},
        {12.35f, 12.4f}, {1.2f * 2.0f, 2.4f},     {1.3f * 4.0f * 2.0f * 1.5f, 15.6f},
        {-3.14f, -3.1f}, {123456.75f, 123456.8f}, {16777216.0f, 16777216.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(roundToOneDecimalHalfEven(c.in), c.out) << c.in;
}

TEST(Numeric, FloorSaturatesToInt32) {
    struct Case {
        float in;
        std::int32_t out;
    };
    // Converting an out-of-range float to an integer is undefined in C++, so the limits have to be
    // handled before the cast. The two ends differ: 2^31 is one past kMax and is clamped, while
    // -2^31 is kMin itself and fits.
    const Case cases[] = {
        {0.0f, 0},
        {2.9f, 2},
        {-0.1f, -1},
        {-2.0f, -2},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, kMax},
        {1e20f, kMax},
        {INFINITY, kMax},
        {-2147483648.0f, kMin},
        {-1e20f, kMin},
        {-INFINITY, kMin},
        {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(floorToInt32Sat(c.in), c.out) << c.in;
}

TEST(Numeric, TruncationTowardsZeroSaturates) {
    struct Case {
        float in;
        std::int32_t out32;
        std::int64_t out64;
    };
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    // One input goes through both widths, so a row can clamp in one and be exact in the other:
    // -3e9f becomes kMin in 32 bits but -3000000000 in 64. The float 9.2233720368547758e18f is
    // 2^63, one past the largest 64-bit value.
    const Case cases[] = {
        {2.9f, 2, 2},
        {-0.9f, 0, 0},
        {-2.9f, -2, -2},  // towards zero, unlike the floor
        {2147483648.0f, kMax, 2147483648LL},
        {-3e9f, kMin, -3000000000LL},
        {9.2233720368547758e18f, kMax, kMax64},
        {-1e30f, kMin, kMin64},
        {INFINITY, kMax, kMax64},
        {NAN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncToInt32Sat(c.in), c.out32) << c.in;
        EXPECT_EQ(truncToInt64Sat(c.in), c.out64) << c.in;
    }
}

TEST(Numeric, ProductIsTakenInSinglePrecision) {
    // 0.7f is 0.69999998807907104: the exact product with 10 is just below 7, but
    // in single precision it rounds to 7.0f before the floor.
    struct Case {
        float a, b;
        std::int32_t out;
    };
    // 100 times 2.3f is another product just under a whole number, about 229.999995, which single
    // precision rounds to 230. The floor still shows for negatives: -1.5 gives -2, where
    // truncation would give -1.
    const Case cases[] = {
        {10.0f, 0.7f, 7},     {100.0f, 2.3f, 230},   {100.0f, 1.5f, 150}, {-3.0f, 0.5f, -2},
        {1e20f, 10.0f, kMax}, {-1e20f, 10.0f, kMin}, {INFINITY, 0.0f, 0},  // inf * 0 is NaN
    };
    for (const Case& c : cases) EXPECT_EQ(mulFloorSat(c.a, c.b), c.out) << c.a << " * " << c.b;
}

TEST(Numeric, FormatInt) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    EXPECT_EQ(formatInt(std::numeric_limits<long long>::max()), "9223372036854775807");
    // The smallest value has no positive counterpart in long long, so a formatter that negates
    // first would overflow here.
    EXPECT_EQ(formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(Numeric, FormatFloatIsPlainAndShortest) {
    struct Case {
        float in;
        const char* out;
    };
    // The text has just enough digits to name the float and never an exponent, so 3.4e38f is 34
    // followed by zeros rather than its exact value. 16777217 is 2^24 + 1, which no float holds,
    // so the literal is already 16777216 before the call. Negative zero loses its sign.
    const Case cases[] = {
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {1e10f, "10000000000"},
        {-0.0f, "0"},
        {-2.25f, "-2.25"},
        {1e-7f, "0.0000001"},
        {16777217.0f, "16777216"},
        {123456.79f, "123456.79"},
        {3.4e38f, "340000000000000000000000000000000000000"},
        {1.0f / 3.0f, "0.33333334"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFloat(c.in), c.out);
    // Every finite text reads back as the same float.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4e38f, 1e-7f, 7.006e-45f, 123456.79f})
        EXPECT_EQ(parseFloat(formatFloat(f)), f) << formatFloat(f);
}

TEST(Numeric, FormatDoubleKeepsFifteenDigits) {
    struct Case {
        double in;
        int digits;
        const char* out;
    };
    // The second value counts significant digits, not decimals. The clock has ten digits before
    // the point, so 15 digits leave five after it and .1234567 becomes .12346. Where the digits
    // run out before the point, zeros fill the places.
    const Case cases[] = {
        {1065098400.1234567, 15, "1065098400.12346"},  // a clock in minutes
        {1065098400.1234567, 17, "1065098400.1234567"},
        {1.5, 15, "1.5"},
        {0.1, 15, "0.1"},
        {0.1, 17, "0.10000000000000001"},
        {1e20, 15, "100000000000000000000"},
        {123456789012345678.0, 15, "123456789012346000"},
        {-0.00001, 15, "-0.00001"},
        {0.125, 2, "0.12"},  // an exact tie goes to the even digit
        {0.375, 2, "0.38"},
        {-0.0, 15, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDouble(c.in, c.digits), c.out) << c.in;
    const double clock = 1065098400.1234567;
    // Seventeen digits are enough to restore any double exactly. The default count is only held to
    // within 1e-5.
    EXPECT_EQ(parseDouble(formatDouble(clock, 17)), clock);
    EXPECT_NEAR(*parseDouble(formatDouble(clock)), clock, 1e-5);
}

TEST(Numeric, FormatOneDecimalFollowsTheHashPattern) {
    // Unlike roundToOneDecimalHalfEven, halves go up here: 1.25 gives 1.3, not 1.2. The double
    // 1.15 lies slightly below the tie and still gives 1.2, so the decimal digits decide, not the
    // exact binary value. A zero after the point is dropped, and 0.04 leaves no text at all.
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {1.25, "1.3"},  {1.15, "1.2"},           {1.05, "1.1"},    {1.04, "1"},
        {2.0, "2"},     {12.34, "12.3"},         {999.95, "1000"}, {9.96, "10"},
        {-2.5, "-2.5"}, {123456.78, "123456.8"}, {0.5, ".5"},  // "#" writes no leading zero
        {0.04, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatOneDecimal(c.x), c.text) << c.x;
}

TEST(Numeric, ParseIntegersLeniently) {
    struct Case {
        const char* in;
        std::optional<std::int64_t> out;
    };
    // Blanks around the number are skipped, then one optional sign and digits must use up the
    // rest. Too large a number is refused rather than clamped, unlike in the float conversions.
    const Case cases[] = {
        {"42", 42},
        {"  42  ", 42},
        {"\t-7\r\n", -7},
        {"+5", 5},
        {"-0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt},  // overflow
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12abc", std::nullopt},
        {"4 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInt64(c.in), c.out) << '"' << c.in << '"';

    EXPECT_EQ(parseInt32(" -2147483648 "), kMin);
    EXPECT_EQ(parseInt32("2147483647"), kMax);
    // Fits in 64 bits but not in 32, so the narrower parser has to check its own range.
    EXPECT_EQ(parseInt32("2147483648"), std::nullopt);
}

TEST(Numeric, ParseFloatsLeniently) {
    struct Case {
        const char* in;
        std::optional<double> out;
    };
    // The C library's strtod would accept "nan" and "inf", but here only finite numbers count. The
    // point is the decimal mark, so "1,5" is refused.
    const Case cases[] = {
        {"1.5", 1.5},
        {" 0.25 ", 0.25},
        {"-3", -3.0},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5x", std::nullopt},
        {"1,5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        auto d = parseDouble(c.in);
        EXPECT_EQ(d, c.out) << '"' << c.in << '"';
        auto f = parseFloat(c.in);
        EXPECT_EQ(f.has_value(), c.out.has_value()) << '"' << c.in << '"';
        // Both optionals are checked before they are dereferenced, since the refused rows have
        // nothing to compare.
        if (f && c.out) {
            EXPECT_EQ(*f, static_cast<float>(*c.out));
        }
    }
    EXPECT_EQ(parseFloat("1e39"), std::nullopt);  // beyond float, fine as a double
    EXPECT_EQ(parseDouble("1e39"), 1e39);
}

TEST(Numeric, FlagLists) {
    // A flag list ends with a separator after its last entry, while formatRecord below puts
    // separators only between entries.
    EXPECT_EQ(formatFlagList({true, false, true}), "1; 0; 1; ");
    EXPECT_EQ(formatFlagList({}), "");

    struct Case {
        const char* in;
        std::optional<std::vector<bool>> out;
    };
    // An empty piece after the last separator is ignored, but one in the middle fails the whole
    // list, as does any bad entry. Empty text is a valid empty list, not a failure.
    const Case cases[] = {
        {"1; 0; 1; ", std::vector<bool>{true, false, true}},
        {"1;0;1", std::vector<bool>{true, false, true}},  // no spaces, no trailing separator
        {" 0 ;  1 ; ", std::vector<bool>{false, true}},
        {"", std::vector<bool>{}},
        {"1; x; 0; ", std::nullopt},
        {"1; ; 0; ", std::nullopt},  // a hole in the middle
    };
    for (const Case& c : cases) EXPECT_EQ(parseFlagList(c.in), c.out) << '"' << c.in << '"';
    const std::vector<bool> flags = {false, true, true, false, true};
    EXPECT_EQ(parseFlagList(formatFlagList(flags)), flags);
}

TEST(Numeric, Records) {
    EXPECT_EQ(formatRecord({1500, 2, 3}), "1500; 2; 3");
    EXPECT_EQ(formatRecord({-1}), "-1");
    EXPECT_EQ(formatRecord({}), "");

    struct Case {
        const char* in;
        std::optional<std::vector<long long>> out;
    };
    const Case cases[] = {
        {"1500; 2; 3", std::vector<long long>{1500, 2, 3}},
        {"1500;2;3", std::vector<long long>{1500, 2, 3}},
        {" 7 ; -8 ; 9; ", std::vector<long long>{7, -8, 9}},
        {"", std::vector<long long>{}},
        {"1500; two; 3", std::nullopt},
        {"1500; 2.5; 3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRecord(c.in), c.out) << '"' << c.in << '"';

    // Entries come back trimmed but still as text, so "1.5" passes here although parseRecord
    // refuses 2.5. The size is asserted first because the next lines index into the result.
    auto entries = splitEntries("0; 1 ;1.5;");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1], "1");
    EXPECT_EQ(entries[2], "1.5");
}

}  // namespace
