// Accounts through the real server: sign-in, the token as the only key to an
// account, names, roles from the operator, and hostile requests (no token,
// a wrong one, an oversized body, a flood) answered with JSON errors while
// nothing is stored and the server stays up.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "SqlEngine.h"
#include "StorageTestSupport.h"
#include "Tokens.h"

namespace {

using lptest::call;
using lptest::expectError;

// Each test starts a real server process on its own SQLite file in a temporary folder and talks to
// it over HTTP. Signing in returns an account id, a name and a token, and later requests present
// that token to reach the account. Besides the answers, the tests look behind the server: they
// count rows in the database, search the stored files and logs for tokens, and change roles with
// the admin command while the server runs.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opens the database itself, beside the running server, so the count does not rely on the server's
// own answers. The -1 stays if the query never runs, and no expected count matches it.
std::int64_t countAccounts(const std::string& db) {
    std::int64_t n = -1;
    lsrv::openSqlEngine(db, 1)->withSession(
        [&](lsrv::SqlSession& s) { n = std::stoll(*s.run("SELECT COUNT(*) FROM accounts", {}).rows.at(0).at(0)); });
    return n;
}

class AccountApi : public ::testing::Test {
protected:
    lptest::TempDirTest temp;
    std::string db() const { return "sqlite:" + (temp.dir() / "server.sqlite").string(); }
};

TEST_F(AccountApi, SignInReadAndRename) {
    lptest::ServerProcess server({"--db", db()}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    const auto a = lptest::signIn(c);
    // 64 lowercase hex digits, which is 256 bits.
    EXPECT_TRUE(std::regex_match(a.token, std::regex("[0-9a-f]{64}"))) << a.token;
    EXPECT_FALSE(a.id.empty());
    EXPECT_FALSE(a.name.empty());
    const auto named = lptest::signIn(c, R"({"displayName": "  Sari  "})");
    EXPECT_EQ(named.name, "Sari");
    EXPECT_NE(named.token, a.token);

    auto me = call(c, "GET", "/api/v1/me", a.token);
    ASSERT_EQ(me.status, 200) << me.raw;
    EXPECT_EQ(me.body["accountId"], a.id);
    EXPECT_EQ(me.body["roles"], nlohmann::json::array());
    EXPECT_FALSE(me.body.contains("token"));

    auto put = call(c, "PUT", "/api/v1/me", a.token, R"({"displayName": " Budi Santoso "})");
    ASSERT_EQ(put.status, 200) << put.raw;
    EXPECT_EQ(put.body["displayName"], "Budi Santoso");
    // Each body breaks one rule: a name empty as sent or once trimmed, one over 24 characters, a
    // line break, a wrong type, a missing field, bytes that are not UTF-8, or a body that is not a
    // JSON object.
    const std::string bad[] = {
        R"({"displayName": ""})",
        R"({"displayName": "    "})",
        R"({"displayName": "Satu dua tiga empat lima!"})",  // 25 characters
        R"({"displayName": "baris\nbaru"})",
        R"({"displayName": 42})",
        R"({"name": "Budi"})",
        "{\"displayName\": \"\xff\xfe\"}",  // not UTF-8
        "[1, 2]",
        "not json",
    };
    for (const auto& body : bad) expectError(call(c, "PUT", "/api/v1/me", a.token, body), 400, "bad_request");
    EXPECT_EQ(call(c, "PUT", "/api/v1/me", a.token, R"({"displayName": "Émile Ñandú 😀"})").status, 200)
        << "24 characters counts characters, not bytes";
    me = call(c, "GET", "/api/v1/me", a.token);
    EXPECT_EQ(me.body["displayName"], "Émile Ñandú 😀");
    expectError(call(c, "POST", "/api/v1/accounts", {}, R"({"displayName": "\u0007"})"), 400, "bad_request");
    // Only the two sign-ins at the top created accounts; the refused requests added none.
    EXPECT_EQ(countAccounts(db()), 2);
}

TEST_F(AccountApi, TheTokenIsTheOnlyKeyAndIsNeverStoredOrLogged) {
    lptest::ServerProcess server({"--db", db()}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    const auto a = lptest::signIn(c), b = lptest::signIn(c);

    expectError(call(c, "GET", "/api/v1/me"), 401, "unauthorized");
    expectError(call(c, "GET", "/api/v1/me", "abc"), 401, "unauthorized");
    expectError(call(c, "GET", "/api/v1/me", std::string(64, '0')), 401, "unauthorized");
    // Changes only the last digit: a token ending in 0 gets a 1, and one with another ending gets
    // a 0. A match on the first 63 digits must not be enough.
    expectError(call(c, "GET", "/api/v1/me", a.token.substr(0, 63) + (a.token[63] == '0' ? "1" : "0")), 401,
                "unauthorized");
    // The right token under the wrong scheme is refused too.
    httplib::Headers basic = {{"Authorization", "Basic " + a.token}};
    auto r = c.Get("/api/v1/me", basic);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
    expectError(call(c, "POST", "/api/v1/coupons/redeem", {}, R"({"code": "X"})"), 401, "unauthorized");
    expectError(call(c, "PUT", "/api/v1/me", {}, R"({"displayName": "Maling"})"), 401, "unauthorized");

    // An account id in the body names nothing: the token decides whose account it is.
    const std::string other = nlohmann::json{{"displayName", "Maling"}, {"accountId", b.id}}.dump();
    auto put = call(c, "PUT", "/api/v1/me", a.token, other);
    ASSERT_EQ(put.status, 200);
    EXPECT_EQ(put.body["accountId"], a.id);
    EXPECT_EQ(call(c, "GET", "/api/v1/me", b.token).body["displayName"], b.name);

    // Stopped before the files and the log are read, so that both are complete.
    EXPECT_EQ(server.stop(), 0);
    std::string stored;
    // Matching by prefix also takes in files SQLite may keep beside the database, such as a
    // journal or write-ahead log, where a token could linger too.
    for (const auto& e : std::filesystem::directory_iterator(temp.dir()))
        if (e.path().filename().string().rfind("server.sqlite", 0) == 0) stored += slurp(e.path());
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(a.token), std::string::npos) << "only the token's hash is stored";
    // Finding the hash shows that the search reads the right data, so the missing token above
    // means something.
    EXPECT_NE(stored.find(lsrv::sha256Hex(a.token)), std::string::npos);
    const std::string log = server.output() + server.errors();
    EXPECT_NE(log.find("\"path\":\"/api/v1/me\""), std::string::npos) << log;
    EXPECT_NE(log.find(a.id), std::string::npos) << "the access log names the account";
    EXPECT_EQ(log.find(a.token), std::string::npos) << "the access log holds no token";
    EXPECT_EQ(log.find(b.token), std::string::npos);
}

TEST_F(AccountApi, OversizedBodiesAreRefusedAndStoreNothing) {
    lptest::ServerProcess server({"--db", db()}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    const auto a = lptest::signIn(c);
    const std::string huge = R"({"displayName": ")" + std::string(70 * 1024, 'x') + "\"}";
    expectError(call(c, "POST", "/api/v1/accounts", {}, huge), 413, "payload_too_large");
    // A new client gives the next request its own connection, whatever the refusal did to the
    // previous one.
    httplib::Client c2(server.host(), server.port());
    expectError(call(c2, "PUT", "/api/v1/me", a.token, huge), 413, "payload_too_large");
    httplib::Client c3(server.host(), server.port());
    // A code of 65 characters is a small body, so it passes the size limit and is refused as a bad
    // value, with 400 and not 413.
    expectError(call(c3, "POST", "/api/v1/coupons/redeem", a.token, R"({"code": ")" + std::string(65, 'K') + "\"}"),
                400, "bad_request");
    EXPECT_EQ(call(c3, "GET", "/healthz").status, 200);
    EXPECT_EQ(call(c3, "GET", "/api/v1/me", a.token).body["displayName"], a.name);
    EXPECT_EQ(countAccounts(db()), 1);
}

TEST_F(AccountApi, AFloodIsRateLimitedPerAddressAndPerAccount) {
    lptest::ServerProcess server({"--db", db(), "--rate-per-address", "10"}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    int created = 0, limited = 0;
    // The 60 requests go out one after another from one address. How many get through is left
    // open; the checks need only that some are refused and that the database holds as many
    // accounts as there were 201 answers.
    for (int i = 0; i < 60; ++i) {
        const auto r = call(c, "POST", "/api/v1/accounts", {}, "{}");
        if (r.status == 201) ++created;
        if (r.status == 429) {
            ++limited;
            EXPECT_EQ(r.body.value("error", ""), "rate_limited");
            EXPECT_FALSE(r.retryAfter.empty());
        }
    }
    EXPECT_GT(limited, 0);
    EXPECT_LT(created, 60);
    EXPECT_EQ(call(c, "GET", "/healthz").status, 200) << "the server stays up";
    EXPECT_EQ(countAccounts(db()), created) << "a refused sign-in stores nothing";

    // Restarts on the same database. A rate of 0 turns the address limit off, so any 429 below
    // comes from the account limit.
    ASSERT_TRUE(server.start({"--db", db(), "--rate-per-address", "0", "--rate-per-account", "5"}));
    httplib::Client c2(server.host(), server.port());
    const auto a = lptest::signIn(c2), b = lptest::signIn(c2);
    int refused = 0;
    // The comparison adds 1 for a 429 and 0 for any other status.
    for (int i = 0; i < 30; ++i) refused += call(c2, "GET", "/api/v1/me", a.token).status == 429;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(call(c2, "GET", "/api/v1/me", b.token).status, 200) << "one account's flood does not stop another";
}

TEST_F(AccountApi, TheDeveloperRoleComesOnlyFromTheOperator) {
    lptest::ServerProcess server({"--db", db()}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    // A display name that spells the role must not grant it.
    const auto a = lptest::signIn(c, R"({"displayName": "developer"})");
    EXPECT_EQ(call(c, "GET", "/api/v1/me", a.token).body["roles"], nlohmann::json::array());
    // The admin command works on the database, not through the server. The next request with the
    // same token already shows the new role, without a restart or a new sign-in.
    const auto granted = lptest::admin(db(), {"grant-developer", a.id}, temp.dir());
    EXPECT_EQ(granted.exitCode, 0) << granted.err;
    EXPECT_EQ(call(c, "GET", "/api/v1/me", a.token).body["roles"], nlohmann::json::array({"developer"}));
    EXPECT_EQ(lptest::admin(db(), {"revoke-developer", a.id}, temp.dir()).exitCode, 0);
    EXPECT_EQ(call(c, "GET", "/api/v1/me", a.token).body["roles"], nlohmann::json::array());
    const auto unknown = lptest::admin(db(), {"grant-developer", "nobody"}, temp.dir());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("no account"), std::string::npos) << unknown.err;
}

}  // namespace
