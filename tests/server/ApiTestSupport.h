/*
 * Gives tests their server results as plain values to compare: an HTTP reply as status and parsed
 * JSON, a redemption as one string, a child process as exit code and captured output. A test signs
 * in first and passes the token it gets to the later calls. signIn and redeem both go through
 * call, so a lost connection reaches them as status 0 and not as an exception.
 */
#pragma once
// Small helpers for tests that talk to a real lintar-server: JSON calls with a
// token, sign-in, and the admin command run as its own process.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "../app/ChildProcess.h"

namespace lptest {

struct ApiReply {
    int status = 0;  // 0: no answer
    // Null when no answer came, and a discarded value when the answer was not JSON.
    nlohmann::json body;
    std::string raw;
    std::string retryAfter;
};

inline ApiReply call(httplib::Client& c, const std::string& method, const std::string& path,
                     const std::string& token = {}, const std::string& body = {}) {
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    // Any method other than GET and PUT goes out as a POST. A GET carries no body, so one passed
    // in is dropped.
    httplib::Result r = method == "GET"   ? c.Get(path.c_str(), h)
                        : method == "PUT" ? c.Put(path.c_str(), h, body, "application/json")
                                          : c.Post(path.c_str(), h, body, "application/json");
    ApiReply out;
    if (!r) return out;
    out.status = r->status;
    out.raw = r->body;
    out.body = nlohmann::json::parse(r->body, nullptr, false);
    out.retryAfter = r->get_header_value("Retry-After");
    return out;
}

// Expects a JSON error with this status and code and a message.
inline void expectError(const ApiReply& r, int status, const std::string& code) {
    EXPECT_EQ(r.status, status) << r.raw;
    // value() throws on anything but an object, so this check must come first. The ASSERT leaves
    // only this helper; the calling test runs on.
    ASSERT_TRUE(r.body.is_object()) << r.raw;
    EXPECT_EQ(r.body.value("error", ""), code) << r.raw;
    EXPECT_FALSE(r.body.value("message", "").empty()) << r.raw;
}

struct SignedIn {
    std::string id, name, token;
};

inline SignedIn signIn(httplib::Client& c, const std::string& body = "{}") {
    const auto r = call(c, "POST", "/api/v1/accounts", {}, body);
    EXPECT_EQ(r.status, 201) << r.raw;
    // ASSERT cannot be used in a function that returns a value, so a failed sign-in gives empty
    // strings, and call sends no Authorization header for an empty token.
    if (r.status != 201) return {};
    return {r.body.value("accountId", ""), r.body.value("displayName", ""), r.body.value("token", "")};
}

inline std::string redeem(httplib::Client& c, const std::string& token, const std::string& code) {
    const auto r = call(c, "POST", "/api/v1/coupons/redeem", token, nlohmann::json{{"code", code}}.dump());
    // A failure becomes part of the string, so a comparison with "redeemed" fails and shows the
    // status and the reply.
    if (r.status != 200) return "status " + std::to_string(r.status) + ": " + r.raw;
    return r.body.value("outcome", "");
}

// Sends raw bytes to the server on loopback and reads until it closes or 2 s pass.
inline std::string rawExchange(int port, const std::string& bytes) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string out;
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        // The limit holds for each recv, which then gives -1 and ends the loop with what came so
        // far.
        timeval tv{2, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[4096];
        for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;) {
            out.append(buf, static_cast<std::size_t>(n));
            // A server that keeps the connection open would otherwise cost the full timeout after
            // a complete JSON answer.
            if (out.find("\r\n\r\n") != std::string::npos && out.find('}') != std::string::npos) break;
        }
    }
    ::close(s);
    return out;
}

struct AdminResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs "lintar-server admin --db DB args..." in dir.
inline AdminResult admin(const std::string& db, std::vector<std::string> args, const std::filesystem::path& dir) {
    // {"coupon", "list"} becomes binary, admin, --db, DB, coupon, list.
    args.insert(args.begin(), {LP_SERVER_BINARY, "admin", "--db", db});
    // Every run writes the same two names, so runs that share a dir must not overlap.
    const auto outFile = dir / "admin.out", errFile = dir / "admin.err";
    AdminResult r;
    r.exitCode = waitFor(spawn(args, outFile, errFile));
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    r.out = read(outFile);
    r.err = read(errFile);
    return r;
}

}  // namespace lptest
