// The stored number texts: whole numbers, reals, flag lists and records. What
// reads must print back to a text that reads as the same value; what the game
// prints must read back as what it printed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "../FuzzCheck.h"
#include "engine/Numeric.h"

namespace num = eng::num;

namespace {

template <class T>
T fromBytes(const std::uint8_t* data, std::size_t size) {
    T v{};
    std::memcpy(&v, data, std::min(size, sizeof v));
    return v;
}

bool sameReal(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);

    if (auto v = num::parseInt64(text)) FUZZ_CHECK(num::parseInt64(num::formatInt(*v)) == v);
    if (auto v = num::parseInt32(text)) {
        FUZZ_CHECK(num::parseInt64(text) == *v);
        FUZZ_CHECK(num::parseInt32(num::formatInt(*v)) == v);
    }
    if (auto v = num::parseFloat(text)) {
        FUZZ_CHECK(std::isfinite(*v));
        const auto back = num::parseFloat(num::formatFloat(*v));
        // "-0" prints as "0": the sign of a zero is the one thing not kept.
        FUZZ_CHECK(back && (*back == *v));
    }
    if (auto v = num::parseDouble(text)) {
        FUZZ_CHECK(std::isfinite(*v));
        const auto back = num::parseDouble(num::formatDouble(*v, 17));
        FUZZ_CHECK(back && *back == *v);
    }

    if (auto flags = num::parseFlagList(text)) {
        const std::string written = num::formatFlagList(*flags);
        FUZZ_CHECK(num::parseFlagList(written) == flags);
        FUZZ_CHECK(num::formatFlagList(*num::parseFlagList(written)) == written);
    }
    if (auto record = num::parseRecord(text)) {
        const std::string written = num::formatRecord(*record);
        FUZZ_CHECK(num::parseRecord(written) == record);
    }
    for (std::string_view entry : num::splitEntries(text)) {
        FUZZ_CHECK(entry == num::trim(entry));
        FUZZ_CHECK(entry.find(';') == std::string_view::npos);
    }

    // The writers, from the bytes taken as a value.
    const auto f = fromBytes<float>(data, size);
    const auto d = fromBytes<double>(data, size);
    const auto i = fromBytes<long long>(data, size);
    FUZZ_CHECK(num::parseInt64(num::formatInt(i)) == i);
    if (std::isfinite(f)) {
        const std::string s = num::formatFloat(f);
        FUZZ_CHECK(s.find_first_of("eE") == std::string::npos);
        const auto back = num::parseFloat(s);
        FUZZ_CHECK(back && (sameReal(*back, f) || (f == 0 && *back == 0)));
    }
    if (std::isfinite(d)) {
        const auto back = num::parseDouble(num::formatDouble(d, 17));
        FUZZ_CHECK(back && (sameReal(*back, d) || (d == 0 && *back == 0)));
        const double r = num::roundHalfEven(d);
        FUZZ_CHECK(r == std::floor(r) && std::fabs(r - d) <= 0.5);
    }
    const std::int32_t fl = num::floorToInt32Sat(f);
    if (std::isfinite(f) && f > -2147483648.0f && f < 2147483647.0f)
        FUZZ_CHECK(fl == static_cast<std::int32_t>(std::floor(f)));
    return 0;
}
