// Coupons through the real server and the operator's command: exact codes,
// once per account, ended and used-up codes, prizes the game can credit, and
// once per account across two server processes on one PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <thread>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "StorageTestSupport.h"

namespace {

using lptest::call;
using lptest::redeem;

class CouponApi : public ::testing::Test {
protected:
    lptest::TempDirTest temp;
    // The command and the server open this same file, which is how a coupon added by one is seen
    // by the other.
    std::string db() const { return "sqlite:" + (temp.dir() / "server.sqlite").string(); }
    lptest::AdminResult admin(std::vector<std::string> args) {
        return lptest::admin(db(), std::move(args), temp.dir());
    }
};

TEST_F(CouponApi, ExactCodesOncePerAccountEndedAndUsedUp) {
    ASSERT_EQ(admin({"coupon", "add", "LEBARAN", "5000"}).exitCode, 0);
    // One redemption in all: account a takes it below, so b is told "used_up" although b never had
    // the coupon.
    ASSERT_EQ(admin({"coupon", "add", "SEKALI", "10", "--limit", "1"}).exitCode, 0);
    // LAMA is over by its date and BERHENTI by the end command. Redeeming either gives the same
    // outcome, "ended".
    ASSERT_EQ(admin({"coupon", "add", "LAMA", "10", "--until", "2020-01-01"}).exitCode, 0);
    ASSERT_EQ(admin({"coupon", "add", "BERHENTI", "10"}).exitCode, 0);
    ASSERT_EQ(admin({"coupon", "end", "BERHENTI"}).exitCode, 0);
    // Exit code 1 stands for a well-formed command that the stored coupons rule out, here a second
    // LEBARAN and an unknown code. Arguments refused for their own sake give 2, as the next test
    // shows.
    EXPECT_EQ(admin({"coupon", "add", "LEBARAN", "1"}).exitCode, 1) << "a code exists once";
    EXPECT_EQ(admin({"coupon", "end", "TIDAKADA"}).exitCode, 1);

    lptest::ServerProcess server({"--db", db(), "--content", temp.dir().string(), "--serve-active-coupon"}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    const auto a = lptest::signIn(c), b = lptest::signIn(c);
    // Near misses in case, in a space after or before, in a missing letter, and nothing at all.
    // Each must be a normal 200 answer, since redeem would turn another status into a "status ..."
    // string.
    for (const char* near : {"lebaran", "LEBARAN ", " LEBARAN", "LEBARA", ""})
        EXPECT_EQ(redeem(c, a.token, near), "not_found") << '"' << near << '"';
    // Uses call because redeem gives only the outcome, and the prize has to be checked too.
    const auto first = call(c, "POST", "/api/v1/coupons/redeem", a.token, R"({"code": "LEBARAN"})");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body["outcome"], "redeemed");
    EXPECT_EQ(first.body["prize"], 5000);
    EXPECT_EQ(redeem(c, a.token, "LEBARAN"), "already_redeemed");
    EXPECT_EQ(redeem(c, b.token, "LEBARAN"), "redeemed");
    EXPECT_EQ(redeem(c, a.token, "SEKALI"), "redeemed");
    EXPECT_EQ(redeem(c, b.token, "SEKALI"), "used_up");
    EXPECT_EQ(redeem(c, a.token, "LAMA"), "ended");
    EXPECT_EQ(redeem(c, a.token, "BERHENTI"), "ended");
    // The server decides: the compatibility file names no active code.
    EXPECT_EQ(c.Get("/LintarParuvel/activeCoupon.txt")->status, 404);
    server.stop();
    ASSERT_TRUE(server.start({"--db", db()}));
    // Host and port are asked for again after the restart, so the test does not depend on the
    // server getting its old port back. The token from before the restart must still be accepted.
    httplib::Client again(server.host(), server.port());
    EXPECT_EQ(redeem(again, a.token, "LEBARAN"), "already_redeemed") << "also after a restart";
    const auto list = admin({"coupon", "list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_NE(list.out.find("\"LEBARAN\""), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("used up"), std::string::npos) << list.out;
}

TEST_F(CouponApi, TheAdminCommandRefusesPrizesTheGameCannotCredit) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Prizes run from 1 to 2147483647, the largest signed 32-bit number: MAKS sits on that limit
    // and passes, BESAR is one above and fails. The other refusals cover text around the number,
    // blank codes, a code of 65 letters, a day that does not exist and a limit of 0.
    const Case cases[] = {
        {{"coupon", "add", "NOL", "0"}, 2},
        {{"coupon", "add", "MINUS", "-500"}, 2},
        {{"coupon", "add", "BESAR", "2147483648"}, 2},
        {{"coupon", "add", "LEBIH", "3000000000"}, 2},
        {{"coupon", "add", "HURUF", "12abc"}, 2},
        {{"coupon", "add", "SPASI", " 100"}, 2},
        {{"coupon", "add", "   ", "100"}, 2},
        {{"coupon", "add", "", "100"}, 2},
        {{"coupon", "add", std::string(65, 'K'), "100"}, 2},
        {{"coupon", "add", "TANGGAL", "100", "--until", "2026-02-30"}, 2},
        {{"coupon", "add", "BATAS", "100", "--limit", "0"}, 2},
        {{"coupon", "add", "MAKS", "2147483647"}, 0},
        {{"coupon", "add", "SATU", "1"}, 0},
    };
    for (const auto& k : cases) {
        const auto r = admin(k.args);
        EXPECT_EQ(r.exitCode, k.exitCode) << k.args[2] << " " << k.args[3] << ": " << r.err;
        if (k.exitCode == 2) {
            EXPECT_NE(r.err.find("nothing was added"), std::string::npos) << r.err;
        }
    }
    const auto list = admin({"coupon", "list"});
    EXPECT_NE(list.out.find("2147483647"), std::string::npos);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << "a heading and the two good coupons\n"
                                                                     << list.out;

    lptest::ServerProcess server({"--db", db()}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    const auto a = lptest::signIn(c);
    const auto max = call(c, "POST", "/api/v1/coupons/redeem", a.token, R"({"code": "MAKS"})");
    // The largest prize has to come through the storage and the JSON unchanged.
    EXPECT_EQ(max.body["prize"], 2147483647);
    // Seen from the server too, a refused add has left no coupon behind.
    EXPECT_EQ(redeem(c, a.token, "NOL"), "not_found");
}

TEST(PostgresTwoServers, OnceAcrossTwoProcessesOnOneDatabase) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    // 8 accounts with 6 tries make 48 tasks, and each task asks for both codes. The limit of 4
    // must stay below the number of accounts, or "used_up" would never be reached.
    constexpr int kLimit = 4, kAccounts = 8, kTries = 6;
    ASSERT_EQ(lptest::admin(db, {"coupon", "add", "BERDUA", "700"}, temp.dir()).exitCode, 0);
    ASSERT_EQ(
        lptest::admin(db, {"coupon", "add", "TERBATAS", "50", "--limit", std::to_string(kLimit)}, temp.dir()).exitCode,
        0);
    lptest::ServerProcess one({"--db", db}), two({"--db", db});
    ASSERT_TRUE(one.running()) << one.errors();
    ASSERT_TRUE(two.running()) << two.errors();
    std::vector<std::string> tokens;
    {
        // All accounts are made on the first server, yet half of the tries use the second, so a
        // token must be valid on both through the shared database.
        httplib::Client c(one.host(), one.port());
        for (int i = 0; i < kAccounts; ++i) tokens.push_back(lptest::signIn(c).token);
    }
    // Every account tries each code several times at once, half of the tries on each server.
    std::vector<std::future<std::pair<std::string, std::string>>> tries;
    // i and t are copied because the loops change them. The servers and tokens are held by
    // reference: they are declared before tries, and a future from std::async waits in its
    // destructor, so the tasks end before those objects go, even when the test leaves early.
    for (int i = 0; i < kAccounts; ++i)
        for (int t = 0; t < kTries; ++t)
            tries.push_back(std::async(std::launch::async, [&, i, t] {
                // Tries 0, 2 and 4 go to the first server, 1, 3 and 5 to the second. Each task has
                // its own client.
                const auto& server = t % 2 ? two : one;
                httplib::Client c(server.host(), server.port());
                // C++ does not fix which of the two calls runs first. The codes are separate
                // coupons, so the counts below hold either way.
                return std::make_pair(redeem(c, tokens[i], "BERDUA"), redeem(c, tokens[i], "TERBATAS"));
            }));
    std::map<std::string, int> open, limited;
    for (auto& f : tries) {
        const auto [a, b] = f.get();
        ++open[a];
        ++limited[b];
    }
    EXPECT_EQ(open["redeemed"], kAccounts) << "once per account";
    // 8 * 5 = 40: each account wins once and its other five tries are turned down.
    EXPECT_EQ(open["already_redeemed"], kAccounts * (kTries - 1));
    EXPECT_EQ(limited["redeemed"], kLimit) << "the limit counts the redemptions of both servers";
    // How the losing tries divide between the two refusals is left open, so only the sum is
    // checked. Any other answer, such as a failed status, would leave it short of 48.
    EXPECT_EQ(limited["redeemed"] + limited["already_redeemed"] + limited["used_up"], kAccounts * kTries);
    const auto list = lptest::admin(db, {"coupon", "list"}, temp.dir());
    // The list must show all 8 redemptions of BERDUA, which has no limit and so stays active.
    EXPECT_NE(list.out.find(std::to_string(kAccounts) + "  active"), std::string::npos) << list.out;
}

TEST(PostgresTwoServers, AStorageThatGoesAwayIsA503AndComesBack) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    lptest::ServerProcess server({"--db", db});
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    // Must come before the database stops, since signing in creates an account.
    const auto a = lptest::signIn(c);
    auto& pg = lptest::PgCluster::instance();
    ASSERT_TRUE(pg.stopServer());
    lptest::expectError(call(c, "GET", "/api/v1/me", a.token), 503, "unavailable");
    lptest::expectError(call(c, "POST", "/api/v1/accounts", {}, "{}"), 503, "unavailable");
    // The health check answers without the database, so a storage failure does not make the server
    // itself look dead.
    EXPECT_EQ(call(c, "GET", "/healthz").status, 200);
    // The server process is not restarted, so the 200 that follows must come from new connections
    // of the same process.
    ASSERT_TRUE(pg.startServer());
    EXPECT_EQ(call(c, "GET", "/api/v1/me", a.token).status, 200) << "the pool connects again";
    // The failed requests carried this token, and it must not show up in the server's error
    // output.
    EXPECT_EQ(server.errors().find(a.token), std::string::npos);
}

}  // namespace
