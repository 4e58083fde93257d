// A server that is down, silent or answers what the game cannot use: every
// check takes its connection-error path, nothing stored is lost, nothing
// hangs, and the game quits at once. The silent and the odd server are small
// stand-ins here: the real one does neither.
#include <chrono>

#include "OnlineGame.h"
#include "game/online/AccountFile.h"
#include "StandInServer.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace onlinetest;
using onlinetest::closedPort;
using onlinetest::StandIn;
using namespace std::chrono_literals;
namespace keys = game::keys;
using game::LEManager;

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

TEST_F(OnlineGameTest, ATokenGoesOnlyToItsServerAndAnUnknownOneSignsInAnew) {
    StandIn odd(false);
    std::string error;
    const std::string elsewhere(64, 'e'), stale(64, 'd');
    fs::create_directories(dataDir);
    // An account of another server: its token is never sent here.
    ASSERT_TRUE(game::online::writeAccount(game::online::accountFile(dataDir),
                                           {"http://127.0.0.1:1", "acc-x", "Lain", elsewhere}, error));
    startGame({odd.url()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(redeem("MAX").rfind(LEManager::text("textConfirmCouponSuccess"), 0), 0u);
    // An account of this server that the server no longer knows: one new sign-in, then the coupon.
    game.reset();
    ASSERT_TRUE(
        game::online::writeAccount(game::online::accountFile(dataDir), {odd.url(), "acc-old", "Lama", stale}, error));
    startGame({odd.url()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(redeem("MAX").rfind(LEManager::text("textConfirmCouponSuccess"), 0), 0u);
    EXPECT_EQ(gold(), 2 * 2147483647LL);  // the first start's prize was stored
    const auto seen = odd.authorizations();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Bearer " + std::string(64, 'c'));
    EXPECT_EQ(seen[1], "Bearer " + stale);
    EXPECT_EQ(seen[2], "Bearer " + std::string(64, 'c'));
    const auto kept = game::online::readAccount(game::online::accountFile(dataDir), error);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->token, std::string(64, 'c'));
    EXPECT_EQ(kept->server, odd.url());
}

}  // namespace
