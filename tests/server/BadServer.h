#pragma once
// A server on a loopback port that reads each request whole and then answers
// it badly, for tests of the game's client against faults the real server never
// makes:
//   lptest::BadServer bad(lptest::BadServer::Mode::CloseMidAnswer);
//   startGame({bad.url()});  ... every feature takes its failure path ...
//   EXPECT_FALSE(bad.requests().empty());
// Modes: Stall (never answers; connections held until the server goes), NotHttp
// (bytes that are no HTTP at all, then closed), JunkBody (a 200 whose body is
// junk: no JSON, no number, no text the game reads), CloseMidAnswer (a 200 whose
// headers announce more body than comes before the connection closes). The mode
// may change between requests, and a request can be given a proper answer, so
// that a feature gets past its first step (a sign-in) to the call that fails:
//   bad.answer("GET /api/v1/me", R"({"accountId": "a", "displayName": "P", "roles": []})");
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lptest {

class BadServer {
public:
    enum class Mode { Stall, NotHttp, JunkBody, CloseMidAnswer };

    explicit BadServer(Mode mode) : mode_(mode) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 64) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] { acceptLoop(); });
    }
    ~BadServer() {
        stop_ = true;
        accepter_.join();
        for (auto& t : handlers_) t.join();
        ::close(listener_);
    }
    BadServer(const BadServer&) = delete;
    BadServer& operator=(const BadServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void setMode(Mode mode) { mode_ = mode; }
    // A 200 with this JSON body for every request "METHOD /path" (exact, without the query).
    void answer(const std::string& request, const std::string& json) {
        std::lock_guard lock(mutex_);
        answers_.emplace_back(request, json);
    }
    // "METHOD /path" of every request read so far, in the order they came.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The junk a JunkBody answer carries.
    static std::string junk() {
        static constexpr char kJunk[] = "\x89PNG\r\n\x1a\n\x00\xff{\"outcome\": [}<html>17;;;";
        return std::string(kJunk, sizeof kJunk - 1);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            handlers_.emplace_back([this, fd] { handle(fd); });
        }
    }

    // Waits for bytes until the server stops; false then.
    bool readable(int fd) const {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    // Reads one request (its head and the body its length announces) and gives its "METHOD /path";
    // false when the client went.
    bool readRequest(int fd, std::string& pending, std::string& request) {
        std::size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            char buf[4096];
            if (!readable(fd)) return false;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        std::string head = pending.substr(0, end);
        std::size_t length = 0;
        std::string lower = head;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const auto at = lower.find("\ncontent-length:"); at != std::string::npos)
            length = std::strtoull(head.c_str() + at + 16, nullptr, 10);
        while (pending.size() < end + 4 + length) {
            char buf[4096];
            if (!readable(fd)) return false;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        pending.erase(0, end + 4 + length);
        request = head.substr(0, head.find(' ', head.find(' ') + 1));
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        return true;
    }

    std::optional<std::string> answerFor(const std::string& request) const {
        const std::string path = request.substr(0, request.find('?'));
        std::lock_guard lock(mutex_);
        for (const auto& [r, json] : answers_)
            if (r == path) return json;
        return std::nullopt;
    }

    void send(int fd, const std::string& bytes) const { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void handle(int fd) {
        std::string pending, request;
        while (readRequest(fd, pending, request)) {
            if (const auto proper = answerFor(request)) {
                send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(proper->size()) + "\r\n\r\n" + *proper);
                continue;
            }
            const Mode mode = mode_;
            if (mode == Mode::Stall) {
                while (readable(fd)) {
                    char buf[4096];
                    if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
                }
                break;
            }
            if (mode == Mode::NotHttp) {
                static constexpr char kNotHttp[] = "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 NOT HTTP\r\n\r\n";
                send(fd, std::string(kNotHttp, sizeof kNotHttp - 1));
                break;
            }
            const std::string body = junk();
            if (mode == Mode::JunkBody) {
                send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                break;
            }
            send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n" +
                         body.substr(0, body.size() / 2));
            break;
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    std::atomic<Mode> mode_;
    std::atomic<bool> stop_{false};
    int listener_ = -1;
    int port_ = 0;
    std::thread accepter_;
    std::vector<std::thread> handlers_;  // accepting thread only, joined at the end
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::pair<std::string, std::string>> answers_;
};

}  // namespace lptest
