// The storage over a SQL engine: the schema and its migrations, and every
// operation as one transaction in SQL that both engines run.
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "SqlEngine.h"
#include "SqlParts.h"
#include "SqlSupport.h"
#include "Storage.h"

namespace lsrv {

namespace {

using sql::inWrite;
using sql::toInt;

// Each entry brings the schema from its index to the next version; append, never edit.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE accounts (id TEXT PRIMARY KEY, display_name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, "
        "created_at BIGINT NOT NULL)",
        "CREATE TABLE account_roles (account_id TEXT NOT NULL REFERENCES accounts(id), role TEXT NOT NULL, "
        "PRIMARY KEY (account_id, role))",
        "CREATE TABLE coupons (code TEXT PRIMARY KEY, prize BIGINT NOT NULL CHECK (prize BETWEEN 1 AND 2147483647), "
        "last_day TEXT, max_redemptions BIGINT CHECK (max_redemptions >= 1), redeemed BIGINT NOT NULL DEFAULT 0, "
        "ended INTEGER NOT NULL DEFAULT 0, created_at BIGINT NOT NULL)",
        "CREATE TABLE coupon_redemptions (account_id TEXT NOT NULL REFERENCES accounts(id), "
        "code TEXT NOT NULL REFERENCES coupons(code), prize BIGINT NOT NULL, redeemed_at BIGINT NOT NULL, "
        "PRIMARY KEY (account_id, code))",
    },
    {
        "CREATE TABLE saved_games (account_id TEXT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL, "
        "current_version BIGINT NOT NULL, last_version BIGINT NOT NULL, PRIMARY KEY (account_id, name))",
        "CREATE TABLE saved_game_versions (account_id TEXT NOT NULL, name TEXT NOT NULL, version BIGINT NOT NULL, "
        "played_ms BIGINT NOT NULL CHECK (played_ms >= 0), description TEXT NOT NULL, modified_at BIGINT NOT NULL, "
        "data TEXT NOT NULL, PRIMARY KEY (account_id, name, version), "
        "FOREIGN KEY (account_id, name) REFERENCES saved_games(account_id, name))",
        "CREATE TABLE leaderboard_gold (account_id TEXT PRIMARY KEY REFERENCES accounts(id), "
        "score BIGINT NOT NULL CHECK (score >= 0), updated_at BIGINT NOT NULL)",
        "CREATE INDEX leaderboard_gold_by_score ON leaderboard_gold (score DESC, updated_at, account_id)",
        "CREATE TABLE leaderboard_gold_buckets (bucket BIGINT PRIMARY KEY, entries BIGINT NOT NULL)",
        "CREATE TABLE achievements (account_id TEXT NOT NULL REFERENCES accounts(id), achievement TEXT NOT NULL, "
        "progress BIGINT NOT NULL CHECK (progress BETWEEN 0 AND 10000), PRIMARY KEY (account_id, achievement))",
        "CREATE TABLE analytics_events (account_id TEXT NOT NULL, name TEXT NOT NULL, param TEXT NOT NULL, "
        "value BIGINT NOT NULL, at BIGINT NOT NULL, received_at BIGINT NOT NULL)",
        "CREATE INDEX analytics_events_by_received ON analytics_events (received_at)",
    },
};

// An absent value is bound as SQL null, which stands for a coupon without a last day or without a
// limit.
SqlParam optionalText(const std::optional<std::string>& s) { return s ? SqlParam(*s) : SqlParam(nullptr); }
SqlParam optionalInt(const std::optional<std::int64_t>& v) { return v ? SqlParam(*v) : SqlParam(nullptr); }

// Runs fn on a session lent by the engine and gives back what it returns.
template <class F>
auto lent(SqlEngine& engine, F&& fn) {
    // withSession takes a function without a result, so the value is carried out in an optional,
    // which also spares its type a default constructor. fn must return something, which is why
    // callers with nothing to give return true. If fn throws, the exception leaves before the
    // empty optional is read.
    std::optional<decltype(fn(std::declval<SqlSession&>()))> out;
    engine.withSession([&](SqlSession& s) { out.emplace(fn(s)); });
    return std::move(*out);
}

// Each operation borrows one session for its whole length and copies its results out before giving
// it back. Accounts and coupons are handled here, the other parts by the functions in the sql
// namespace. The object caches no data; all state is in the database. Code running on a lent
// session must not call another public method: withSession waits while all sessions are in use, so
// a second loan could wait for the first for ever.
class SqlStorage final : public Storage {
public:
    // The engine is in place before migrate uses it. When the migration throws, no storage comes
    // into being, so no operation runs on an old schema.
    explicit SqlStorage(std::unique_ptr<SqlEngine> engine) : engine_(std::move(engine)) { migrate(); }

    // The table holds a single row, put there by migrate, so the first one can be read without a
    // check.
    int schemaVersion() override {
        int v = 0;
        engine_->withSession([&](SqlSession& s) {
            v = static_cast<int>(toInt(s.run("SELECT version FROM schema_version", {}).rows.at(0).at(0)));
        });
        return v;
    }

    // False means that the id or the token hash is already taken, as both are unique in the table.
    // Every other failure is thrown on to the caller.
    bool createAccount(const std::string& id, const std::string& displayName, const std::string& tokenHash,
                       std::int64_t now) override {
        bool created = false;
        engine_->withSession([&](SqlSession& s) {
            try {
                s.run("INSERT INTO accounts (id, display_name, token_hash, created_at) VALUES ($1, $2, $3, $4)",
                      {id, displayName, tokenHash, now});
                created = true;
            } catch (const StorageError&) {
                // Asked on the session that failed and before it runs anything else, since the
                // answer is about the last failure only.
                if (!s.lastWasConflict()) throw;
            }
        });
        return created;
    }

    std::optional<AccountRecord> accountByTokenHash(const std::string& tokenHash) override {
        return findAccount("a.token_hash", tokenHash);
    }
    std::optional<AccountRecord> account(const std::string& id) override { return findAccount("a.id", id); }

    // False only when no account has this id. Setting the name it already has still matches the
    // row and gives true.
    bool setDisplayName(const std::string& id, const std::string& displayName) override {
        bool done = false;
        engine_->withSession([&](SqlSession& s) {
            done = s.run("UPDATE accounts SET display_name = $1 WHERE id = $2", {displayName, id}).changed > 0;
        });
        return done;
    }

    // The result tells whether the account exists, not whether a role changed: giving a role
    // twice, or taking away one that is not held, also gives true.
    bool setRole(const std::string& id, const std::string& role, bool on) override {
        bool found = false;
        engine_->withSession([&](SqlSession& s) {
            found = inWrite(s, [&] {
                // Looked up first so that an unknown account ends in false, and not in an insert
                // that refers to a missing account.
                if (s.run("SELECT 1 FROM accounts WHERE id = $1", {id}).rows.empty()) return false;
                if (on)
                    s.run("INSERT INTO account_roles (account_id, role) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                          {id, role});
                else s.run("DELETE FROM account_roles WHERE account_id = $1 AND role = $2", {id, role});
                return true;
            });
        });
        return found;
    }

    // False when the code exists already; the stored coupon then keeps its prize, last day and
    // limit. A prize outside 1 to 2147483647 or a limit below 1 is no conflict but breaks a check
    // of the table, and throws.
    bool addCoupon(const CouponRecord& c, std::int64_t now) override {
        bool added = false;
        engine_->withSession([&](SqlSession& s) {
            added = s.run(
                         "INSERT INTO coupons (code, prize, last_day, max_redemptions, created_at) "
                         "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING",
                         {c.code, c.prize, optionalText(c.lastDay), optionalInt(c.limit), now})
                        .changed > 0;
        });
        return added;
    }

    std::vector<CouponRecord> coupons() override {
        std::vector<CouponRecord> list;
        engine_->withSession([&](SqlSession& s) {
            // Redemptions are counted from their own rows and not read from coupons.redeemed,
            // because redeem raises that column only for coupons with a limit and it stays 0 for
            // the others.
            const auto r = s.run(
                "SELECT c.code, c.prize, c.last_day, c.max_redemptions, "
                "(SELECT COUNT(*) FROM coupon_redemptions r WHERE r.code = c.code), c.ended "
                "FROM coupons c ORDER BY c.code",
                {});
            for (const auto& row : r.rows) {
                CouponRecord c;
                c.code = row.at(0).value_or("");
                c.prize = toInt(row.at(1));
                c.lastDay = row.at(2);
                // A null column leaves the limit unset, which means unlimited; it must not turn
                // into a number.
                if (row.at(3)) c.limit = toInt(row.at(3));
                c.redeemed = toInt(row.at(4));
                c.ended = toInt(row.at(5)) != 0;
                list.push_back(std::move(c));
            }
        });
        return list;
    }

    // Ending a coupon twice gives true both times, as the update matches the row again. The
    // redemptions made so far stay.
    bool endCoupon(const std::string& code) override {
        bool found = false;
        engine_->withSession(
            [&](SqlSession& s) { found = s.run("UPDATE coupons SET ended = 1 WHERE code = $1", {code}).changed > 0; });
        return found;
    }

    RedeemResult redeem(const std::string& accountId, const std::string& code, const std::string& today,
                        std::int64_t now) override {
        RedeemResult result;
        engine_->withSession([&](SqlSession& s) {
            // UsedUp has to leave the transaction as an exception, because by then the redemption
            // row is inserted and must be undone. Caught out here, after the rollback, it becomes
            // an ordinary outcome.
            try {
                redeemIn(s, accountId, code, today, now, result);
            } catch (const UsedUp&) {
                result = {RedeemOutcome::UsedUp};
            }
        });
        return result;
    }

    std::vector<SaveRecord> saves(const std::string& accountId) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::saves(s, accountId); });
    }
    std::optional<SaveRecord> save(const std::string& accountId, const std::string& name) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::save(s, accountId, name); });
    }
    // The engine goes along with the session because the clause that locks the game's row is made
    // for the engine in use.
    CommitResult commitSave(const std::string& accountId, const SaveCommit& commit, std::int64_t now) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::commitSave(s, *engine_, accountId, commit, now); });
    }
    std::vector<SaveRecord> saveVersions(const std::string& accountId) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::saveVersions(s, accountId); });
    }
    RestoreOutcome restoreSave(const std::string& accountId, const std::string& name, std::int64_t version,
                               std::int64_t now) override {
        return lent(*engine_,
                    [&](SqlSession& s) { return sql::restoreSave(s, *engine_, accountId, name, version, now); });
    }

    LeaderboardEntry postGoldScore(const std::string& accountId, std::int64_t score, std::int64_t now) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::postGoldScore(s, *engine_, accountId, score, now); });
    }
    std::vector<LeaderboardEntry> goldTop(int n) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::goldTop(s, n); });
    }
    std::optional<LeaderboardEntry> goldRankOf(const std::string& accountId) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::goldRankOf(s, accountId); });
    }
    void recountGoldLeaderboard() override {
        lent(*engine_, [&](SqlSession& s) {
            sql::recountGoldLeaderboard(s);
            return true;
        });
    }

    std::vector<AchievementRecord> achievements(const std::string& accountId) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::achievements(s, accountId); });
    }
    // The table accepts progress from 0 to 10000, so a value outside that range makes the
    // statement fail instead of being cut to fit.
    std::int64_t raiseAchievement(const std::string& accountId, const std::string& id,
                                  std::int64_t progressHundredths) override {
        return lent(*engine_,
                    [&](SqlSession& s) { return sql::raiseAchievement(s, accountId, id, progressHundredths); });
    }

    void addAnalytics(const std::string& accountId, const std::vector<AnalyticsEvent>& events,
                      std::int64_t now) override {
        lent(*engine_, [&](SqlSession& s) {
            sql::addAnalytics(s, accountId, events, now);
            return true;
        });
    }
    // Events received exactly at the given second stay; only earlier ones go.
    std::int64_t pruneAnalytics(std::int64_t receivedBefore) override {
        return lent(*engine_, [&](SqlSession& s) { return sql::pruneAnalytics(s, receivedBefore); });
    }
    std::int64_t analyticsCount() override {
        return lent(*engine_, [&](SqlSession& s) { return sql::analyticsCount(s); });
    }

private:
    // The limit was reached while the redemption was being recorded: it is rolled back.
    struct UsedUp {};

    // The order of the checks decides which answer is given when several fit: an account that has
    // redeemed the code hears AlreadyRedeemed even after the coupon has ended or run out. The
    // result is assigned only when the transaction returns, so an exception leaves it as it was.
    void redeemIn(SqlSession& s, const std::string& accountId, const std::string& code, const std::string& today,
                  std::int64_t now, RedeemResult& result) {
        result = inWrite(s, [&]() -> RedeemResult {
            const auto c = s.run("SELECT prize, last_day, max_redemptions, ended FROM coupons WHERE code = $1", {code});
            if (c.rows.empty()) return {RedeemOutcome::NotFound};
            const auto& row = c.rows[0];
            if (!s.run("SELECT 1 FROM coupon_redemptions WHERE account_id = $1 AND code = $2", {accountId, code})
                     .rows.empty())
                return {RedeemOutcome::AlreadyRedeemed};
            // Days written as YYYY-MM-DD sort as text in calendar order, and the last day itself
            // still counts: with 2026-12-24 stored, a redemption on that day passes and one on
            // 2026-12-25 is refused. Without a last day only the ended flag closes the coupon.
            if (toInt(row.at(3)) != 0 || (row.at(1) && today > *row.at(1))) return {RedeemOutcome::Ended};
            // The key (account, code) decides a race of one account with itself: the second insert
            // waits for the first transaction and then inserts nothing.
            const std::int64_t prize = toInt(row.at(0));
            if (s.run("INSERT INTO coupon_redemptions (account_id, code, prize, redeemed_at) "
                      "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
                      {accountId, code, prize, now})
                    .changed == 0)
                return {RedeemOutcome::AlreadyRedeemed};
            // Only a limited coupon has a count to keep; its row lock, held from here to the commit,
            // orders the redemptions of that code across every process.
            if (row.at(2) && s.run("UPDATE coupons SET redeemed = redeemed + 1 WHERE code = $1 AND "
                                   "redeemed < max_redemptions AND ended = 0",
                                   {code})
                                     .changed == 0)
                throw UsedUp{};
            // With a limit of 3 and 2 redeemed, the update raises the count to 3 and the prize is
            // given. The next account matches no row in that update, and its redemption is undone
            // through UsedUp.
            return {RedeemOutcome::Redeemed, prize};
        });
    }

    // Runs every missing step and the new version number in one transaction, so a failing
    // statement leaves the old schema together with its old number, and the next start can try
    // again.
    void migrate() {
        engine_->withSession([&](SqlSession& s) {
            inWrite(s, [&] {
                // Must come before the version is read. Two servers starting together would
                // otherwise both see the old version and both try to create the same tables.
                s.lockForMigration();
                s.run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
                auto r = s.run("SELECT version FROM schema_version", {});
                // The update at the end changes a row but cannot add one, so a new database gets
                // its row here. r still holds the empty result, which is why the next line takes 0
                // for it.
                if (r.rows.empty()) s.run("INSERT INTO schema_version (version) VALUES (0)", {});
                const auto at = r.rows.empty() ? 0 : toInt(r.rows[0].at(0));
                const auto known = static_cast<std::int64_t>(kMigrations.size());
                // Without this stop the loop below would do nothing and the update would set the
                // number back, so that a newer server would later repeat steps already done.
                if (at > known)
                    throw StorageError(fmt::format(
                        "the storage is at schema version {}, newer than this server knows ({}): use a newer "
                        "lintar-server",
                        at, known));
                // Entry v leads from version v to v + 1: with two entries, a new database runs 0
                // and 1 and ends at version 2, while one at version 1 runs only entry 1.
                for (auto v = at; v < known; ++v)
                    for (const char* sql : kMigrations[static_cast<std::size_t>(v)]) s.run(sql, {});
                s.run("UPDATE schema_version SET version = $1", {known});
                return true;
            });
        });
    }

    // The left join gives a row per role, and a single row with a null role for an account that
    // has none, so no rows at all means no such account. The column is pasted into the statement
    // and must be a fixed name from this code, as with both callers; the value travels as a
    // parameter.
    std::optional<AccountRecord> findAccount(const char* column, const std::string& value) {
        std::optional<AccountRecord> found;
        engine_->withSession([&](SqlSession& s) {
            const auto r = s.run(std::string("SELECT a.id, a.display_name, a.token_hash, r.role FROM accounts a "
                                             "LEFT JOIN account_roles r ON r.account_id = a.id WHERE ") +
                                     column + " = $1 ORDER BY r.role",
                                 {value});
            for (const auto& row : r.rows) {
                // Both columns searched by are unique, so all rows belong to one account. The
                // first makes the record and each row adds its role: two roles give two rows, one
                // record and two entries in role order.
                if (!found)
                    found = AccountRecord{row.at(0).value_or(""), row.at(1).value_or(""), row.at(2).value_or(""), {}};
                if (row.at(3)) found->roles.push_back(*row.at(3));
            }
        });
        return found;
    }

    std::unique_ptr<SqlEngine> engine_;
};

}  // namespace

// Takes over the engine and gives back a storage whose schema is already at the newest version in
// kMigrations; a failed migration is thrown from here.
std::unique_ptr<Storage> makeSqlStorage(std::unique_ptr<SqlEngine> engine) {
    return std::make_unique<SqlStorage>(std::move(engine));
}

}  // namespace lsrv
