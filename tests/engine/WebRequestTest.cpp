/*
 * Runs the HTTP client against a live httplib server that the fixture starts on the loopback
 * interface for each test. A request is answered away from the test's thread and its completion is
 * posted to a MainThreadQueue, so a callback runs only when the test drains that queue. The tests
 * use this gap to look at a request before, during and after delivery. Two atomics link the
 * server's handlers with the test: one lets the /slow handler go, the other counts the handlers
 * still waiting.
 */
#include "engine/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

// A real HTTP server on an ephemeral loopback port.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Holds its answer for at least 5 s (1000 sleeps of 5 ms) unless release_ is set first.
        // The count goes up before the wait and down after it, so a value above zero proves that a
        // request has arrived and is still unanswered.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowActive_;
            for (int i = 0; i < 1000 && !release_; ++i) std::this_thread::sleep_for(5ms);
            res.set_content("finally", "text/plain");
            --slowActive_;
        });
        // What arrived: method, the Authorization header and the body.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            // A missing Authorization header reads as an empty string, so a plain GET comes back
            // as "GET||".
            res.set_content(req.method + "|" + req.get_header_value("Authorization") + "|" + req.body, "text/plain");
        };
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.Get("/echo", echo);
        server_.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
        // The system picks a free port, so test processes running side by side do not compete for
        // a fixed one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // The port is already bound here, so url() works before the thread runs. The wait that
        // follows keeps a test from starting before the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // The release has to come before the join: a /slow handler still waiting would otherwise
        // hold up the server's shutdown until its 5 s are over.
        release_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Drains like the frame loop until done() holds; gives up after 10 s so a fault cannot hang.
    template <typename Done>
    bool drainUntil(Done done) {
        // Callbacks run inside drain(), on the thread that called this. The condition is tested
        // again straight after each drain, so there is no sleep once it holds.
        for (int i = 0; i < 10000 && !done(); ++i) {
            queue_.drain();
            if (!done()) std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // Waits until the worker has posted something, without running it.
    bool waitForPost() {
        // Only looks at the queue, so the posted completion stays there for the test to drain or
        // abandon.
        for (int i = 0; i < 10000 && queue_.empty(); ++i) std::this_thread::sleep_for(1ms);
        return !queue_.empty();
    }

    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks bind() for any free one; getsockname() then reads back which it
        // was, in network byte order.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);  // never listened: connecting is refused
        return ntohs(addr.sin_port);
    }

    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> release_{false};
    std::atomic<int> slowActive_{0};  // /slow handlers still holding their answer
    int port_ = 0;
    // A member of the fixture, so it outlives the clients, which are locals of the test bodies.
    eng::MainThreadQueue queue_;
};

TEST_F(WebRequestTest, ResultsOfTheServerAndOfTheNetwork) {
    struct Case {
        std::string url;
        bool ok, network;
        long status;
        // Matched as a substring without its first letter, so "onnect" fits both "Connect" and
        // "connect". An empty string demands an empty error.
        std::string body, error;
    };
    const Case cases[] = {
        {url("/hello"), true, false, 200, "hello body", ""},
        {url("/missing"), false, false, 404, "no such page", "404"},  // the body still arrives
        {url("/boom"), false, false, 500, "server broke", "500"},
        {url("/moved"), true, false, 200, "hello body", ""},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/hello", false, true, 0, "", "onnect"},
        {"ftp://127.0.0.1/file", false, true, 0, "", "rotocol"},
    };
    eng::WebClient client(queue_);
    // Sized before the first request, because each callback writes to its own slot through a
    // reference. The answers may therefore arrive in any order.
    std::vector<std::optional<eng::WebResult>> results(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        client.get(cases[i].url, [&results, i](eng::WebResult r) { results[i] = std::move(r); });
    // Still all six, even if some answers are already in: a request counts as pending until its
    // completion has been drained.
    EXPECT_EQ(client.pending(), std::size(cases));
    ASSERT_TRUE(drainUntil([&] { return client.pending() == 0; }));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(results[i].has_value());
        const eng::WebResult& r = *results[i];
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.isNetworkError, c.network);
        EXPECT_EQ(r.httpStatus, c.status);
        EXPECT_EQ(r.body, c.body);
        // 404 and 500 are HTTP errors; the two network failures have status 0 and are not.
        EXPECT_EQ(r.isHttpError(), c.status >= 400);
        if (c.error.empty()) EXPECT_TRUE(r.error.empty()) << r.error;
        else EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST_F(WebRequestTest, MethodsHeadersAndBodiesAndNoRedirectWithACredential) {
    eng::WebClient client(queue_);
    struct Case {
        eng::WebRequest request;
        long status;
        std::string body;
    };
    const std::string auth = "Authorization: Bearer 0123";
    const Case cases[] = {
        {{"POST", url("/echo"), {auth, "Content-Type: application/json"}, R"({"code":"A"})"},
         200,
         R"(POST|Bearer 0123|{"code":"A"})"},
        {{"PUT", url("/echo"), {auth}, "{}"}, 200, "PUT|Bearer 0123|{}"},
        {{"POST", url("/echo"), {}, ""}, 200, "POST||"},     // an empty body is still a POST
        {{"GET", url("/elsewhere"), {auth}, ""}, 302, ""},   // a credential is not carried along a redirect
        {{"GET", url("/elsewhere"), {}, ""}, 200, "GET||"},  // a plain GET follows it
    };
    std::vector<std::optional<eng::WebResult>> results(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        client.send(cases[i].request, {}, [&results, i](eng::WebResult r) { results[i] = std::move(r); });
    ASSERT_TRUE(drainUntil([&] { return client.pending() == 0; }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->httpStatus, cases[i].status);
        // The 302 comes from /elsewhere itself and not from the echo, so only its status is
        // compared.
        if (cases[i].status == 200) {
            EXPECT_EQ(results[i]->body, cases[i].body);
        }
    }
}

TEST_F(WebRequestTest, CompletionRunsOnlyWhenTheQueueIsDrained) {
    eng::WebClient client(queue_);
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> ranOn;
    client.get(url("/hello"), [&](eng::WebResult r) {
        EXPECT_TRUE(r.ok);
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(waitForPost());
    std::this_thread::sleep_for(20ms);  // give a wrongly direct call the chance to show up
    // The completion is known to be in the queue by now, so an empty ranOn shows that posting
    // alone does not run it.
    EXPECT_FALSE(ranOn.has_value());
    queue_.drain();
    ASSERT_TRUE(ranOn.has_value());
    EXPECT_EQ(*ranOn, mainThread);
}

TEST_F(WebRequestTest, TimeoutAndOversizedBodiesAreNetworkErrors) {
    eng::WebClient client(queue_);
    eng::WebOptions quick;
    // Far below the 5 s that /slow can hold its answer, so the client gives up first.
    quick.timeoutMs = 200;
    eng::WebOptions small;
    // The /big body has 5000 bytes, fifty times this limit.
    small.maxBodyBytes = 100;
    std::optional<eng::WebResult> timedOut, tooBig;
    client.get(url("/slow"), quick, [&](eng::WebResult r) { timedOut = std::move(r); });
    client.get(url("/big"), small, [&](eng::WebResult r) { tooBig = std::move(r); });
    ASSERT_TRUE(drainUntil([&] { return timedOut && tooBig; }));
    EXPECT_TRUE(timedOut->isNetworkError);
    EXPECT_FALSE(timedOut->ok);
    EXPECT_NE(timedOut->error.find("timed out"), std::string::npos) << timedOut->error;
    EXPECT_TRUE(tooBig->isNetworkError);
    EXPECT_TRUE(tooBig->body.empty());
    EXPECT_NE(tooBig->error.find("larger than 100 bytes"), std::string::npos) << tooBig->error;
}

TEST_F(WebRequestTest, CancelledAndAbandonedRequestsNeverCallBack) {
    int calls = 0;
    auto counted = std::make_shared<int>(0);  // lives in the callbacks: shows they are dropped
    {
        eng::WebClient client(queue_);
        // Finished and posted, but the client goes before the frame drains it.
        client.get(url("/hello"), [&calls, counted](eng::WebResult) { ++calls; });
        ASSERT_TRUE(waitForPost());
        // Cancelled while the server is still answering.
        auto id = client.get(url("/slow"), [&calls, counted](eng::WebResult) { ++calls; });
        client.cancel(id);
        // The undrained /hello still counts; the cancelled request no longer does.
        EXPECT_EQ(client.pending(), 1u);
        // Still in flight when the client is destroyed: the destructor must not wait for it.
        client.get(url("/slow"), [&calls, counted](eng::WebResult) { ++calls; });
        // The local pointer, the /hello callback and the last /slow callback make three. The
        // cancelled request has already dropped its copy.
        EXPECT_EQ(counted.use_count(), 3);
        // Without this wait the client could go before a /slow request reached the server, and the
        // check after the block would find no handler waiting.
        for (int i = 0; i < 10000 && slowActive_ == 0; ++i) std::this_thread::sleep_for(1ms);
        ASSERT_GT(slowActive_, 0);
    }
    EXPECT_EQ(counted.use_count(), 1);  // the callbacks were dropped with the client
    EXPECT_GT(slowActive_, 0);          // the server has not answered: the client did not wait for it
    // The /hello completion was posted before its client went, so draining now must not reach the
    // callback.
    queue_.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(eng::WebClient::current(), nullptr);
}

}  // namespace
