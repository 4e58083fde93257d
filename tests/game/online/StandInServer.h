#pragma once
// A small HTTP server in the test process for what the real server never does:
// stay silent (every answer held back until it stops), or answer a coupon with
// a prize the game cannot credit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace onlinetest {

using namespace std::chrono_literals;

// A loopback port nobody listens on.
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A stand-in server: silent (every answer held back until it stops) or with set answers.
class StandIn {
public:
    explicit StandIn(bool silent) : silent_(silent) {
        svr_.set_keep_alive_max_count(1);
        auto hold = [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 2000 && !release_; ++i) std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        };
        if (silent_) {
            svr_.Get(".*", hold);
            svr_.Post(".*", hold);
        } else {
            svr_.Post("/api/v1/accounts", [](const httplib::Request&, httplib::Response& res) {
                res.status = 201;
                res.set_content(
                    nlohmann::json{
                        {"accountId", "acc-1"}, {"displayName", "Penyanyi 1"}, {"token", std::string(64, 'c')}}
                        .dump(),
                    "application/json");
            });
            svr_.Post("/api/v1/coupons/redeem", [this](const httplib::Request& req, httplib::Response& res) {
                const std::string auth = req.get_header_value("Authorization");
                {
                    std::lock_guard lock(mutex_);
                    authorizations_.push_back(auth);
                }
                // Only the token it gives out is known: any other is told to sign in again.
                if (auth != "Bearer " + std::string(64, 'c')) {
                    res.status = 401;
                    res.set_content(R"({"error": "unauthorized", "message": "unknown token"})", "application/json");
                    return;
                }
                const auto code = nlohmann::json::parse(req.body, nullptr, false).value("code", std::string());
                const std::map<std::string, nlohmann::json> prizes = {
                    {"BIG", 3000000000LL}, {"ZERO", 0}, {"NEG", -500}, {"TEXT", "5000"}, {"MAX", 2147483647}};
                if (code == "ERR") {
                    res.status = 500;
                    res.set_content("<html>Internal Server Error</html>", "text/html");
                } else if (prizes.count(code)) {
                    res.set_content(nlohmann::json{{"outcome", "redeemed"}, {"prize", prizes.at(code)}}.dump(),
                                    "application/json");
                } else {
                    res.set_content(R"({"outcome": "surprise"})", "application/json");
                }
            });
        }
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        while (!svr_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~StandIn() {
        release_ = true;
        svr_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The Authorization headers of the coupon requests so far.
    std::vector<std::string> authorizations() const {
        std::lock_guard lock(mutex_);
        return authorizations_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> authorizations_;
    bool silent_;
    httplib::Server svr_;
    std::thread thread_;
    std::atomic<bool> release_{false};
    int port_ = 0;
};

}  // namespace onlinetest
