#pragma once
// What the storage needs of a SQL engine: sessions that run statements with
// numbered parameters ($1, $2, ...) and give text rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lsrv {

using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t changed = 0;  // rows inserted, updated or deleted
};

class SqlSession {
public:
    virtual ~SqlSession() = default;
    // Runs one statement; throws StorageError when the engine fails.
    virtual SqlResult run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Starts a transaction that writes (SQLite takes its write lock at once).
    virtual void beginWrite() = 0;
    // Holds other processes' migrations off until this transaction ends.
    virtual void lockForMigration() = 0;
    // True when the last failure was a unique-key conflict.
    virtual bool lastWasConflict() const = 0;
};

class SqlEngine {
public:
    virtual ~SqlEngine() = default;
    // Lends a session to fn for its duration (waits while all are in use).
    virtual void withSession(const std::function<void(SqlSession&)>& fn) = 0;
    // "sqlite" or "postgresql".
    virtual const char* name() const = 0;
};

// Engines by URL; throws StorageError with a clear message.
// timeoutMs: the longest a statement may wait before it fails.
std::unique_ptr<SqlEngine> openSqliteEngine(const std::string& path, int timeoutMs = 5000);
std::unique_ptr<SqlEngine> openPostgresEngine(const std::string& url, int connections, int timeoutMs = 5000);
std::unique_ptr<SqlEngine> openSqlEngine(const std::string& url, int connections, int timeoutMs = 5000);

// The storage over an engine (migrates it on construction).
std::unique_ptr<class Storage> makeSqlStorage(std::unique_ptr<SqlEngine> engine);

}  // namespace lsrv
