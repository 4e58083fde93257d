// The server's checks of outside texts: display names, coupon codes, prizes,
// days, counts and ISO moments. What is accepted is accepted again as itself;
// a moment that reads prints as a text that reads as the same moment; the
// server and the game agree on what is UTF-8.
#include <chrono>
#include <cstring>
#include <string>

#include "../FuzzCheck.h"
#include "IsoTime.h"
#include "Validation.h"
#include "game/cloud/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);

    const bool utf8 = lsrv::isValidUtf8(text);
    FUZZ_CHECK(utf8 == game::cloud::isValidUtf8({data, size}));

    const lsrv::Checked name = lsrv::checkDisplayName(text);
    FUZZ_CHECK(name.ok == name.why.empty());
    if (name.ok) {
        FUZZ_CHECK(utf8 && !name.value.empty() && text.find(name.value) != std::string_view::npos);
        const lsrv::Checked again = lsrv::checkDisplayName(name.value);
        FUZZ_CHECK(again.ok && again.value == name.value);
    }

    const lsrv::Checked code = lsrv::checkCouponCode(text);
    FUZZ_CHECK(code.ok == code.why.empty());
    FUZZ_CHECK(lsrv::couldBeCouponCode(text) == code.ok);
    if (code.ok) FUZZ_CHECK(utf8 && code.value == text && size <= lsrv::kMaxCodeBytes);

    std::string why;
    if (auto prize = lsrv::parsePrize(text, why)) {
        FUZZ_CHECK(*prize >= 1 && *prize <= lsrv::kMaxPrize);
        FUZZ_CHECK(std::to_string(*prize) == text || text.front() == '0');
    } else {
        FUZZ_CHECK(!why.empty());
    }
    if (auto n = lsrv::parsePositive(text)) FUZZ_CHECK(*n >= 1 && std::to_string(*n).size() <= size);

    if (lsrv::isIsoDate(text)) {
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) FUZZ_CHECK(text[i] >= '0' && text[i] <= '9');
        FUZZ_CHECK(lsrv::parseIsoUtc(std::string(text) + "T00:00:00Z").has_value());
    }

    if (auto t = lsrv::parseIsoUtc(text)) {
        const std::string printed = lsrv::isoUtc(*t);
        FUZZ_CHECK(lsrv::parseIsoUtc(printed) == t);
        // Without fractions or a leap second, the text is the printed one up to the zone's spelling.
        if (size >= 20 && text[19] == 'Z' && text[10] == 'T' && text.substr(17, 2) != "60") FUZZ_CHECK(printed == text);
    }

    // Any moment of years 0 to 9999 prints and reads back.
    std::int64_t seconds = 0;
    std::memcpy(&seconds, data, std::min(size, sizeof seconds));
    constexpr std::int64_t kFirst = -62167219200;  // 0000-01-01T00:00:00Z
    constexpr std::int64_t kSpan = 253402300800 - kFirst;
    seconds = kFirst + (seconds % kSpan + kSpan) % kSpan;
    FUZZ_CHECK(lsrv::parseIsoUtc(lsrv::isoUtc(seconds)) == seconds);
    return 0;
}
