// Slow and broken clients against the real server with few workers: idle
// connections, headers trickled a line at a time, bodies cut short, headers
// too large. Each is dropped by a limit, and a well-behaved client is served
// at once all the while.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "ApiTestSupport.h"
#include "RawSocket.h"
#include "ServerProcess.h"
#include "StorageTestSupport.h"

namespace {

using namespace std::chrono_literals;
using lptest::RawSocket;

// The server's workers, fewer than the misbehaving connections of each test.
constexpr int kWorkers = 4;
// The client time-out the tests give the server (ms), and what they allow beyond it.
constexpr int kClientTimeoutMs = 400;
constexpr auto kSlack = 1500ms;

class SlowClients : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<lptest::ServerProcess>(std::vector<std::string>{
            "--workers", std::to_string(kWorkers), "--client-timeout-ms", std::to_string(kClientTimeoutMs),
            "--rate-per-address", "0", "--rate-per-account", "0", "--access-log", ""});
        ASSERT_TRUE(server->running()) << server->errors();
    }

    // How long a well-behaved request takes, on a new connection; a failure when it gets no answer.
    std::chrono::milliseconds served() {
        httplib::Client c(server->host(), server->port());
        c.set_connection_timeout(3s);
        c.set_read_timeout(3s);
        const auto began = std::chrono::steady_clock::now();
        const auto r = c.Get("/healthz");
        EXPECT_TRUE(r && r->status == 200) << "a good client is answered";
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    }

    // Every connection is closed by the server within the time-out and the slack.
    static void expectDropped(std::vector<std::unique_ptr<RawSocket>>& conns, const char* what) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientTimeoutMs) + kSlack;
        for (auto& s : conns) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            const std::string got = s->receive(std::max(left, 1ms));
            EXPECT_TRUE(s->closed()) << what << " was not dropped";
            EXPECT_EQ(got.find("HTTP/1.1 2"), std::string::npos) << what << ": " << got.substr(0, 120);
        }
    }

    std::unique_ptr<lptest::ServerProcess> server;
};

TEST_F(SlowClients, ManyIdleConnectionsNeitherHoldTheWorkersNorStay) {
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 50 * kWorkers; ++i) {
        idle.push_back(std::make_unique<RawSocket>(server->port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    std::this_thread::sleep_for(50ms);  // all accepted and waiting
    EXPECT_LT(served(), 500ms);
    expectDropped(idle, "an idle connection");
    EXPECT_LT(served(), 500ms);
}

// More idle connections than the server may keep open: the longest idle ones make room, so
// that a new client is neither refused nor left in the queue of connections to accept.
TEST(SlowClientsAtTheDescriptorLimit, TheLongestIdleConnectionsMakeRoom) {
    lptest::TempDirTest temp;
    constexpr int kDescriptors = 128;
    const auto portFile = temp.dir() / "port";
    const pid_t pid =
        lptest::spawn({"/usr/bin/prlimit", "--nofile=" + std::to_string(kDescriptors), "--", LP_SERVER_BINARY, "--port",
                       "0", "--port-file", portFile.string(), "--db", "sqlite:" + (temp.dir() / "s.sqlite").string(),
                       "--workers", std::to_string(kWorkers), "--rate-per-address", "0", "--access-log", ""},
                      temp.dir() / "out", temp.dir() / "err");
    int port = 0;
    for (int i = 0; i < 500 && port == 0; ++i) {
        std::ifstream(portFile) >> port;
        if (port == 0) std::this_thread::sleep_for(10ms);
    }
    ASSERT_GT(port, 0) << lptest::readFile(temp.dir() / "err");
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 2 * kDescriptors; ++i) idle.push_back(std::make_unique<RawSocket>(port));
    std::this_thread::sleep_for(100ms);
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(3s);
    c.set_read_timeout(3s);
    const auto began = std::chrono::steady_clock::now();
    const auto r = c.Get("/healthz");
    EXPECT_TRUE(r && r->status == 200);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms) << "served before the idle ones time out";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(lptest::waitFor(pid), 0);
}

TEST_F(SlowClients, TrickledHeadersAreDroppedAndOthersServedMeanwhile) {
    std::vector<std::unique_ptr<RawSocket>> slow;
    for (int i = 0; i < 3 * kWorkers; ++i) {
        slow.push_back(std::make_unique<RawSocket>(server->port()));
        ASSERT_TRUE(slow.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
    }
    // A header line each 50 ms keeps every read short of a read time-out, and never ends.
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (auto& s : slow) s->send("X-Slow: a\r\n");
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(served(), 500ms);
    expectDropped(slow, "a trickling client");
    stop = true;
    trickle.join();
    EXPECT_LT(served(), 500ms);
}

TEST_F(SlowClients, ACutBodyIsDroppedAndStoresNothing) {
    httplib::Client c(server->host(), server->port());
    const auto player = lptest::signIn(c);
    const std::string body = R"({"baseVersion": null, "playedTimeMs": 5, "data": ")" + std::string(4000, 'A') + "\"}";
    const std::string head = "PUT /api/v1/saves/cut HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + player.token +
                             "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\n\r\n";
    std::vector<std::unique_ptr<RawSocket>> cut;
    for (int i = 0; i < 2 * kWorkers; ++i) {
        cut.push_back(std::make_unique<RawSocket>(server->port()));
        ASSERT_TRUE(cut.back()->send(head + body.substr(0, body.size() / 2)));
    }
    // One more cut short and closed at once.
    RawSocket gone(server->port());
    gone.send(head + body.substr(0, 100));
    gone.close();
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(served(), 500ms);
    expectDropped(cut, "a cut body");
    const auto saves = lptest::call(c, "GET", "/api/v1/saves", player.token);
    ASSERT_EQ(saves.status, 200) << saves.raw;
    EXPECT_EQ(saves.body["saves"], nlohmann::json::array()) << "no half request was stored";
}

TEST_F(SlowClients, OversizedHeadersAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string manyLines = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 4000; ++i) manyLines += "X-Line-" + std::to_string(i) + ": " + std::string(40, 'v') + "\r\n";
    const Case cases[] = {
        {"one long line", "GET /healthz HTTP/1.1\r\nX-Big: " + std::string(100 * 1024, 'a') + "\r\n\r\n"},
        {"many lines", manyLines + "\r\n"},
        {"a long address", "GET /" + std::string(64 * 1024, 'p') + " HTTP/1.1\r\n\r\n"},
    };
    for (const auto& k : cases) {
        RawSocket s(server->port());
        s.send(k.bytes);
        const std::string got = s.receive(std::chrono::milliseconds(kClientTimeoutMs) + kSlack);
        EXPECT_EQ(got.rfind("HTTP/1.1 4", 0), 0u) << k.name << ": " << got.substr(0, 120);
        EXPECT_TRUE(s.closed()) << k.name;
    }
    EXPECT_LT(served(), 500ms);
}

}  // namespace
