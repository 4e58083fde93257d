// The gold leaderboard on both engines: scores only from the token's account,
// negative scores as 0, the best kept, top and own rank; ranks read from the
// bucket counts agree with counting every higher score.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ApiEngineFixture.h"
#include "SqlEngine.h"
#include "Storage.h"
#include "Tokens.h"

namespace {

using lptest::call;
using nlohmann::json;

class LeaderboardApi : public lptest::ApiOnEngine {
protected:
    // Only for posts that should succeed; the refused ones below use call directly, since this
    // expects a 200.
    json post(const std::string& token, const std::string& body) {
        const auto r = call(*client, "POST", "/api/v1/leaderboard/gold", token, body);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.body;
    }
};

TEST_P(LeaderboardApi, ScoresOnlyFromTheTokensAccountBestKeptNegativeAsZero) {
    const auto a = lptest::signIn(*client, R"({"displayName": "Ayu"})");
    const auto b = lptest::signIn(*client, R"({"displayName": "Budi"})");
    const auto c = lptest::signIn(*client, R"({"displayName": "Citra"})");
    const auto d = lptest::signIn(*client);
    EXPECT_EQ(post(a.token, R"({"score": 500})"), (json{{"best", 500}, {"rank", 1}}));
    EXPECT_EQ(post(b.token, R"({"score": 900})"), (json{{"best", 900}, {"rank", 1}}));
    // -50 counts as 0, which still earns an entry: rank 3, behind 900 and 500.
    EXPECT_EQ(post(c.token, R"({"score": -50})"), (json{{"best", 0}, {"rank", 3}}));
    EXPECT_EQ(post(a.token, R"({"score": 300})"), (json{{"best", 500}, {"rank", 2}})) << "the best stays";
    // Naming another account in the body changes nothing of it.
    EXPECT_EQ(post(a.token, json{{"score", 100'000}, {"accountId", b.id}, {"account", b.id}}.dump())["best"], 100'000);
    // Makes a tie with Budi's 900 for the checks on shared ranks.
    post(d.token, R"({"score": 900})");

    // Four accounts have scores by now, so top=3 must leave one out. The token decides whose entry
    // comes back as "me".
    const auto top = call(*client, "GET", "/api/v1/leaderboard/gold?top=3", b.token);
    ASSERT_EQ(top.status, 200) << top.raw;
    ASSERT_EQ(top.body["top"].size(), 3u) << top.raw;
    EXPECT_EQ(top.body["top"][0], (json{{"rank", 1}, {"displayName", "Ayu"}, {"score", 100'000}}));
    // Equal scores share a rank (their order goes by the second each was reached).
    std::set<std::string> tied;
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(top.body["top"][i]["rank"], 2);
        EXPECT_EQ(top.body["top"][i]["score"], 900);
        tied.insert(top.body["top"][i]["displayName"].get<std::string>());
    }
    // d signed in without a display name, so the name to expect is the one the server gave it.
    EXPECT_EQ(tied, (std::set<std::string>{"Budi", d.name}));
    EXPECT_EQ(top.body["me"], (json{{"rank", 2}, {"score", 900}}));
    // The ranks are 1, 2, 2, 4: a tie uses up the places it covers, so the next score does not get
    // 3.
    EXPECT_EQ(call(*client, "GET", "/api/v1/leaderboard/gold", c.token).body["me"], (json{{"rank", 4}, {"score", 0}}));
    const auto e = lptest::signIn(*client);
    const auto none = call(*client, "GET", "/api/v1/leaderboard/gold", e.token);
    // An account that never posted has no entry, which differs from Citra's score of 0, but it
    // still sees the whole list.
    EXPECT_TRUE(none.body["me"].is_null()) << none.raw;
    EXPECT_EQ(none.body["top"].size(), 4u);

    // Text, a fraction, no score at all, and a number one above the largest signed 64-bit value.
    for (const char* bad : {R"({"score": "5"})", R"({"score": 1.5})", R"({})", R"({"score": 9223372036854775808})"})
        lptest::expectError(call(*client, "POST", "/api/v1/leaderboard/gold", a.token, bad), 400, "bad_request");
    // 0 and 101 lie just outside the accepted range, and "5x" shows that a number with something
    // after it is not read as 5.
    for (const char* q : {"?top=0", "?top=101", "?top=x", "?top=5x"})
        lptest::expectError(call(*client, "GET", std::string("/api/v1/leaderboard/gold") + q, a.token), 400,
                            "bad_request");
    lptest::expectError(call(*client, "POST", "/api/v1/leaderboard/gold", {}, R"({"score": 1})"), 401, "unauthorized");
}

class LeaderboardStorage : public ::testing::TestWithParam<lptest::Engine> {};

TEST_P(LeaderboardStorage, RanksAgreeWithCountingEveryHigherScore) {
    lptest::TempDirTest temp;
    std::string url;
    LP_FRESH_STORAGE_OR_RETURN(url, GetParam(), temp.dir());
    auto storage = lsrv::openStorage(url, 2);
    // Scores over every size, many in one bucket, equal ones, the largest possible and 0.
    std::mt19937_64 rng(7);
    // Has values on both sides of 64 and 128, where a bucket could begin, and 2 to the power 62.
    // INT64_MAX and its neighbour must get different ranks, which they would lose if scores passed
    // through a double.
    std::vector<std::int64_t> scores = {
        0, 0, 1, 63, 64, 65, 127, 128, INT64_MAX, INT64_MAX - 1, 4'611'686'018'427'387'904};
    // Shifting by 1 to 63 clears the top bit, so the result is never negative as a signed number,
    // and the changing shift spreads the scores from tiny to huge. The fixed seed gives the same
    // scores on every run.
    for (int i = 0; i < 60; ++i) scores.push_back(static_cast<std::int64_t>(rng() >> (rng() % 63 + 1)));
    for (int i = 0; i < 30; ++i) scores.push_back(1'000'000 + static_cast<std::int64_t>(rng() % 5000));
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        ids.push_back(lsrv::newAccountId());
        // The rank check looks up ids[i] for scores[i], so both lists must keep the same order.
        ASSERT_TRUE(storage->createAccount(ids.back(), "P", lsrv::sha256Hex(ids.back()), 1));
        // Raised in two steps, so that entries move between buckets.
        storage->postGoldScore(ids.back(), scores[i] / 3, 1);
        storage->postGoldScore(ids.back(), scores[i], 2);
    }
    // Works out each rank the slow way, as one more than the number of higher scores, so equal
    // scores share a rank. The ASSERT ends only this lambda, not the test.
    auto expectRanks = [&](const char* when) {
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const auto higher = std::count_if(scores.begin(), scores.end(), [&](auto s) { return s > scores[i]; });
            const auto mine = storage->goldRankOf(ids[i]);
            ASSERT_TRUE(mine);
            EXPECT_EQ(mine->rank, higher + 1) << when << ": score " << scores[i];
        }
    };
    expectRanks("posted");
    // Wipes the bucket counts behind the storage's back. The scores stay, so correct ranks
    // afterwards show that the recount rebuilt the counts from them.
    lsrv::openSqlEngine(url, 1)->withSession(
        [](lsrv::SqlSession& s) { s.run("UPDATE leaderboard_gold_buckets SET entries = 0", {}); });
    storage->recountGoldLeaderboard();
    expectRanks("recounted");
    const auto top = storage->goldTop(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, INT64_MAX);
    EXPECT_EQ(top[2].rank, 3);
}

// A TEST_P class runs only where it is instantiated, so each of the two classes needs a line for
// each engine.
INSTANTIATE_TEST_SUITE_P(Sqlite, LeaderboardApi, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, LeaderboardApi, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Sqlite, LeaderboardStorage, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, LeaderboardStorage, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);

}  // namespace
