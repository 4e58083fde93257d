// lintar-server on PostgreSQL that goes away under load and comes back, and on a
// table another session holds locked: the requests meanwhile get 503 quickly,
// none hangs, and the server serves again by itself.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "StorageTestSupport.h"

namespace {

using lptest::call;
using nlohmann::json;
using namespace std::chrono_literals;

// Breaks the PostgreSQL storage under a running server process by stopping, locking or freezing
// it, and checks that requests get a bounded 503 and later a 200. Each test passes a fresh
// database URL through serverArgs to a ServerProcess, signs in while the storage still answers,
// and then disturbs the storage from outside the server. Requests go through timed, so status,
// error code and duration can be judged together. The tests share one cluster, so each has to
// leave it running and unlocked for the next.
constexpr int kWorkers = 4;
// The storage time-out the tests give the server (ms), and the longest answer they allow.
constexpr int kStorageTimeoutMs = 800;
// Leaves room for three storage time-outs in a row (3 x 800 = 2400 ms), yet stays far below the
// clients' 10 s read time-out, so a slow answer is measured and not cut off.
constexpr auto kLongestAnswer = 3s;

// The load loop sends requests without a pause, and the restart test fails on any status other
// than 200 or 503, so both rate settings are passed as 0.
std::vector<std::string> serverArgs(const std::string& db) {
    return {"--db",
            db,
            "--workers",
            std::to_string(kWorkers),
            "--storage-timeout-ms",
            std::to_string(kStorageTimeoutMs),
            "--rate-per-address",
            "0",
            "--rate-per-account",
            "0",
            "--access-log",
            ""};
}

struct Answer {
    int status = 0;
    std::string error;
    std::chrono::milliseconds took{0};
};

Answer timed(httplib::Client& c, const std::string& method, const std::string& path, const std::string& token,
             const std::string& body = {}) {
    const auto began = std::chrono::steady_clock::now();
    const auto r = call(c, method, path, token, body);
    // value() throws on JSON that is not an object, hence the check first; error stays empty when
    // the body has no such field.
    Answer a{r.status, r.body.is_object() ? r.body.value("error", "") : "",
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)};
    return a;
}

TEST(PostgresRestart, UnderLoadItAnswers503WhileDownAndServesAgainByItself) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    lptest::ServerProcess server(serverArgs(db));
    ASSERT_TRUE(server.running()) << server.errors();
    auto& pg = lptest::PgCluster::instance();

    std::vector<std::string> tokens;
    {
        httplib::Client c(server.host(), server.port());
        for (int i = 0; i < kWorkers; ++i) tokens.push_back(lptest::signIn(c).token);
    }
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<Answer> answers;
    // Counted when back is already set as the answer arrives, so a request sent during the outage
    // but answered after it counts too.
    std::atomic<int> okSinceBack{0};
    std::atomic<bool> back{false};
    std::vector<std::thread> load;
    // One thread per server worker, each with its own client and token, keeps all four workers
    // supplied with requests.
    for (int i = 0; i < kWorkers; ++i)
        load.emplace_back([&, i] {
            httplib::Client c(server.host(), server.port());
            c.set_keep_alive(true);
            c.set_read_timeout(10s);
            const std::string& token = tokens[static_cast<std::size_t>(i)];
            for (int n = 0; !stop; ++n) {
                Answer a;
                // Rounds 0, 3, 6 read the account, 1, 4, 7 redeem a coupon and 2, 5, 8 write a
                // saved game, so the outage meets reads as well as writes.
                if (n % 3 == 0) a = timed(c, "GET", "/api/v1/me", token);
                else if (n % 3 == 1)
                    a = timed(c, "POST", "/api/v1/coupons/redeem", token, json{{"code", "NONE"}}.dump());
                else
                    a = timed(c, "PUT", "/api/v1/saves/s", token,
                              json{{"baseVersion", nullptr}, {"playedTimeMs", n}, {"data", "QUFB"}}.dump());
                // A saved game committed by another round of this loop is a conflict, still a 200.
                if (back && a.status == 200) ++okSinceBack;
                // Taken only after the answer is in, so the threads do not wait for each other
                // while their requests run.
                std::lock_guard lock(mutex);
                answers.push_back(a);
            }
        });
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(pg.stopServer());
    // The threads keep sending during this gap; the count of 503 answers below depends on it.
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(pg.startServer());
    back = true;
    // The wait ends at 20 good answers, about five per thread, or after 5 s, so a server that does
    // not recover fails the test and does not block it.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (okSinceBack < 20 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    stop = true;
    // After the joins no thread writes to answers any more, so the loop below reads it without the
    // mutex.
    for (auto& t : load) t.join();

    int unavailable = 0;
    for (const auto& a : answers) {
        EXPECT_TRUE(a.status == 200 || (a.status == 503 && a.error == "unavailable"))
            << a.status << " " << a.error << " after " << a.took.count() << " ms";
        EXPECT_LT(a.took, kLongestAnswer) << "no request hangs";
        unavailable += a.status == 503;
    }
    EXPECT_GT(unavailable, 0) << "the load met the storage while it was down";
    EXPECT_GE(okSinceBack, 20) << "the server serves again without a restart";

    // A restart while no request comes: the pool's connections are all stale, and still the
    // first requests after it are served.
    ASSERT_TRUE(pg.stopServer());
    ASSERT_TRUE(pg.startServer());
    httplib::Client c(server.host(), server.port());
    // Twelve requests one after another, three times the worker count, give several stale
    // connections the chance to be picked; a single 503 fails the test.
    for (int i = 0; i < 3 * kWorkers; ++i) EXPECT_EQ(timed(c, "GET", "/api/v1/me", tokens[0]).status, 200) << i;
}

TEST(PostgresStatementTimeout, ALockedTableIsA503InTimeNotAHang) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    lptest::ServerProcess server(serverArgs(db));
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    c.set_read_timeout(10s);
    const auto a = lptest::signIn(c);

    PGconn* holder = PQconnectdb(db.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    // A table lock lasts until its transaction ends, so the BEGIN is what keeps it held while the
    // requests below run.
    PQclear(PQexec(holder, "BEGIN"));
    // ACCESS EXCLUSIVE conflicts even with the lock a plain SELECT takes, so a mere read of the
    // account has to wait.
    PGresult* locked = PQexec(holder, "LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");
    ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQerrorMessage(holder);
    PQclear(locked);
    // The second round shows that the first time-out left the server able to answer again within
    // the limit, here 800 + 1500 = 2300 ms.
    for (int i = 0; i < 2; ++i) {
        const Answer r = timed(c, "GET", "/api/v1/me", a.token);
        EXPECT_EQ(r.status, 503);
        EXPECT_EQ(r.error, "unavailable");
        EXPECT_LT(r.took, std::chrono::milliseconds(kStorageTimeoutMs) + 1500ms);
    }
    PQclear(PQexec(holder, "ROLLBACK"));
    PQfinish(holder);
    EXPECT_EQ(timed(c, "GET", "/api/v1/me", a.token).status, 200);
}

// The processes of the test cluster (the postmaster and its children), from its pid file.
std::vector<pid_t> clusterProcesses(const std::filesystem::path& data) {
    std::vector<pid_t> pids;
    pid_t master = 0;
    std::ifstream(data / "postmaster.pid") >> master;
    // A missing or unreadable pid file leaves master at 0. Returning the empty list keeps 0 away
    // from kill, where it would mean the caller's whole process group.
    if (master <= 0) return pids;
    pids.push_back(master);
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        // Skips entries of /proc without a readable stat file, among them processes that ended
        // during the walk.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing parenthesis.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        // With postmaster 790, the line "812 (postgres) S 790 ..." yields state S and parent 790,
        // so 812 is added. The folder name is converted only after a match, so names that are not
        // numbers do not reach stoi.
        if (rest >> state >> parent && parent == master) pids.push_back(std::stoi(e.path().filename().string()));
    }
    return pids;
}

// A database that stops answering mid-conversation (its processes stopped): the request ends
// with a 503 at the client's own deadline, as no time-out of the database can fire.
TEST(PostgresFrozen, ARequestEndsAtTheDeadlineWhenTheDatabaseStopsAnswering) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    lptest::ServerProcess server(serverArgs(db));
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::Client c(server.host(), server.port());
    c.set_read_timeout(10s);
    const auto a = lptest::signIn(c);
    // Read after the sign-in, so that the backends the server has opened by then are in the list.
    const auto pids = clusterProcesses(lptest::PgCluster::instance().dataDir());
    ASSERT_GT(pids.size(), 1u);
    // Wakes the cluster when an assertion or exception leaves the test early. It refers to pids,
    // which therefore must be declared before it, and it must exist before the first SIGSTOP.
    struct Thaw {
        const std::vector<pid_t>& pids;
        ~Thaw() {
            for (const pid_t p : pids) ::kill(p, SIGCONT);
        }
    } thaw{pids};
    // Stopped processes keep their sockets open, so the server sees neither an error nor a closed
    // connection, only silence.
    for (const pid_t p : pids) ::kill(p, SIGSTOP);
    const Answer frozen = timed(c, "GET", "/api/v1/me", a.token);
    EXPECT_EQ(frozen.status, 503);
    EXPECT_LT(frozen.took, kLongestAnswer);
    // The test itself needs the database again from here on; the second SIGCONT from thaw does
    // nothing to running processes.
    for (const pid_t p : pids) ::kill(p, SIGCONT);
    const auto until = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    // A 503 is tolerated for up to 5 s after the wake-up; status keeps the last answer for the
    // check below.
    while ((status = timed(c, "GET", "/api/v1/me", a.token).status) != 200 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(status, 200) << "served again once the database answers";
}

}  // namespace
