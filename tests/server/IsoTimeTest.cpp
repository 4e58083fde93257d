// ISO-8601 UTC times as the API writes and reads them.
#include <gtest/gtest.h>

#include "IsoTime.h"

namespace {

TEST(IsoTime, ReadsOnlyUtcTimesThatExist) {
    EXPECT_EQ(lsrv::isoUtc(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(lsrv::isoUtc(1'798'110'600), "2026-12-24T11:10:00Z");
    // 2028 is a leap year and 2026 is not, so 29 February is read in one and refused in the other.
    // A fraction is accepted but does not change the result: .123 gives the same whole second. Of
    // the offsets, +00:00 passes as UTC and +07:00 is refused, not converted.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"2026-12-24T11:10:00Z", 1'798'110'600},
        {"2026-12-24T11:10:00.123Z", 1'798'110'600},
        {"2026-12-24T11:10:00+00:00", 1'798'110'600},
        {"2028-02-29T00:00:00Z", 1'835'395'200},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-24T24:00:00Z", std::nullopt},
        {"2026-12-24T11:10:00", std::nullopt},
        {"2026-12-24T11:10:00+07:00", std::nullopt},
        {"2026-12-24T11:10:00.Z", std::nullopt},
        {"2026-12-24T11:10:00ZZ", std::nullopt},
        {"26-12-24T11:10:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(lsrv::parseIsoUtc(text), expected) << text;
}

}  // namespace
