#pragma once
// The server's storage, one interface over its engines (SQLite, PostgreSQL).
// Every method is one transaction; a failure of the engine throws StorageError.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lsrv {

// The storage cannot answer (unreachable, locked, full, damaged): the request gets a 503.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AccountRecord {
    std::string id;
    std::string displayName;
    std::string tokenHash;  // hex SHA-256 of the account's token
    std::vector<std::string> roles;
};

struct CouponRecord {
    std::string code;
    std::int64_t prize = 0;
    std::optional<std::string> lastDay;  // YYYY-MM-DD in server time; redeemable through that day
    std::optional<std::int64_t> limit;   // redemptions over all accounts
    std::int64_t redeemed = 0;
    bool ended = false;  // ended by the operator
};

enum class RedeemOutcome { Redeemed, AlreadyRedeemed, NotFound, Ended, UsedUp };

struct RedeemResult {
    RedeemOutcome outcome = RedeemOutcome::NotFound;
    std::int64_t prize = 0;  // set when redeemed
};

// One document of a saved game (the current one or a kept older version).
struct SaveRecord {
    std::string name;
    std::int64_t version = 0;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::int64_t modifiedAt = 0;  // seconds since 1970, UTC
    std::string data;             // base64, as the client sent it; empty in lists
    bool current = false;         // the version the account reads
};

struct SaveCommit {
    std::string name;
    std::optional<std::int64_t> baseVersion;  // the version the client's document started from
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::string data;  // base64
};

enum class CommitOutcome { Committed, KeptServer, TooManySaves };

struct CommitResult {
    CommitOutcome outcome = CommitOutcome::Committed;
    std::int64_t version = 0;       // the current version after the commit
    std::int64_t playedTimeMs = 0;  // its played time
};

enum class RestoreOutcome { Restored, NoSuchVersion };

struct LeaderboardEntry {
    std::int64_t rank = 0;
    std::string displayName;
    std::int64_t score = 0;
};

struct AchievementRecord {
    std::string id;
    std::int64_t progressHundredths = 0;  // 0 ... 10000
};

struct AnalyticsEvent {
    std::string name, param;
    std::int64_t value = 0;
    std::int64_t at = 0;  // seconds since 1970, UTC
};

// The name of a role that reveals the developers' tools in the game.
inline constexpr const char* kDeveloperRole = "developer";

class Storage {
public:
    virtual ~Storage() = default;

    // The schema version this storage is at after opening.
    virtual int schemaVersion() = 0;

    // Stores a new account; false when the id or token hash is taken.
    virtual bool createAccount(const std::string& id, const std::string& displayName, const std::string& tokenHash,
                               std::int64_t now) = 0;
    // The account whose token has this hash.
    virtual std::optional<AccountRecord> accountByTokenHash(const std::string& tokenHash) = 0;
    // The account with this id.
    virtual std::optional<AccountRecord> account(const std::string& id) = 0;
    // Renames an account; false when there is none.
    virtual bool setDisplayName(const std::string& id, const std::string& displayName) = 0;
    // Grants (on) or revokes a role; false when there is no such account.
    virtual bool setRole(const std::string& id, const std::string& role, bool on) = 0;

    // Adds a coupon; false when the code exists.
    virtual bool addCoupon(const CouponRecord& coupon, std::int64_t now) = 0;
    // Every coupon, by code.
    virtual std::vector<CouponRecord> coupons() = 0;
    // Ends a coupon now; false when there is no such code.
    virtual bool endCoupon(const std::string& code) = 0;
    // Redeems a code for an account, deciding and recording in one transaction; today is YYYY-MM-DD.
    virtual RedeemResult redeem(const std::string& accountId, const std::string& code, const std::string& today,
                                std::int64_t now) = 0;

    // The current version of each saved game of an account, by name (no data).
    virtual std::vector<SaveRecord> saves(const std::string& accountId) = 0;
    // The current version of one saved game of an account, with its data.
    virtual std::optional<SaveRecord> save(const std::string& accountId, const std::string& name) = 0;
    // Stores a document: committed when it is based on the current version (or is the first) or,
    // in a conflict, played at least as long; otherwise kept as an older version.
    virtual CommitResult commitSave(const std::string& accountId, const SaveCommit& commit, std::int64_t now) = 0;
    // Every kept version of every saved game of an account, by name and version (no data).
    virtual std::vector<SaveRecord> saveVersions(const std::string& accountId) = 0;
    // Makes a kept version the current one again, as a new version.
    virtual RestoreOutcome restoreSave(const std::string& accountId, const std::string& name, std::int64_t version,
                                       std::int64_t now) = 0;

    // Records a gold score (the best one stays); the account's best and rank after it.
    virtual LeaderboardEntry postGoldScore(const std::string& accountId, std::int64_t score, std::int64_t now) = 0;
    // The best n scores, highest first (equal scores share a rank).
    virtual std::vector<LeaderboardEntry> goldTop(int n) = 0;
    // The account's best score and rank; nullopt when it never posted one.
    virtual std::optional<LeaderboardEntry> goldRankOf(const std::string& accountId) = 0;
    // Counts the leaderboard's scores again from its entries (after an import by hand).
    virtual void recountGoldLeaderboard() = 0;

    // The achievements an account has reported progress for.
    virtual std::vector<AchievementRecord> achievements(const std::string& accountId) = 0;
    // Raises an achievement's progress (never lowers it); the stored progress after it.
    virtual std::int64_t raiseAchievement(const std::string& accountId, const std::string& id,
                                          std::int64_t progressHundredths) = 0;

    // Stores a batch of an account's analytics events.
    virtual void addAnalytics(const std::string& accountId, const std::vector<AnalyticsEvent>& events,
                              std::int64_t now) = 0;
    // Deletes the events received before this moment; how many.
    virtual std::int64_t pruneAnalytics(std::int64_t receivedBefore) = 0;
    // How many events are stored.
    virtual std::int64_t analyticsCount() = 0;
};

// How long one statement may wait (for a lock, a busy file, an unresponsive database) before
// its request fails with a 503.
inline constexpr int kDefaultStorageTimeoutMs = 5000;

// Opens (and creates or migrates) the storage of a URL: "sqlite:PATH" or "postgresql://..."
// ("postgres://" too). connections: how many requests it serves at once.
std::unique_ptr<Storage> openStorage(const std::string& url, int connections, int timeoutMs = kDefaultStorageTimeoutMs);

}  // namespace lsrv
