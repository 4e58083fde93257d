// Saved games through the real server, on SQLite and on PostgreSQL: two
// devices of one account, accounts kept apart, the checks of a commit, kept
// versions and the operator's list and restore.
#include <gtest/gtest.h>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "StorageTestSupport.h"

namespace {

using lptest::call;
using nlohmann::json;

// Commits, reads and restores saved games through a real server, with a fresh database and server
// process for each test and engine. Tests write with put, which goes over HTTP, and look at kept
// versions with admin, which is given the same database, so both views can be compared. Version
// numbers carry the checks: a commit names the version it started from, and the answer tells which
// one is current afterwards.
class SaveApi : public ::testing::TestWithParam<lptest::Engine> {
protected:
    void SetUp() override {
        LP_FRESH_STORAGE_OR_RETURN(db, GetParam(), temp.dir());
        server = std::make_unique<lptest::ServerProcess>(
            std::vector<std::string>{"--db", db, "--rate-per-account", "0", "--rate-per-address", "0"});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which uses client
        // without a check. The client comes after this, as it needs the port of a running server.
        ASSERT_TRUE(server->running()) << server->errors();
        client = std::make_unique<httplib::Client>(server->host(), server->port());
    }

    // baseVersion is JSON so that a test can pass null, for a device that knows no earlier
    // version, as well as a number.
    lptest::ApiReply put(const std::string& token, const std::string& name, json baseVersion, std::int64_t played,
                         const std::string& data, const std::string& description = "Lintar") {
        return call(
            *client, "PUT", "/api/v1/saves/" + name, token,
            json{{"baseVersion", baseVersion}, {"playedTimeMs", played}, {"description", description}, {"data", data}}
                .dump());
    }
    lptest::AdminResult admin(std::vector<std::string> args) { return lptest::admin(db, std::move(args), temp.dir()); }

    // Declared first and so destroyed last: the folder outlives the client and the server process
    // that may still use files in it.
    lptest::TempDirTest temp;
    std::string db;
    std::unique_ptr<lptest::ServerProcess> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_P(SaveApi, TwoDevicesTheLongerPlayedWinsAndTheOtherIsKept) {
    const auto a = lptest::signIn(*client);
    auto r = put(a.token, "main", nullptr, 60'000, "QUFB");  // "AAA"
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body, (json{{"outcome", "committed"}, {"version", 1}, {"playedTimeMs", 60'000}}));

    // Both devices start from version 1; the phone commits first with more play.
    r = put(a.token, "main", 1, 120'000, "UEhPTkU=");  // "PHONE"
    EXPECT_EQ(r.body["outcome"], "committed");
    EXPECT_EQ(r.body["version"], 2);
    r = put(a.token, "main", 1, 90'000, "TEFQVE9Q");  // "LAPTOP", played less
    // Base 1 is no longer current, so play time decides: 90,000 is less than 120,000 and version 2
    // stays. The answer describes the winner, while the losing document is kept as version 3.
    EXPECT_EQ(r.body, (json{{"outcome", "kept_server"}, {"version", 2}, {"playedTimeMs", 120'000}}));
    auto read = call(*client, "GET", "/api/v1/saves/main", a.token);
    ASSERT_EQ(read.status, 200) << read.raw;
    EXPECT_EQ(read.body["data"], "UEhPTkU=");
    EXPECT_EQ(read.body["version"], 2);
    EXPECT_EQ(read.body["description"], "Lintar");
    // Twenty characters is the length of a UTC time to the second, such as 2026-12-24T10:05:00Z.
    EXPECT_EQ(read.body["modifiedAt"].get<std::string>().size(), 20u) << read.raw;

    // A stale commit that played longer wins; a null base over an existing save is a conflict too.
    r = put(a.token, "main", 1, 200'000, "TEFQVE9QMg==");
    EXPECT_EQ(r.body["outcome"], "committed");
    const auto longest = r.body["version"].get<int>();
    EXPECT_EQ(longest, 4) << "the kept laptop document is version 3";
    // Loses with 10 against 200,000, but is stored all the same and takes version 5.
    EXPECT_EQ(put(a.token, "main", nullptr, 10, "TkVX").body["outcome"], "kept_server");
    // Base 2 is stale as version 4 is current, and the play times are equal, so this becomes
    // version 6.
    EXPECT_EQ(put(a.token, "main", 2, 200'000, "VElF").body["outcome"], "committed") << "a tie goes to the incoming";

    const auto list = call(*client, "GET", "/api/v1/saves", a.token);
    ASSERT_EQ(list.body["saves"].size(), 1u) << list.raw;
    EXPECT_EQ(list.body["saves"][0]["playedTimeMs"], 200'000);
    EXPECT_FALSE(list.body["saves"][0].contains("data"));

    // The losing commits, 90000 and 10, must be in the list as well as the winners.
    const auto versions = admin({"saves", "list", a.id});
    EXPECT_EQ(versions.exitCode, 0) << versions.err;
    for (const char* v : {"60000", "120000", "90000", "200000", "10"})
        EXPECT_NE(versions.out.find(v), std::string::npos) << v << "\n" << versions.out;
    const auto restored = admin({"saves", "restore", a.id, "main", "3"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    read = call(*client, "GET", "/api/v1/saves/main", a.token);
    EXPECT_EQ(read.body["data"], "TEFQVE9Q") << "the laptop's document is back";
    EXPECT_EQ(read.body["playedTimeMs"], 90'000);
    // Six versions exist by now. A restore gets a new, higher number, so a device that still holds
    // version 6 is seen as out of date.
    EXPECT_GT(read.body["version"].get<int>(), 6);
    // Code 1 stands for a version, save or account that does not exist, code 2 for an argument
    // that is not a number.
    EXPECT_EQ(admin({"saves", "restore", a.id, "main", "99"}).exitCode, 1);
    EXPECT_EQ(admin({"saves", "restore", a.id, "nothing", "1"}).exitCode, 1);
    EXPECT_EQ(admin({"saves", "restore", "no-such-account", "main", "1"}).exitCode, 1);
    EXPECT_EQ(admin({"saves", "restore", a.id, "main", "x"}).exitCode, 2);
    EXPECT_EQ(admin({"saves", "list", "no-such-account"}).exitCode, 1);
}

TEST_P(SaveApi, AnotherAccountCannotReadOverwriteOrListASave) {
    const auto a = lptest::signIn(*client), b = lptest::signIn(*client);
    ASSERT_EQ(put(a.token, "main", nullptr, 5000, "QUFB").status, 200);
    lptest::expectError(call(*client, "GET", "/api/v1/saves/main", b.token), 404, "not_found");
    EXPECT_TRUE(call(*client, "GET", "/api/v1/saves", b.token).body["saves"].empty());
    // The same name under b's token is b's own saved game.
    const auto r = put(b.token, "main", nullptr, 999'999, "QkJC");
    EXPECT_EQ(r.body["outcome"], "committed");
    // Numbers start at 1 for each account, so b's first commit is not affected by a's save of the
    // same name.
    EXPECT_EQ(r.body["version"], 1);
    const auto mine = call(*client, "GET", "/api/v1/saves/main", a.token);
    EXPECT_EQ(mine.body["data"], "QUFB");
    EXPECT_EQ(mine.body["playedTimeMs"], 5000);
    lptest::expectError(call(*client, "GET", "/api/v1/saves/main"), 401, "unauthorized");
    // The body {} lacks required fields and would be a 400 with a good token; the 401 shows that
    // the token is judged first.
    lptest::expectError(call(*client, "PUT", "/api/v1/saves/main", std::string(64, 'a'), "{}"), 401, "unauthorized");
}

TEST_P(SaveApi, BadCommitsAreRefusedAndStoreNothing) {
    const auto a = lptest::signIn(*client);
    const json good = {{"baseVersion", nullptr}, {"playedTimeMs", 1}, {"description", "d"}, {"data", "QUFB"}};
    // A discarded value means "leave the key out". Null cannot serve as that mark, since it is a
    // valid baseVersion.
    auto with = [&](const char* key, json value) {
        json j = good;
        if (value.is_discarded()) j.erase(key);
        else j[key] = value;
        return j.dump();
    };
    // Each entry breaks one thing, often just past a limit: a description of 201 characters where
    // 200 fit, a base of 0 where versions start at 1, or "QUF", whose length is not a multiple of
    // four.
    const std::pair<std::string, std::string> cases[] = {
        {"main", with("playedTimeMs", -1)},
        {"main", with("playedTimeMs", "60")},
        {"main", with("playedTimeMs", json(json::value_t::discarded))},
        {"main", with("baseVersion", "1")},
        {"main", with("baseVersion", 0)},
        {"main", with("data", "not base64!")},
        {"main", with("data", "QUF")},
        {"main", with("data", "")},
        {"main", with("data", json(json::value_t::discarded))},
        {"main", with("description", std::string(201, 'x'))},
        {"main", with("description", 7)},
        {"main", "[1, 2]"},
        {std::string(65, 'n'), good.dump()},
        {"bad%20name", good.dump()},
        {"semi;colon", good.dump()},
    };
    for (const auto& [name, body] : cases)
        lptest::expectError(call(*client, "PUT", "/api/v1/saves/" + name, a.token, body), 400, "bad_request");
    // One look at the end is enough: a single stored commit out of all the cases would show up
    // here.
    EXPECT_TRUE(call(*client, "GET", "/api/v1/saves", a.token).body["saves"].empty());
    EXPECT_EQ(put(a.token, "main", nullptr, 1, "QUFB", std::string(200, 'x')).status, 200) << "200 characters fit";

    // A 100 kB document is fine (more than other bodies may carry); beyond 2 MiB is not.
    const std::string big(100'000, 'A');
    // The length is a multiple of four, so a run of the letter A is valid base64 without padding.
    EXPECT_EQ(put(a.token, "besar", nullptr, 1, big).status, 200);
    EXPECT_EQ(call(*client, "GET", "/api/v1/saves/besar", a.token).body["data"], big);
    // Only the headers of a larger one are sent: it is refused before its body is read.
    const std::string head =
        "PUT /api/v1/saves/besar HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + a.token +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(2 * 1024 * 1024 + 1) + "\r\n\r\n";
    // Announces 2,097,153 bytes, one more than 2 MiB, and sends none of them; a server that waited
    // for the body would have nothing to answer.
    const std::string answer = lptest::rawExchange(server->port(), head);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_NE(answer.find("payload_too_large"), std::string::npos) << answer;
    httplib::Client other(server->host(), server->port());
    // 70,000 bytes are too many here although 100,000 were accepted for a saved game, so the limit
    // depends on the route.
    lptest::expectError(call(other, "POST", "/api/v1/coupons/redeem", a.token, std::string(70'000, ' ')), 413,
                        "payload_too_large");
    // Still version 1, so the refused upload left no trace.
    EXPECT_EQ(call(other, "GET", "/api/v1/saves/besar", a.token).body["version"], 1);
}

TEST_P(SaveApi, KeepsTheLastTenVersions) {
    const auto a = lptest::signIn(*client);
    json base = nullptr;
    for (int i = 1; i <= 12; ++i) {
        const auto r = put(a.token, "main", base, i * 1000, "QUFB");
        ASSERT_EQ(r.body["outcome"], "committed") << r.raw;
        // Each commit builds on the version just returned, so none of the twelve is a conflict and
        // play time does not decide.
        base = r.body["version"];
    }
    const auto list = admin({"saves", "list", a.id});
    // Twelve commits leave versions 3 to 12, so 1 + 10 = 11 lines.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 11) << "a heading and ten versions\n" << list.out;
    // The blanks around the number matter: without them 2000 would also be found inside 12000,
    // which is still listed.
    EXPECT_EQ(list.out.find(" 2000 "), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(" 3000 "), std::string::npos) << list.out;
    EXPECT_EQ(admin({"saves", "restore", a.id, "main", "2"}).exitCode, 1) << "version 2 is gone";
}

// Each engine has its own prefix, so a test filter can pick the SQLite or the PostgreSQL runs
// alone.
INSTANTIATE_TEST_SUITE_P(Sqlite, SaveApi, ::testing::Values(lptest::Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, SaveApi, ::testing::Values(lptest::Engine::Postgres), lptest::engineName);

}  // namespace
