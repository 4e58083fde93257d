// The save document's fast text form must be the library's compact dump, byte for byte.
#include <gtest/gtest.h>

#include "game/core/SaveDocumentText.h"

namespace {

// Compares compactDocumentText with nlohmann's own dump() over documents that cover nesting,
// escapes, non-ASCII text and each kind of scalar, then covers the one input where the two differ
// on purpose.
TEST(SaveDocumentText, MatchesTheLibrarysCompactDump) {
    const nlohmann::json docs[] = {
        nlohmann::json::object(),
        {{"LintDG", "9000000000"}, {"LintDStr", "12"}, {"UpgGOManager30", "1500; 2; 3"}, {"LintDCh", "1; 0; 1; "}},
        {{"LintDDailyCol", 12},
         {"SaveTime", "2026-03-05 10:00:00"},
         {"ratio", 0.25},
         {"flag", true},
         {"none", nullptr}},
        {{"quote\"key", "back\\slash"}, {"line", "a\nb\tc"}, {"accent", "caf\u00e9"}, {"nested", {{"x", "1"}}}},
        {{"list", {1, "two"}}},
    };
    for (const auto& d : docs) EXPECT_EQ(game::compactDocumentText(d), d.dump()) << d.dump();
}

TEST(SaveDocumentText, BrokenUtf8IsReplacedInsteadOfThrowing) {
    // A lone 0xff byte is not valid UTF-8. A default dump() throws on it, while this text form
    // writes U+FFFD, the bytes ef bf bd, in its place.
    nlohmann::json d = {{"name", std::string("ok\xff")}};
    EXPECT_EQ(game::compactDocumentText(d), "{\"name\":\"ok\xef\xbf\xbd\"}");
}

}  // namespace
