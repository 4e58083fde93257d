// PostgreSQL engine through libpq: a pool of connections, one per request in
// progress; a broken or stale connection is opened again on its next use, and no
// statement waits longer than the storage time-out.
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "SqlEngine.h"
#include "Storage.h"

namespace lsrv {

namespace {

// libpq's shortest connect time-out in seconds.
constexpr int kMinConnectSeconds = 2;
// What the client's own deadline of a statement allows beyond the database's time-out, which
// normally ends it first with a clear error.
constexpr int kDeadlineGraceMs = 1000;
// Any fixed number shared by every lintar-server: the advisory lock its migrations take.
constexpr std::int64_t kMigrationLock = 0x4c696e746172;

class PgSession final : public SqlSession {
public:
    PgSession(std::string url, int timeoutMs) : url_(std::move(url)), timeoutMs_(timeoutMs) {}
    ~PgSession() override {
        if (conn_) PQfinish(conn_);
    }

    void connect() {
        // A connection the database closed while it lay in the pool (a restart) has its farewell
        // or the end of the stream waiting: nothing else comes unasked, so anything readable
        // means a new connection, before a statement is lost on the old one.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (::poll(&p, 1, 0) == 0) return;
        }
        drop();
        const std::string connectSeconds = std::to_string(std::max(kMinConnectSeconds, (timeoutMs_ + 999) / 1000));
        const std::string options =
            "-c statement_timeout=" + std::to_string(timeoutMs_) + " -c lock_timeout=" + std::to_string(timeoutMs_);
        const std::string userTimeout = std::to_string(timeoutMs_ + kDeadlineGraceMs);
        const char* keys[] = {"connect_timeout", "application_name", "options", "tcp_user_timeout", "dbname", nullptr};
        const char* values[] = {connectSeconds.c_str(), "lintar-server", options.c_str(),
                                userTimeout.c_str(),    url_.c_str(),    nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            throw StorageError("cannot connect to PostgreSQL: " + trim(why));
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }

    // Ends a transaction a failed request left open, so that the next one starts clean.
    void reset() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            try {
                PQclear(execute("ROLLBACK", {}));
            } catch (const StorageError&) {}
            if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) drop();
        }
        inTransaction_ = false;
    }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        conflict_ = false;
        // A connection lost inside a transaction is not silently replaced: the transaction is gone.
        if (inTransaction_ && (!conn_ || PQstatus(conn_) != CONNECTION_OK)) {
            if (sql == "ROLLBACK") {
                inTransaction_ = false;
                return {};
            }
            throw StorageError("PostgreSQL: the connection was lost in a transaction");
        }
        connect();
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*n);
                values[i] = texts[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                values[i] = s->c_str();
            }
        }
        PGresult* r = execute(sql, values);
        const auto status = PQresultStatus(r);
        if (sql == "COMMIT" || sql == "ROLLBACK") inTransaction_ = false;
        else if (sql == "BEGIN" && status == PGRES_COMMAND_OK) inTransaction_ = true;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            conflict_ = state && std::strcmp(state, "23505") == 0;
            const std::string why = trim(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
            PQclear(r);
            throw StorageError("PostgreSQL: " + why);
        }
        SqlResult result;
        const int rows = PQntuples(r), cols = PQnfields(r);
        result.rows.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            SqlRow row;
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(r, i, c)) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c))));
            }
            result.rows.push_back(std::move(row));
        }
        const char* changed = PQcmdTuples(r);
        result.changed = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        PQclear(r);
        return result;
    }

    void beginWrite() override { run("BEGIN", {}); }
    void lockForMigration() override { run("SELECT pg_advisory_xact_lock($1)", {kMigrationLock}); }
    bool lastWasConflict() const override { return conflict_; }

private:
    void drop() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        inTransaction_ = false;
    }

    // Sends the statement and waits for its result until the deadline; a database that does not
    // answer by then costs the connection, not the request's worker.
    PGresult* execute(const std::string& sql, const std::vector<const char*>& values) {
        if (!PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0))
            return nullptr;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_ + kDeadlineGraceMs);
        while (PQisBusy(conn_)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
                drop();
                throw StorageError("PostgreSQL did not answer within " + std::to_string(timeoutMs_ + kDeadlineGraceMs) +
                                   " ms");
            }
            if (!PQconsumeInput(conn_)) break;
        }
        PGresult* r = PQgetResult(conn_);
        while (PGresult* more = PQgetResult(conn_)) PQclear(more);
        return r;
    }

    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    std::string url_;
    int timeoutMs_;
    PGconn* conn_ = nullptr;
    bool conflict_ = false;
    bool inTransaction_ = false;
};

class PostgresEngine final : public SqlEngine {
public:
    PostgresEngine(const std::string& url, int connections, int timeoutMs) {
        for (int i = 0; i < std::max(1, connections); ++i) {
            sessions_.push_back(std::make_unique<PgSession>(url, timeoutMs));
            free_.push_back(sessions_.back().get());
        }
        // A wrong address or password is told at start, not at the first request.
        free_.front()->connect();
    }

    void withSession(const std::function<void(SqlSession&)>& fn) override {
        PgSession* s = nullptr;
        {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [&] { return !free_.empty(); });
            s = free_.back();
            free_.pop_back();
        }
        struct GiveBack {
            PostgresEngine& e;
            PgSession* s;
            ~GiveBack() {
                s->reset();
                std::lock_guard lock(e.mutex_);
                e.free_.push_back(s);
                e.available_.notify_one();
            }
        } giveBack{*this, s};
        fn(*s);
    }
    const char* name() const override { return "postgresql"; }

private:
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PgSession>> sessions_;
    std::vector<PgSession*> free_;
};

}  // namespace

std::unique_ptr<SqlEngine> openPostgresEngine(const std::string& url, int connections, int timeoutMs) {
    return std::make_unique<PostgresEngine>(url, connections, timeoutMs);
}

std::unique_ptr<SqlEngine> openSqlEngine(const std::string& url, int connections, int timeoutMs) {
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty())
            throw StorageError("--db sqlite: needs a file path, like sqlite:/var/lib/lintar/server.sqlite");
        return openSqliteEngine(path, timeoutMs);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return openPostgresEngine(url, connections, timeoutMs);
    throw StorageError("--db must be sqlite:PATH or postgresql://..., not \"" + url.substr(0, url.find(':')) +
                       ":...\"");
}

std::unique_ptr<Storage> openStorage(const std::string& url, int connections, int timeoutMs) {
    return makeSqlStorage(openSqlEngine(url, connections, timeoutMs));
}

}  // namespace lsrv
