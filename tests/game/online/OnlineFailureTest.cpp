// A server that is down, silent or answers what the game cannot use: every
// check takes its connection-error path, nothing stored is lost, nothing
// hangs, and the game quits at once. The silent and the odd server are small
// stand-ins here: the real one does neither.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "OnlineGame.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace onlinetest;
using namespace std::chrono_literals;
namespace keys = game::keys;
using game::LEManager;

// A loopback port nobody listens on.
int closedPort() {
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
                res.set_content(nlohmann::json{{"accountId", "acc-1"}, {"displayName", "Penyanyi 1"},
                                                {"token", std::string(64, 'c')}}
                                    .dump(),
                                "application/json");
            });
            svr_.Post("/api/v1/coupons/redeem", [](const httplib::Request& req, httplib::Response& res) {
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

private:
    bool silent_;
    httplib::Server svr_;
    std::thread thread_;
    std::atomic<bool> release_{false};
    int port_ = 0;
};

TEST_F(OnlineGameTest, ADownOrSilentServerGivesEveryCheckItsConnectionErrorPath) {
    StandIn silent(true);
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"down", "http://127.0.0.1:" + std::to_string(closedPort())},
        {"silent", silent.url()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        // A silent server counts as down after the time-out (here short).
        startGame({c.url, "1.4", "2026-03-05T17:30:00", 7 * 60, 300}, [](eng::Runtime& rt) {
            rt.prefs().setString(keys::kCommentsID, "Lagu lama\n");
            rt.prefs().setInt(keys::kCheckOnline, 1);
        });
        press("MainUI/btnOnline");
        EXPECT_EQ(text("PopupUI/UIPopupOnline/AccountContent/txt_username"), LEManager::text("onlineNotSignedIn"));
        press("PopupUI/UIPopupOnline/btn_news");
        ASSERT_TRUE(settle(3000));
        EXPECT_EQ(text("PopupUI/UIPopupYesBig/BGContent/txt_content"), "gagal memuat data");
        press("PopupUI/UIPopupYesBig/btn_ok");
        EXPECT_EQ(prefs().getInt(keys::kCheckOnline, -1), 0);
        EXPECT_EQ(stored(keys::kCommentsID), "Lagu lama\n");
        EXPECT_EQ(stored(keys::kCommentsEN), "(absent)");
        EXPECT_FALSE(active("Cast/KucingKeberuntunganEvent"));
        EXPECT_FALSE(active("PopupUI/UIPopupYesBtnLong"));
        EXPECT_EQ(redeem("LEBARAN"), LEManager::text("popupFailInternetConnection"));
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(stored(keys::kCoupon), "(absent)");
        EXPECT_FALSE(fs::exists(dataDir / "account.json"));
    }
}

TEST_F(OnlineGameTest, TheGameQuitsAtOnceWhileTheServerIsSilent) {
    StandIn silent(true);
    startGame({silent.url(), "1.4", "2026-03-05T10:00:00", 0, game::online::kRequestTimeoutMs});
    press("MainUI/btnOnline");
    press("PopupUI/UIPopupOnline/btn_news");
    frames(10);
    ASSERT_GT(game->runtime().web().pending(), 3u);  // every check is waiting
    const auto began = std::chrono::steady_clock::now();
    game->quit();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
}

TEST_F(OnlineGameTest, APrizeTheGameCannotCreditIsRefused) {
    StandIn odd(false);
    startGame({odd.url()});
    ASSERT_TRUE(settle());
    const std::string failed = LEManager::text("popupFailInternetConnection");
    for (const char* code : {"BIG", "ZERO", "NEG", "TEXT", "ERR", "UNKNOWN"}) {
        EXPECT_EQ(redeem(code), failed) << code;
        EXPECT_EQ(gold(), 0) << code;
    }
    EXPECT_EQ(stored(keys::kCoupon), "(absent)");
    EXPECT_EQ(redeem("MAX").rfind(LEManager::text("textConfirmCouponSuccess"), 0), 0u);
    EXPECT_EQ(gold(), 2147483647);
}

}  // namespace
