// The server's life: HTTPS with an operator's certificate, and a stop signal
// that lets the requests in progress finish.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <future>
#include <thread>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "SqlEngine.h"
#include "StorageTestSupport.h"

namespace {

// One server runs with a proper certificate and is reached by a client that verifies it, then by
// one speaking plain HTTP. A second server gets an unusable certificate and has to exit during its
// start.
TEST(ServerLife, ServesHttpsWithTheGivenCertificate) {
    lptest::TempDirTest temp;
    const auto cert = temp.dir() / "cert.pem", key = temp.dir() / "key.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                             key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "the openssl command makes a test certificate";
    lptest::ServerProcess server({"--cert", cert.string(), "--key", key.string()});
    ASSERT_TRUE(server.running()) << server.errors();
    httplib::SSLClient tls(server.host(), server.port());
    // The certificate is self-signed, so it has to serve as its own authority; without this line
    // the verification below would reject it.
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    auto r = tls.Get("/LintarParuvel/latestVersion.txt");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, LP_VERSION);
    httplib::Client plain(server.host(), server.port());
    // Bounds the wait if the server keeps the connection open, expecting a TLS handshake.
    plain.set_read_timeout(std::chrono::seconds(2));
    auto clear = plain.Get("/healthz");
    EXPECT_TRUE(!clear || clear->status != 200) << "no plain HTTP on the HTTPS port";

    // The key file stands in for the certificate. The child exits before writing its port, so
    // start() collects its exit code and running() is false.
    lptest::ServerProcess bad({"--cert", key.string(), "--key", key.string()});
    EXPECT_FALSE(bad.running());
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_NE(bad.errors().find("certificate"), std::string::npos) << bad.errors();
}

// Clients create accounts while the server is stopped, then their count of whole answers is
// compared with the rows stored.
TEST(ServerLife, AStopSignalLetsTheRequestsInProgressFinish) {
    lptest::TempDirTest temp;
    const std::string db = "sqlite:" + (temp.dir() / "server.sqlite").string();
    // All clients share one address, so the rate limit per address is switched off. The folder
    // passed in belongs to temp, which keeps the database readable after the stop.
    lptest::ServerProcess server({"--db", db, "--workers", "4", "--rate-per-address", "0"}, temp.dir());
    ASSERT_TRUE(server.running()) << server.errors();
    constexpr int kClients = 8;
    std::vector<std::future<std::pair<int, int>>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::async(std::launch::async, [&] {
            httplib::Client c(server.host(), server.port());
            int created = 0, broken = 0;
            for (int n = 0; n < 400; ++n) {
                const auto r = lptest::call(c, "POST", "/api/v1/accounts", {}, "{}");
                if (r.status == 0) break;  // the server has gone
                if (r.status == 201 && r.body.is_object() && r.body.value("token", "").size() == 64) ++created;
                else ++broken;
            }
            return std::make_pair(created, broken);
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A server that did not finish within 10 s would be killed by stop() and give a nonzero code
    // here.
    EXPECT_EQ(server.stop(), 0);
    int created = 0, broken = 0;
    for (auto& f : clients) {
        const auto [c, b] = f.get();
        created += c;
        broken += b;
    }
    // Without this, a run in which no account was made would pass with 0 equal to 0.
    EXPECT_GT(created, 0);
    EXPECT_EQ(broken, 0) << "every answer that came was whole";
    std::int64_t stored = -1;
    lsrv::openSqlEngine(db, 1)->withSession([&](lsrv::SqlSession& s) {
        stored = std::stoll(*s.run("SELECT COUNT(*) FROM accounts", {}).rows.at(0).at(0));
    });
    // A stored account whose answer was lost makes stored larger; an answered one that was not
    // saved makes it smaller.
    EXPECT_EQ(stored, created) << "every stored account was answered";
}

// Sends raw bytes on a new connection and gives back what came before the server closed it.
std::string rawExchange(int port, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // Limits each recv to 2 s, so a server still waiting for the rest of a request cannot hang
        // the test.
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buf[4096];
        // Ends on 0 when the peer closes and on -1 at a timeout or error; the bytes received until
        // then are kept.
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return got;
}

TEST(ServerLife, MalformedRequestsGetErrorsAndTheServerStaysUp) {
    lptest::ServerProcess server;
    ASSERT_TRUE(server.running()) << server.errors();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The lengths promise far more than is sent: 10737418240 bytes are announced with two
    // following, and the chunk size fffffff is 268435455 with three following.
    const Case cases[] = {
        {"not HTTP", "GARBAGE\r\n\r\n"},
        {"a huge header", "GET /healthz HTTP/1.1\r\nX-Big: " + std::string(200 * 1024, 'a') + "\r\n\r\n"},
        {"a body of 10 GB announced",
         "POST /api/v1/accounts HTTP/1.1\r\nHost: x\r\nContent-Length: 10737418240\r\n\r\n{}"},
        {"a negative length", "POST /api/v1/accounts HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n{}"},
        {"chunks without end",
         "POST /api/v1/accounts HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
         "fffffff\r\nabc"},
        {"a cut request", "GET /LintarParuvel/news.txt HTTP/1.1\r\nHo"},
    };
    for (const auto& k : cases) {
        const std::string reply = rawExchange(server.port(), k.bytes);
        // Matches any 2xx status line. An empty reply passes too, since closing without an answer
        // is also a refusal.
        EXPECT_EQ(reply.find("HTTP/1.1 2"), std::string::npos) << k.name << ": " << reply.substr(0, 200);
        EXPECT_TRUE(server.running()) << k.name;
    }
    // An ordinary request on a new connection shows that the same server still answers after all
    // the cases, beyond its process existing.
    httplib::Client c(server.host(), server.port());
    auto r = c.Get("/healthz");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    lptest::expectError(lptest::call(c, "POST", "/api/v1/coupons/redeem", {}, "{}"), 401, "unauthorized");
}

}  // namespace
