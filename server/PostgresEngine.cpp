// PostgreSQL engine through libpq: a pool of connections, one per request in
// progress; a broken connection is opened again on its next use.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "SqlEngine.h"
#include "Storage.h"

namespace lsrv {

namespace {

// Seconds to wait for the database to accept a connection.
constexpr const char* kConnectTimeout = "5";
// Any fixed number shared by every lintar-server: the advisory lock its migrations take.
constexpr std::int64_t kMigrationLock = 0x4c696e746172;

class PgSession final : public SqlSession {
public:
    explicit PgSession(std::string url) : url_(std::move(url)) {}
    ~PgSession() override {
        if (conn_) PQfinish(conn_);
    }

    void connect() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
        if (conn_) PQfinish(conn_);
        const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char* values[] = {kConnectTimeout, "lintar-server", url_.c_str(), nullptr};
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
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            PGresult* r = PQexec(conn_, "ROLLBACK");
            PQclear(r);
        }
    }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        conflict_ = false;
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
        PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0);
        const auto status = PQresultStatus(r);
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
    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    std::string url_;
    PGconn* conn_ = nullptr;
    bool conflict_ = false;
};

class PostgresEngine final : public SqlEngine {
public:
    PostgresEngine(const std::string& url, int connections) {
        for (int i = 0; i < std::max(1, connections); ++i) {
            sessions_.push_back(std::make_unique<PgSession>(url));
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

std::unique_ptr<SqlEngine> openPostgresEngine(const std::string& url, int connections) {
    return std::make_unique<PostgresEngine>(url, connections);
}

std::unique_ptr<SqlEngine> openSqlEngine(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty())
            throw StorageError("--db sqlite: needs a file path, like sqlite:/var/lib/lintar/server.sqlite");
        return openSqliteEngine(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return openPostgresEngine(url, connections);
    throw StorageError("--db must be sqlite:PATH or postgresql://..., not \"" + url.substr(0, url.find(':')) +
                       ":...\"");
}

std::unique_ptr<Storage> openStorage(const std::string& url, int connections) {
    return makeSqlStorage(openSqlEngine(url, connections));
}

}  // namespace lsrv
