// The save document's checks: a downloaded document is accepted only whole,
// each wrong field refuses all of it, the time of saving is tested against
// the present (UTC when the copy says it), and the day's flags count only on
// the day they were saved. The base64 of the saved games comes back exact.
#include "game/cloud/SaveDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "game/cloud/Base64.h"

namespace {

using namespace game::cloud;
using nlohmann::json;

// Builds a valid save document, changes a field or two, dumps it to text and passes it with a
// fixed device context to checkDocument, then compares the verdict and the values read. The
// verdicts tell apart text with no gold (NoData), a wrong field (DataError), a time ahead of the
// device (Cheating) and a usable copy (Accepted). The present comes from the context, so the
// results do not depend on when the tests run. The last test sends bytes through base64 and back.
constexpr double kMinutesPerDay = 24 * 60;

// Ticks divided by the ticks in a minute give the unit of TickTime. The parse result is
// dereferenced unchecked, so pass only text that parses.
double minutesAt(const char* iso) {
    return static_cast<double>(*eng::Clock::parseIso(iso)) / (60.0 * eng::Clock::kTicksPerSecond);
}

// The device: 2026-03-05 10:00 local, UTC+7; one performer list of 5, stages 4; two records.
CheckContext context() {
    CheckContext c;
    c.now.localMinutes = minutesAt("2026-03-05T10:00:00");
    // UTC+7 puts the device at 03:00 UTC on the same date.
    c.now.utcMinutes = c.now.localMinutes - 7 * 60;
    c.now.localText = "2026-03-05 10:00:00";
    c.performers = 5;
    c.stages = 4;
    // The first limit caps the middle number of a record: the refusal test below sends "150; 6; 3"
    // against this 5 and "900; 4; 1" against the 3 of UpgGOManager211.
    c.records["UpgGOManager100"] = {5, 5};
    c.records["UpgGOManager211"] = {3, 5};
    return c;
}

// Fifteen digits keep the fractions of a minute that the rounding cases below depend on.
std::string minutesText(double m) { return eng::num::formatDouble(m, 15); }

// A document as the game uploads it, saved a minute ago.
json goodDocument() {
    // The lists must fit the context: five flags in LintDCh for its 5 performers, four in LintDSt
    // for its 4 stages. Change one side and the other has to follow, or the document is refused.
    const CheckContext c = context();
    return json{{"LintDG", "12345"},
                {"LintDStr", "17"},
                {"UpgGOManager100", "150; 2; 3"},
                {"UpgGOManager211", "900; 0; 5"},
                {"LintDKuc", "1"},
                {"LintDCh", "1; 0; 1; 0; 1; "},
                {"LintDSt", "1; 1; 0; 1; "},
                {"LintDDailyCol", 7},
                {"LintDWheel", "1"},
                {"LintDDayRew", "0"},
                {"SaveTime", "2026-03-05 09:59:00"},
                {"TickTime", minutesText(c.now.localMinutes - 1)}};
}

TEST(SaveDocument, AnUploadedDocumentIsReadBackWithEveryValue) {
    json doc = goodDocument();
    doc.erase("TickTime");
    // TickTime was erased so that the stamp has to supply it. The stamp also replaces the 09:59 of
    // SaveTime with the device's local text, which is why 10:00 is expected below.
    stampForUpload(doc, context().now, 7);
    const CheckResult r = checkDocument(doc.dump(), context());
    // A failed ASSERT leaves the test here, before the document that a refusal does not carry is
    // dereferenced.
    ASSERT_EQ(r.verdict, Verdict::Accepted) << r.why;
    const CheckedDocument& d = *r.document;
    EXPECT_EQ(d.gold, 12345);
    EXPECT_EQ(d.stars, 17);
    EXPECT_EQ(d.records.size(), 2u);
    EXPECT_EQ(d.luckyCat, "1");
    EXPECT_EQ(d.performers, "1; 0; 1; 0; 1; ");
    EXPECT_EQ(d.stages, "1; 1; 0; 1; ");
    EXPECT_EQ(d.calendarDays, 7);
    EXPECT_EQ(d.wheel, "1");
    EXPECT_EQ(d.calendarClaimed, "0");
    // The shown time keeps the quotes of its JSON form.
    EXPECT_EQ(d.saveTimeShown, "\"2026-03-05 10:00:00\"");
    EXPECT_TRUE(d.doc.contains("TickTimeUtc"));
    EXPECT_EQ(d.doc["LintDDailyCol"], 7);
}

TEST(SaveDocument, OnlyGoldAndSaveTimeLoadAndLeaveTheRestUnset) {
    // SaveTime is "x" on purpose: it has to be present as text but need not read as a date.
    const CheckResult r = checkDocument(R"({"LintDG":"5","SaveTime":"x"})", context());
    ASSERT_EQ(r.verdict, Verdict::Accepted) << r.why;
    EXPECT_EQ(r.document->gold, 5);
    // The optionals are tested for presence, not value, so a stored 0 would fail here as well.
    EXPECT_FALSE(r.document->stars || r.document->performers || r.document->calendarDays || r.document->wheel);
    EXPECT_TRUE(r.document->records.empty());
}

TEST(SaveDocument, ATimeOfSavingInTheFutureIsCheatingUnlessItRoundsToNow) {
    const CheckContext c = context();
    struct Case {
        const char* what;
        double localAhead, utcAhead;  // minutes ahead of the device; NaN: field absent
        Verdict verdict;
    };
    const double none = std::nan("");
    // Whole minutes decide: 20/60 is 0.33 and rounds to 0, so it passes, while 40/60 is 0.67 and
    // rounds to 1. Once a UTC time is there it decides alone: 60 ahead in local time passes with
    // UTC at -5, and 90 behind fails with UTC at +10.
    const Case cases[] = {
        {"ten minutes ahead", 10, none, Verdict::Cheating},
        {"twenty seconds ahead", 20.0 / 60, none, Verdict::Accepted},
        {"forty seconds ahead", 40.0 / 60, none, Verdict::Cheating},
        {"an hour ahead in local time, from a zone further east", 60, -5, Verdict::Accepted},
        {"ahead in UTC though behind in local time", -90, 10, Verdict::Cheating},
    };
    for (const Case& k : cases) {
        json doc = goodDocument();
        doc["TickTime"] = minutesText(c.now.localMinutes + k.localAhead);
        // NaN never equals itself, so only isnan can recognise the marker. The good document has
        // no TickTimeUtc, so skipping this line leaves the field absent.
        if (!std::isnan(k.utcAhead)) doc["TickTimeUtc"] = minutesText(c.now.utcMinutes + k.utcAhead);
        const CheckResult r = checkDocument(doc.dump(), c);
        EXPECT_EQ(r.verdict, k.verdict) << k.what << ": " << r.why;
    }
}

TEST(SaveDocument, EachWrongFieldRefusesTheWholeDocument) {
    struct Case {
        const char* field;
        json value;  // null: the field is removed
    };
    // Some values are well formed but out of range: twenty nines exceed the 64-bit maximum of
    // 9223372036854775807, 3000000000 exceeds the 32-bit 2147483647, and six flags are one more
    // than the context's five performers. UpgGOManager199 has a plausible name but no entry in the
    // context's records.
    const Case cases[] = {
        {"LintDG", "12a"},
        {"LintDG", "99999999999999999999"},
        {"LintDG", 1.5},
        {"LintDStr", "x"},
        {"LintDStr", "3000000000"},
        {"UpgGOManager100", "abc"},
        {"UpgGOManager100", "150; 2"},
        {"UpgGOManager100", "-1; 2; 3"},
        {"UpgGOManager100", "150; 6; 3"},
        {"UpgGOManager100", "150; 2; 0"},
        {"UpgGOManager211", "900; 4; 1"},
        {"UpgGOManager100", 150},
        {"UpgGOManager9zz", "1; 1; 1"},
        {"UpgGOManager199", "1; 1; 1"},
        {"LintDDailyCol", -3},
        {"LintDDailyCol", 99},
        {"LintDDailyCol", "seven"},
        {"LintDKuc", "yes"},
        {"LintDCh", "1; 2; 1; "},
        {"LintDCh", "1; 1; 1; 1; 1; 1; "},
        {"LintDCh", ""},
        {"LintDSt", 1},
        {"LintDWheel", "2"},
        {"LintDDayRew", true},
        {"TickTime", "soon"},
        {"TickTime", -5},
        {"TickTimeUtc", "later"},
        {"SaveTime", nullptr},
        {"SaveTime", 20260305},
        {"SaveTime", "a\nb"},
        {"SaveTime", std::string(65, '1')},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case, so that a refusal can come only from the one field changed.
        json doc = goodDocument();
        if (k.value.is_null()) doc.erase(k.field);
        else doc[k.field] = k.value;
        const CheckResult r = checkDocument(doc.dump(), context());
        EXPECT_EQ(r.verdict, Verdict::DataError) << k.field << " = " << k.value.dump();
        EXPECT_FALSE(r.document) << k.field;
    }
    json big = goodDocument();
    // The padding alone is as long as the limit, so the dump is longer. An unknown field by itself
    // would merely be dropped, which leaves the size as the reason for the refusal.
    big["pad"] = std::string(kMaxDocumentBytes, '0');
    EXPECT_EQ(checkDocument(big.dump(), context()).verdict, Verdict::DataError) << "a document beyond a megabyte";
}

TEST(SaveDocument, TextWithoutGoldIsNoData) {
    // Gold is the mark of a save: the last text is valid JSON with a SaveTime and still counts as
    // no data, whereas gold that is present but malformed is a DataError.
    for (const char* text : {"", "[]", "\"LintDG\"", "{\"LintDG\":", "not json", R"({"SaveTime":"x"})"})
        EXPECT_EQ(checkDocument(text, context()).verdict, Verdict::NoData) << text;
}

TEST(SaveDocument, TodaysFlagsCountOnlyFromACopySavedToday) {
    const CheckContext c = context();
    struct Case {
        const char* what;
        double savedAgo;  // minutes; NaN: no time of saving
        bool kept;
    };
    // The calendar day counts, not the hours passed: 11 hours before 10:00 is 23:00 on the day
    // before, so those flags go although less than a day has gone by. Without TickTime the day is
    // unknown and the flags go too.
    const Case cases[] = {
        {"saved an hour ago", 60, true},
        {"saved yesterday evening", 11 * 60, false},
        {"saved a week ago", 7 * kMinutesPerDay, false},
        {"no time of saving", std::nan(""), false},
    };
    for (const Case& k : cases) {
        json doc = goodDocument();
        if (std::isnan(k.savedAgo)) doc.erase("TickTime");
        else doc["TickTime"] = minutesText(c.now.localMinutes - k.savedAgo);
        const CheckResult r = checkDocument(doc.dump(), c);
        ASSERT_EQ(r.verdict, Verdict::Accepted) << k.what << ": " << r.why;
        EXPECT_EQ(r.document->wheel.has_value(), k.kept) << k.what;
        EXPECT_EQ(r.document->calendarClaimed.has_value(), k.kept) << k.what;
        // A stale day costs only the daily flags; the balance still loads.
        EXPECT_EQ(r.document->gold, 12345) << k.what;
    }
}

TEST(SaveDocument, FieldsTheGameDoesNotKnowAreDropped) {
    json doc = goodDocument();
    doc["Junk"] = "x";
    const CheckResult r = checkDocument(doc.dump(), context());
    ASSERT_EQ(r.verdict, Verdict::Accepted) << r.why;
    EXPECT_FALSE(r.document->doc.contains("Junk"));
    // Equal sizes show that nothing but the unknown field was removed.
    EXPECT_EQ(r.document->doc.size(), goodDocument().size());
}

TEST(Base64, BytesComeBackExactAndOnlyStrictTextIsRead) {
    // Lengths 0 to 4 meet each remainder of division by 3, and so each padding: none, two signs
    // for remainder 1, one for remainder 2.
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 1000u}) {
        std::vector<std::uint8_t> bytes(n);
        // 37 is odd, so the pattern runs through all 256 byte values before it repeats; the
        // 1000-byte case contains every one.
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const std::string text = toBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(fromBase64(text), bytes) << n;
    }
    EXPECT_EQ(toBase64(std::vector<std::uint8_t>{'M', 'a', 'n'}), "TWFu");
    EXPECT_EQ(toBase64(std::vector<std::uint8_t>{'M'}), "TQ==");
    // The last two have correct length and padding but leave unused bits set: R is 17, binary
    // 010001, where a single byte needs the low four bits zero, as in the Q (16) of "TQ==".
    // Accepting them would give the same bytes two spellings.
    for (const char* bad : {"TQ=", "TQ==TQ==", "T===", "TW Fu", "TW\nFu", "TWF*", "=QTW", "TR==", "IAf="})
        EXPECT_FALSE(fromBase64(bad)) << bad;
}

}  // namespace
