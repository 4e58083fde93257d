// Achievements and analytics batches through the real server on both engines:
// progress that only rises, the eight ids, batches stored whole, and events
// pruned after the days they are kept.
#include <gtest/gtest.h>

#include "ApiEngineFixture.h"
#include "Storage.h"

namespace {

using lptest::call;
using nlohmann::json;

// Sends achievement progress and analytics batches to a running server and checks the answers, and
// for analytics also the number of events in the database. Both tests run once per storage engine.
// Their steps build on each other: each progress value is judged against what the earlier ones
// left, and the analytics counts rest on the first accepted batch, also after the restart with a
// moved clock.
class ProgressApi : public lptest::ApiOnEngine {};

TEST_P(ProgressApi, AchievementProgressIsClampedAndNeverGoesDown) {
    const auto a = lptest::signIn(*client), b = lptest::signIn(*client);
    const std::string path = "/api/v1/achievements/achievement_salon";
    struct Step {
        json sent;
        double stored;
        bool unlocked;
    };
    // The order matters, as the stored value is the highest so far after limiting to 0..100: 20
    // after 40 stays 40, 150 becomes 100 and unlocks, and a later 0 changes neither.
    const Step steps[] = {{40, 40, false},     {20, 40, false},  {-5, 40, false},
                          {62.5, 62.5, false}, {150, 100, true}, {0, 100, true}};
    for (const auto& s : steps) {
        const auto r = call(*client, "POST", path, a.token, json{{"progress", s.sent}}.dump());
        ASSERT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body, (json{{"id", "achievement_salon"}, {"progress", s.stored}, {"unlocked", s.unlocked}}))
            << s.sent;
    }
    const auto all = call(*client, "GET", "/api/v1/achievements", a.token).body["achievements"];
    ASSERT_EQ(all.size(), 8u) << all;
    // Ids without any report are listed too, with progress 0.
    for (const auto& item : all) EXPECT_EQ(item["progress"], item["id"] == "achievement_salon" ? 100.0 : 0.0) << item;
    const auto others = call(*client, "GET", "/api/v1/achievements", b.token);
    for (const auto& item : others.body["achievements"])
        EXPECT_EQ(item["progress"], 0.0) << "another account's progress is its own";
    lptest::expectError(call(*client, "POST", "/api/v1/achievements/achievement_nope", a.token, R"({"progress": 1})"),
                        404, "not_found");
    for (const char* bad : {R"({"progress": "50"})", R"({})", R"({"progress": null})"})
        lptest::expectError(call(*client, "POST", path, a.token, bad), 400, "bad_request");
}

// Valid as it stands, so a caller can spoil just the name or the time.
json event(const std::string& name, const std::string& at = "2026-12-24T10:05:00Z") {
    return {{"name", name}, {"param", "level"}, {"value", 3}, {"at", at}};
}

TEST_P(ProgressApi, AnalyticsBatchesAreStoredWholeAndPrunedAfterTheirDays) {
    const auto a = lptest::signIn(*client);
    // Opens the database itself, beside the server, so it counts what is really stored and not
    // what an answer claims.
    auto count = [&] { return lsrv::openStorage(db, 1)->analyticsCount(); };
    auto batch = [&](json events) {
        return call(*client, "POST", "/api/v1/analytics", a.token, json{{"events", events}}.dump());
    };
    const auto r = batch({event("level_up"), event("spin", "2026-12-24T10:05:00.250Z")});
    EXPECT_EQ(r.status, 202) << r.raw;
    EXPECT_EQ(r.body, (json{{"accepted", 2}}));
    // Three of these four batches start with a valid event, so storing events up to the first bad
    // one would show in the count below.
    for (const auto& bad : {json{event("ok"), event("late", "24/12/2026")}, json{event("")},
                            json{event("ok"), {{"name", "x"}, {"at", "2026-12-24T10:05:00"}}},
                            json{event("ok"), {{"name", "x"}, {"value", "3"}, {"at", "2026-12-24T10:05:00Z"}}}})
        lptest::expectError(batch(bad), 400, "bad_request");
    lptest::expectError(batch(json(std::vector<json>(201, event("many")))), 413, "payload_too_large");
    EXPECT_EQ(count(), 2) << "a refused batch stores nothing";

    // Three days on, with two days kept: the first batch is pruned.
    startServer({"--analytics-days", "2", "--clock-offset", std::to_string(3 * 86400)});
    // The clock is 3 x 86400 = 259200 s ahead. This event has the same "at" as the first one of
    // the pruned batch, yet it has to remain.
    EXPECT_EQ(batch({event("later")}).status, 202);
    EXPECT_EQ(count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ProgressApi, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, ProgressApi, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);

}  // namespace
