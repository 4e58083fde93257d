// SQLite engine: one connection in WAL mode shared by the workers in turn
// (SQLite writes one transaction at a time anyway).
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "SqlEngine.h"
#include "Storage.h"

namespace lsrv {

namespace {

// Pause between tries of a step that SQLite does not wait for by itself.
constexpr int kOpenRetryMs = 10;

// "$3" becomes "?3": SQLite's numbered parameters.
std::string toSqliteParams(const std::string& sql) {
    // Every '$' in the text is replaced, not just those before a number, so SQL given to this
    // engine must not hold a '$' inside a literal. "WHERE id = $12" turns into "WHERE id = ?12".
    std::string out = sql;
    for (auto& c : out)
        if (c == '$') c = '?';
    return out;
}

// Owns one connection and the statements prepared on it. The connection is opened without SQLite's
// own mutex, so two threads must not use a session at the same time; SqliteEngine's lock sees to
// that.
class SqliteSession final : public SqlSession {
public:
    SqliteSession(const std::string& path, int busyTimeoutMs) : busyTimeoutMs_(busyTimeoutMs) {
        // A failure to create the directory is not reported here: ec is ignored, and the open that
        // follows fails with its own message.
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. It carries the message
            // and still has to be closed, so the text is copied first.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError("cannot open the SQLite file " + path + ": " + why);
        }
        // How long a statement waits for another process's write lock before the request fails.
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        try {
            setUp();
        } catch (...) {
            // The destructor does not run for an object whose constructor threw, so the connection
            // is closed here.
            closeAll();
            throw;
        }
    }
    ~SqliteSession() override { closeAll(); }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        conflict_ = false;
        busy_ = false;
        sqlite3_stmt* st = prepare(sql);
        // Statements are reused from the cache. SQLite refuses to bind to one that is still
        // mid-run, and old bindings survive a reset, so both are cleared first.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1: params[0] fills ?1, which was $1.
            const int at = static_cast<int>(i + 1);
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) sqlite3_bind_int64(st, at, *n);
            else if (const auto* s = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(st, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(st, at);
        }
        SqlResult result;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                SqlRow row;
                const int n = sqlite3_column_count(st);
                for (int c = 0; c < n; ++c) {
                    if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                        row.emplace_back(std::nullopt);
                    } else {
                        // All values leave as text, so an integer 42 arrives as "42". The text is
                        // fetched before its byte count because the fetch may convert the value,
                        // and the count then belongs to the converted form.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                        row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
                    }
                }
                result.rows.push_back(std::move(row));
                continue;
            }
            if (rc == SQLITE_DONE) break;
            // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
            // SQLITE_BUSY.
            busy_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
            conflict_ = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY ||
                        sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE;
            const std::string why = sqlite3_errmsg(db_);
            // Resetting ends the failed run so the cached statement holds no locks. The message is
            // copied beforehand, since later SQLite calls may overwrite it.
            sqlite3_reset(st);
            throw StorageError("SQLite: " + why);
        }
        // SQLite updates this count only for INSERT, UPDATE and DELETE; after a SELECT it still
        // shows the previous such statement.
        result.changed = sqlite3_changes64(db_);
        sqlite3_reset(st);
        return result;
    }

    // Takes the write lock at once, so waiting for another writer happens here and not halfway
    // through, when a reading transaction first tries to write.
    void beginWrite() override { run("BEGIN IMMEDIATE", {}); }
    void lockForMigration() override {}
    // Speaks only of the latest run(). The ROLLBACK in inWrite clears it too, so it has to be read
    // before that.
    bool lastWasConflict() const override { return conflict_; }

private:
    void setUp() {
        // Switching to WAL while another process opens the same file answers "busy" at once,
        // without waiting: wait here as the busy timeout would.
        for (int waited = 0;; waited += kOpenRetryMs) {
            try {
                run("PRAGMA journal_mode=WAL", {});
                break;
            } catch (const StorageError&) {
                // Only a busy file is worth another try. With a timeout of 25 ms the tries come at
                // 0, 10, 20 and 30 ms, and the last one throws.
                if (!busy_ || waited >= busyTimeoutMs_) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(kOpenRetryMs));
            }
        }
        run("PRAGMA synchronous=NORMAL", {});
        // SQLite leaves foreign keys unenforced by default, and the setting belongs to the
        // connection, not the file.
        run("PRAGMA foreign_keys=ON", {});
    }

    void closeAll() {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }

    // The cache is keyed by the SQL before its parameters are rewritten and is emptied only by
    // closeAll, so values belong in params; SQL built with values in it would add an entry for
    // each.
    sqlite3_stmt* prepare(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* st = nullptr;
        const std::string text = toSqliteParams(sql);
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            throw StorageError("SQLite: " + std::string(sqlite3_errmsg(db_)));
        statements_.emplace(sql, st);
        return st;
    }

    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    bool conflict_ = false;
    bool busy_ = false;
};

class SqliteEngine final : public SqlEngine {
public:
    SqliteEngine(const std::string& path, int timeoutMs) : session_(path, timeoutMs) {}
    void withSession(const std::function<void(SqlSession&)>& fn) override {
        // Held until fn returns or throws, which keeps a whole transaction free of other threads'
        // statements. fn must not call withSession again, as std::mutex cannot be locked twice by
        // one thread.
        std::lock_guard lock(mutex_);
        fn(session_);
    }
    const char* name() const override { return "sqlite"; }

private:
    std::mutex mutex_;
    SqliteSession session_;
};

}  // namespace

std::unique_ptr<SqlEngine> openSqliteEngine(const std::string& path, int timeoutMs) {
    return std::make_unique<SqliteEngine>(path, timeoutMs);
}

}  // namespace lsrv
