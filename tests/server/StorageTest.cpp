// The storage suite, run against SQLite and against PostgreSQL: schema
// migration, accounts and roles, coupon decisions, concurrent redemptions.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SqlEngine.h"
#include "Storage.h"
#include "StorageTestSupport.h"
#include "Tokens.h"

namespace {

using lptest::Engine;
using lsrv::RedeemOutcome;

// The time passed to each call that takes one. The day that decides whether a coupon has ended is
// passed separately as text, so the outcomes do not depend on when the suite runs.
constexpr std::int64_t kNow = 1'800'000'000;

class StorageSuite : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // On a skip or failure the macro returns from SetUp with storage still null. GoogleTest
        // then does not run the test body, so tests may use storage unchecked.
        LP_FRESH_STORAGE_OR_RETURN(url, GetParam(), temp.dir());
        storage = lsrv::openStorage(url, 8);
    }

    // Hashes the new id as the token, so every account gets a hash of its own and the unique token
    // hash never gets in the way. It uses EXPECT because ASSERT cannot return from a function with
    // a result.
    std::string addAccount(const std::string& name = "Budi") {
        const std::string id = lsrv::newAccountId();
        EXPECT_TRUE(storage->createAccount(id, name, lsrv::sha256Hex(id), kNow));
        return id;
    }
    void addCoupon(const std::string& code, std::int64_t prize, std::optional<std::string> lastDay = {},
                   std::optional<std::int64_t> limit = {}) {
        lsrv::CouponRecord c;
        c.code = code;
        c.prize = prize;
        c.lastDay = lastDay;
        c.limit = limit;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(storage->addCoupon(c, kNow)) << code;
    }
    RedeemOutcome redeem(const std::string& account, const std::string& code, const std::string& today = "2026-12-24") {
        return storage->redeem(account, code, today, kNow).outcome;
    }

    // Declared before storage, so it is destroyed after it: the database is let go before its
    // folder is removed.
    lptest::TempDirTest temp;
    std::string url;
    std::unique_ptr<lsrv::Storage> storage;
};

TEST_P(StorageSuite, MigratesOnceKeepsDataAndRefusesANewerSchema) {
    EXPECT_EQ(storage->schemaVersion(), 2);
    const std::string id = addAccount();
    // The first instance goes away before the second opens, so the version and the account below
    // must come from the database itself.
    storage.reset();
    storage = lsrv::openStorage(url, 2);
    EXPECT_EQ(storage->schemaVersion(), 2);
    ASSERT_TRUE(storage->account(id));
    storage.reset();
    // Writes the version past Storage, straight through SQL, to imitate a database left by a later
    // server.
    lsrv::openSqlEngine(url, 1)->withSession(
        [](lsrv::SqlSession& s) { s.run("UPDATE schema_version SET version = 99", {}); });
    try {
        lsrv::openStorage(url, 1);
        FAIL() << "a schema newer than the server's was opened";
    } catch (const lsrv::StorageError& e) {
        // The text is checked too, since a StorageError for another reason would also land here.
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

TEST_P(StorageSuite, ServersStartingTogetherMigrateOnce) {
    // SetUp has already migrated the database behind url, so the race needs a second one that
    // nobody has opened.
    std::string fresh;
    LP_FRESH_STORAGE_OR_RETURN(fresh, GetParam(), temp.dir());
    constexpr int kServers = 4;
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kServers; ++i)
        threads.emplace_back([&] {
            // An exception that left the thread would end the whole test program, so it becomes a
            // failure here.
            try {
                if (lsrv::openStorage(fresh, 1)->schemaVersion() == 2) ++opened;
            } catch (const lsrv::StorageError& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(opened, kServers);
}

TEST_P(StorageSuite, AccountsByTokenHashNamesAndRoles) {
    const std::string id = lsrv::newAccountId();
    const std::string hash = lsrv::sha256Hex("secret-token");
    ASSERT_TRUE(storage->createAccount(id, "Budi", hash, kNow));
    // Each of the two refused calls repeats just one value, first the id and then the hash, so
    // each shows one uniqueness rule by itself.
    EXPECT_FALSE(storage->createAccount(id, "Other", lsrv::sha256Hex("x"), kNow)) << "an id is unique";
    EXPECT_FALSE(storage->createAccount(lsrv::newAccountId(), "Other", hash, kNow)) << "a token hash is unique";
    auto a = storage->accountByTokenHash(hash);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, id);
    EXPECT_EQ(a->displayName, "Budi");
    EXPECT_TRUE(a->roles.empty());
    EXPECT_FALSE(storage->accountByTokenHash(lsrv::sha256Hex("secret-token2")));

    EXPECT_TRUE(storage->setDisplayName(id, "Sari Ayu"));
    EXPECT_FALSE(storage->setDisplayName("nobody", "X"));
    EXPECT_TRUE(storage->setRole(id, lsrv::kDeveloperRole, true));
    EXPECT_TRUE(storage->setRole(id, lsrv::kDeveloperRole, true)) << "granting twice is harmless";
    EXPECT_FALSE(storage->setRole("nobody", lsrv::kDeveloperRole, true));
    a = storage->account(id);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->displayName, "Sari Ayu");
    EXPECT_EQ(a->roles, std::vector<std::string>{"developer"});
    EXPECT_TRUE(storage->setRole(id, lsrv::kDeveloperRole, false));
    EXPECT_TRUE(storage->account(id)->roles.empty());
}

TEST_P(StorageSuite, CouponOutcomes) {
    const std::string a = addAccount(), b = addAccount(), c = addAccount();
    addCoupon("LEBARAN", 5000);
    addCoupon("AKHIRTAHUN", 100, "2026-12-24");
    addCoupon("SATU", 7, std::nullopt, 1);
    // The highest prize accepted, the largest signed 32-bit number; one more is refused in
    // RefusesPrizesOutsideTheGamesRange.
    addCoupon("Kode Spasi", 2147483647);
    EXPECT_FALSE(storage->addCoupon({"LEBARAN", 1, {}, {}, 0, false}, kNow)) << "a code is unique";

    struct Case {
        std::string account, code, today;
        RedeemOutcome outcome;
    };
    // The rows run in order on one storage and build on each other: b finds SATU used up only
    // because a took its single redemption one row earlier. On 2026-12-25 a still gets
    // AlreadyRedeemed for AKHIRTAHUN, so an earlier redemption is reported ahead of the coupon's
    // end.
    const Case cases[] = {
        {a, "lebaran", "2026-12-24", RedeemOutcome::NotFound},   // case counts
        {a, "LEBARAN ", "2026-12-24", RedeemOutcome::NotFound},  // a trailing blank counts
        {a, "LEBARAN", "2026-12-24", RedeemOutcome::Redeemed},
        {a, "LEBARAN", "2026-12-24", RedeemOutcome::AlreadyRedeemed},
        {b, "LEBARAN", "2026-12-24", RedeemOutcome::Redeemed},
        {a, "AKHIRTAHUN", "2026-12-24", RedeemOutcome::Redeemed},  // the last day still counts
        {b, "AKHIRTAHUN", "2026-12-25", RedeemOutcome::Ended},
        {a, "AKHIRTAHUN", "2026-12-25", RedeemOutcome::AlreadyRedeemed},
        {a, "SATU", "2026-12-24", RedeemOutcome::Redeemed},
        {b, "SATU", "2026-12-24", RedeemOutcome::UsedUp},  // the limit counts every account
        {c, "Kode Spasi", "2026-12-24", RedeemOutcome::Redeemed},
    };
    for (const auto& k : cases) EXPECT_EQ(redeem(k.account, k.code, k.today), k.outcome) << k.code << " on " << k.today;
    // The third redemption of LEBARAN, after a and b. Its prize of 5000 also shows that the
    // refused duplicate with prize 1 changed nothing.
    EXPECT_EQ(storage->redeem(c, "LEBARAN", "2026-12-24", kNow).prize, 5000);

    EXPECT_TRUE(storage->endCoupon("LEBARAN"));
    EXPECT_FALSE(storage->endCoupon("NONE"));
    // Needs a new account: a, b and c have redeemed this code and would get AlreadyRedeemed.
    EXPECT_EQ(redeem(addAccount(), "LEBARAN"), RedeemOutcome::Ended);
    const auto list = storage->coupons();
    // The list comes sorted by code: AKHIRTAHUN, Kode Spasi, LEBARAN, SATU. The indexes below rely
    // on that, so a coupon added to this test may shift them.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].code, "LEBARAN");
    EXPECT_EQ(list[2].redeemed, 3);
    EXPECT_TRUE(list[2].ended);
    EXPECT_EQ(list[3].code, "SATU");
    EXPECT_EQ(list[3].limit, 1);
}

TEST_P(StorageSuite, RefusesPrizesOutsideTheGamesRange) {
    // Both sides of the range: zero and a negative prize, then the first value above the signed
    // 32-bit maximum and one well beyond it.
    for (std::int64_t prize : {std::int64_t{0}, std::int64_t{-500}, std::int64_t{2147483648}, std::int64_t{3000000000}})
        EXPECT_THROW(storage->addCoupon({"P" + std::to_string(prize), prize, {}, {}, 0, false}, kNow),
                     lsrv::StorageError)
            << prize;
    EXPECT_TRUE(storage->coupons().empty());
}

TEST_P(StorageSuite, ConcurrentRedemptionsAreExact) {
    // Each coupon gets 8 * 12 = 96 tries. RAMAI must succeed exactly 5 times, fewer than there are
    // accounts, and SEMUA 12 times, once for each account.
    constexpr int kAccounts = 12, kThreads = 8, kLimit = 5;
    std::vector<std::string> accounts;
    for (int i = 0; i < kAccounts; ++i) accounts.push_back(addAccount());
    addCoupon("RAMAI", 10, std::nullopt, kLimit);
    addCoupon("SEMUA", 10);
    std::atomic<int> limited{0}, open{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // All threads walk the accounts in the same order, so they tend to try the same
            // account and coupon at the same moment.
            for (const auto& a : accounts) {
                if (storage->redeem(a, "RAMAI", "2026-12-24", kNow).outcome == RedeemOutcome::Redeemed) ++limited;
                if (storage->redeem(a, "SEMUA", "2026-12-24", kNow).outcome == RedeemOutcome::Redeemed) ++open;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(limited, kLimit);
    EXPECT_EQ(open, kAccounts) << "once per account, whatever the number of tries at once";
}

// One instantiation per engine lets a test filter pick either by its prefix, Sqlite or Postgres.
INSTANTIATE_TEST_SUITE_P(Sqlite, StorageSuite, ::testing::Values(Engine::Sqlite), lptest::engineName);
INSTANTIATE_TEST_SUITE_P(Postgres, StorageSuite, ::testing::Values(Engine::Postgres), lptest::engineName);

}  // namespace
