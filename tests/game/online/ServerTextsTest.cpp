/*
 * Checks the functions that turn a server's plain text answers into versions, integers, dates,
 * hours and readable text, and the one that normalizes a server address. They are called directly
 * with literal inputs, so neither a game nor a server runs and the tests share no state. Input
 * that does not fit comes back as an empty optional, which the tables expect as nullopt. The zone
 * test chains its functions: the device's local and UTC hours give an offset, the server's hour is
 * moved into the device's zone, and the result decides whether it is the event hour.
 */
#include "game/online/ServerTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/online/OnlineSettings.h"

namespace {

using namespace game::online;

// -1, 0, 1 for a < b, a == b, a > b; nullopt when either is not a version.
std::optional<int> order(const std::string& a, const std::string& b) {
    // Both texts are parsed before anything is compared, so one unreadable side makes the whole
    // answer nullopt, whichever side it is.
    auto va = parseVersion(a), vb = parseVersion(b);
    if (!va || !vb) return std::nullopt;
    const int c = compareVersions(*va, *vb);
    // Reduced to -1, 0 or 1, so the table relies on the sign of compareVersions and not on its
    // size.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(ServerTexts, VersionsComparePartByPartAndAMissingPartIsLower) {
    struct Case {
        const char *a, *b;
        std::optional<int> want;
    };
    const Case cases[] = {
        {"1.4", "1.4.1", -1},
        {"1.4.1", "1.4.1", 0},
        {"1.2", "1.2.0", -1},  // a missing part is lower than a present 0
        {"1.10", "1.9", 1},    // numbers, not texts
        {"2.0.0.1", "2.0.0", 1},
        {"1.4.1", "\xEF\xBB\xBF 1.4.1\r\n", 0},  // a byte-order mark and blanks around the body
        {"1.4", "1", std::nullopt},              // one part only
        {"1.4", "1.2.3.4.5", std::nullopt},      // five parts
        {"1.4", "<html>Not Found</html>", std::nullopt},
        {"1.4", "1..4", std::nullopt},
        {"1.4", "1.-4", std::nullopt},
        {"1.4", "1.4a", std::nullopt},
        {"1.4", "1.99999999999", std::nullopt},  // beyond a 32-bit part
        {"1.4", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(order(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

// A byte-order mark and blanks around the number are dropped, but a blank or letter inside it
// refuses the whole text. Twenty nines exceed even 64 bits and are refused rather than wrapped.
TEST(ServerTexts, IntegersAndDatesAreCheckedAndNeverThrow) {
    EXPECT_EQ(parseInteger("17"), 17);
    EXPECT_EQ(parseInteger("\xEF\xBB\xBF"
                           "17\r\n"),
              17);
    EXPECT_EQ(parseInteger(" -3 "), -3);
    EXPECT_EQ(parseInteger("1 7"), std::nullopt);
    EXPECT_EQ(parseInteger("17h"), std::nullopt);
    EXPECT_EQ(parseInteger("+-66"), std::nullopt);  // one sign only
    EXPECT_EQ(parseInteger("99999999999999999999"), std::nullopt);
    EXPECT_EQ(parseInteger(""), std::nullopt);

    const auto d = parseServerDate("24;12;2026\n");
    // Stops the test here when there is no date, since the next lines dereference it.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->day, 24);
    EXPECT_EQ(d->month, 12);
    EXPECT_EQ(d->year, 2026);
    // Fields after the third are ignored, while fewer than three, or one that is no number, give
    // no date.
    EXPECT_TRUE(parseServerDate("1;2;2027;extra"));
    EXPECT_FALSE(parseServerDate("24;12"));
    EXPECT_FALSE(parseServerDate("24;x;2026"));
    EXPECT_FALSE(parseServerDate("<html>500</html>"));
}

// The server names its hour in UTC+7. In the UTC-5 row it says 5, which is 22 in UTC and so 17 on
// the device. In the rows below, converted hours 17 and 18 count as the event, 0 and 19 do not.
TEST(ServerTexts, TheEventHourComesInTheEveningOfEveryZone) {
    struct Case {
        int zone;        // hours east of UTC
        int localHour;   // the device's hour
        int serverHour;  // what the server says (UTC+7)
        bool cat;
    };
    const Case cases[] = {
        {7, 17, 17, true},                        // the server's own zone
        {0, 17, 0, true},                         // UTC+0 at 17:30: the server's hour has wrapped to 0
        {7, 0, 0, false},                         // UTC+7 just after midnight
        {8, 17, 16, true},                        // UTC+8
        {-5, 17, 5, true},                        // UTC-5 at 17:10
        {1, 18, 0, true},                         // UTC+1 at 18:xx
        {7, 19, 19, false},                       // after the event
        {-10, 17, 10, true}, {14, 17, 10, true},  // the eastmost zone
    };
    for (const Case& c : cases) {
        // The remainder of a negative number is negative in C++, so 24 is added before the second
        // remainder: local hour 0 in UTC+7 gives -7, then 17.
        const int utcHour = ((c.localHour - c.zone) % 24 + 24) % 24;
        // UTC-10 and UTC+14 read the same hours: the offset is known up to whole days.
        const int offset = zoneOffsetHours(c.localHour, utcHour);
        // Both hours are 17 and 3 for UTC-10 and for UTC+14, so either offset is accepted: they
        // differ by exactly 24.
        EXPECT_TRUE(offset >= -12 && offset <= 14 && (offset - c.zone) % 24 == 0) << "zone " << c.zone;
        const int h = serverHourInDeviceZone(c.serverHour, c.localHour, utcHour);
        // The conversion has to wrap at midnight, so the result must again be an hour of the day.
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 24);
        EXPECT_EQ(isEventHour(h), c.cat) << "zone " << c.zone << " local " << c.localHour << " server " << c.serverHour;
    }
}

TEST(OnlineSettings, ServerAddressesAreWebAddressesWithoutATrailingSlash) {
    // All slashes at the end go, not just one, while a path such as /base stays. A missing scheme
    // or host, another scheme, a blank, a line break, a query or a fragment refuses the address.
    EXPECT_EQ(normalizeServerUrl("http://127.0.0.1:8480/"), "http://127.0.0.1:8480");
    EXPECT_EQ(normalizeServerUrl("https://game.example/base//"), "https://game.example/base");
    for (const char* bad : {"", "127.0.0.1:8480", "ftp://host", "http://", "http:///x", "http://host name",
                            "http://host/\n", "file:///etc/passwd", "http://host/?q=1", "http://host#x"})
        EXPECT_EQ(normalizeServerUrl(bad), std::nullopt) << bad;
}

}  // namespace

namespace {

TEST(ServerTexts, OnlyValidUtf8WithoutControlCharactersIsAReadableText) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> want;
    };
    // The NUL row gives its length of 5, because a string built from the bare literal would end at
    // the NUL. The C1 row is well-formed UTF-8 for U+0085, so it is refused for the character and
    // not for its encoding.
    const Case cases[] = {
        {"plain lines", "Mantap bang!\r\nLagi dong!\tya\n", "Mantap bang!\r\nLagi dong!\tya\n"},
        {"a byte-order mark goes", "\xEF\xBB\xBFHalo", "Halo"},
        {"accents, CJK and emoji", "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB5",
         "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB5"},
        {"empty", "", ""},
        {"a NUL", std::string("ab\0cd", 5), std::nullopt},
        {"an escape", "a\x1b[31m", std::nullopt},
        {"DEL", "a\x7f", std::nullopt},
        {"a C1 control", "a\xC2\x85", std::nullopt},
        {"a lone continuation byte", "a\x80z", std::nullopt},
        {"a cut sequence at the end", "a\xE6\x97", std::nullopt},
        {"an overlong slash", "\xC0\xAF", std::nullopt},
        {"an overlong three bytes", "\xE0\x80\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"an image's first bytes", "\x89PNG\r\n\x1a\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = readableText(c.text);
        // Copied into an optional string so both sides have one type. An empty text must come back
        // as an empty text, which is a different answer from the nullopt of a refused one.
        EXPECT_EQ(got ? std::optional<std::string>(std::string(*got)) : std::nullopt, c.want) << c.name;
    }
}

}  // namespace
