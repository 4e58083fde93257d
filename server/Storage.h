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
};

// Opens (and creates or migrates) the storage of a URL: "sqlite:PATH" or "postgresql://..."
// ("postgres://" too). connections: how many requests it serves at once.
std::unique_ptr<Storage> openStorage(const std::string& url, int connections);

}  // namespace lsrv
