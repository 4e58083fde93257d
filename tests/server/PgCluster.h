#pragma once
// A throw-away PostgreSQL cluster on a loopback port for the tests: made with
// initdb in a temporary folder at first use (as the postgres user when the
// tests run as root), one fresh database per test, stopped at the end of the run.
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace lptest {

class PgCluster {
public:
    // The cluster of this test run, started at the first call.
    static PgCluster& instance() {
        PgCluster& cluster = self();
        std::call_once(cluster.started_, [&cluster] { cluster.start(); });
        return cluster;
    }
    // Stops the cluster if one was started (called once at the end of the run).
    static void shutdown() {
        PgCluster& c = self();
        if (c.running_) c.stopServer();
        if (!c.root_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(c.root_, ec);
        }
    }

    bool available() const { return running_; }
    // True when PostgreSQL is installed (so a cluster that does not run is a failure, not a skip).
    bool installed() const { return !pgCtl_.empty(); }
    // Why it is not available.
    const std::string& why() const { return why_; }
    int port() const { return port_; }
    // The cluster's data folder.
    std::filesystem::path dataDir() const { return root_ / "data"; }

    // A new empty database; its URL.
    std::string newDatabase() {
        const std::string name = "lp_" + std::to_string(getpid()) + "_" + std::to_string(next_++);
        const std::string err = exec(urlOf("postgres"), "CREATE DATABASE " + name);
        if (!err.empty()) return {};
        return urlOf(name);
    }
    std::string urlOf(const std::string& db) const {
        return "postgresql://lintar@127.0.0.1:" + std::to_string(port_) + "/" + db;
    }

    // Stops and starts the server (its data stays): for tests of a storage that goes away.
    bool stopServer() {
        const bool ok = runAs(pgCtl_ + " -D " + (root_ / "data").string() + " -m fast -w stop >/dev/null 2>&1");
        running_ = false;
        return ok;
    }
    bool startServer() {
        const auto data = root_ / "data";
        running_ = runAs(pgCtl_ + " -D " + data.string() + " -l " + (root_ / "server.log").string() + " -o \"-k " +
                         (root_ / "sock").string() + " -c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                         " -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200\"" +
                         " -w start >/dev/null 2>&1");
        if (!running_) why_ = "pg_ctl start failed; see " + (root_ / "server.log").string();
        return running_;
    }

    // Runs one statement; the error text, empty on success.
    static std::string exec(const std::string& url, const std::string& sql) {
        PGconn* c = PQconnectdb(url.c_str());
        std::string err;
        if (PQstatus(c) != CONNECTION_OK) {
            err = PQerrorMessage(c);
        } else {
            PGresult* r = PQexec(c, sql.c_str());
            const auto st = PQresultStatus(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) err = PQresultErrorMessage(r);
            PQclear(r);
        }
        PQfinish(c);
        return err;
    }

private:
    static PgCluster& self() {
        static PgCluster c;
        return c;
    }

    void start() {
        namespace fs = std::filesystem;
        std::string bin;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto candidate = e.path() / "bin";
            if (fs::exists(candidate / "initdb") && fs::exists(candidate / "pg_ctl") &&
                (bin.empty() || candidate.string() > bin))
                bin = candidate.string();
        }
        if (bin.empty()) {
            why_ = "PostgreSQL binaries not found under /usr/lib/postgresql (install the Debian package postgresql)";
            return;
        }
        pgCtl_ = bin + "/pg_ctl";
        root_ = fs::temp_directory_path() / ("lp-pg-" + std::to_string(getpid()));
        fs::remove_all(root_, ec);
        fs::create_directories(root_ / "sock");
        asRoot_ = geteuid() == 0;
        if (asRoot_ && std::system(("chown -R postgres " + root_.string()).c_str()) != 0) {
            why_ = "cannot give " + root_.string() + " to the postgres user";
            return;
        }
        if (!runAs(bin + "/initdb -D " + (root_ / "data").string() +
                   " -A trust -U lintar -E UTF8 --locale=C --no-sync >" + (root_ / "initdb.log").string() + " 2>&1")) {
            why_ = "initdb failed; see " + (root_ / "initdb.log").string();
            return;
        }
        port_ = freePort();
        startServer();
    }

    bool runAs(const std::string& command) const {
        const std::string full = asRoot_ ? "su postgres -s /bin/sh -c '" + command + "'" : command;
        return std::system(full.c_str()) == 0;
    }

    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    std::once_flag started_;
    std::filesystem::path root_;
    std::string pgCtl_;
    std::string why_;
    bool asRoot_ = false;
    bool running_ = false;
    int port_ = 0;
    std::atomic<int> next_{0};
};

}  // namespace lptest
