// The game against a server that stalls, answers what is not HTTP, answers 200
// with junk, or closes in the middle of its answer: every feature takes its
// failure path as with a server that is down, nothing hangs (each request ends
// at its time-out, the quit is at once), and nothing is half applied (no gold,
// no account, no stored text, no event taken as sent).
#include <chrono>
#include <string>

#include "../../server/BadServer.h"
#include "OnlineGame.h"
#include "game/cloud/CloudSaver.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"
#include "game/online/AnalyticsSender.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"
#include "platform/GameService.h"

namespace {

using namespace onlinetest;
using namespace std::chrono_literals;
using game::LEManager;
using Mode = lptest::BadServer::Mode;
namespace keys = game::keys;

// Each request gives up after this (ms): a stalled answer costs no more.
constexpr int kTimeoutMs = 300;
// The longest any step may take with every request failing.
constexpr int kStepLimitMs = 4000;
const std::string kToken(64, 'b');

class OnlineBadServerTest : public OnlineGameTest, public ::testing::WithParamInterface<Mode> {
protected:
    void TearDown() override {
        game.reset();
        platform::setGameService(nullptr);
        OnlineGameTest::TearDown();
    }
    void start(const std::string& url) {
        startGame({url, "1.4", "2026-03-05T17:30:00", 7 * 60, kTimeoutMs}, [](eng::Runtime& rt) {
            rt.prefs().setString(keys::kCommentsID, "Lagu lama\n");
            rt.prefs().setInt(keys::kCheckOnline, 1);
        });
        ASSERT_TRUE(settle(kStepLimitMs)) << "the checks at the start end";
    }
    // The game quits at once, whatever still waits for an answer.
    void quitAtOnce() {
        const auto began = std::chrono::steady_clock::now();
        game.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
    }
    std::string message() {
        if (!runUntil([this] { return active(kMessage); }, kStepLimitMs)) return "(no message)";
        const std::string shown = text(std::string(kMessage) + "/txt_content");
        press(std::string(kMessage) + "/btn_ok");
        return shown;
    }
};

TEST_P(OnlineBadServerTest, WithoutAnAccountTheChecksNewsSignInAndCouponsFailCleanly) {
    lptest::BadServer bad(GetParam());
    start(bad.url());
    // The version, hour and date checks and the comment downloads found nothing to use.
    EXPECT_FALSE(active("PopupUI/UIPopupYesBtnLong")) << "no update offered";
    EXPECT_FALSE(active("Cast/KucingKeberuntunganEvent")) << "no evening event";
    const game::DatabaseScript& db = game::GameScene::get().db;
    EXPECT_EQ(db.currentDate, 0);
    EXPECT_EQ(db.currentMonth, 0);
    EXPECT_EQ(db.currentYear, 0);
    EXPECT_EQ(stored(keys::kCommentsID), "Lagu lama\n");
    EXPECT_EQ(stored(keys::kCommentsEN), "(absent)");

    press("MainUI/btnOnline");
    EXPECT_EQ(text("PopupUI/UIPopupOnline/AccountContent/txt_username"), LEManager::text("onlineNotSignedIn"));
    press("PopupUI/UIPopupOnline/btn_news");
    ASSERT_TRUE(settle(kStepLimitMs));
    EXPECT_EQ(text("PopupUI/UIPopupYesBig/BGContent/txt_content"), "gagal memuat data");
    press("PopupUI/UIPopupYesBig/btn_ok");
    // Junk still came from a server that was reached; the other faults are lost connections.
    EXPECT_EQ(prefs().getInt(keys::kCheckOnline, -1), GetParam() == Mode::JunkBody ? 1 : 0);

    // The coupon needs a sign-in first, which fails: no account is made of a bad answer.
    EXPECT_EQ(redeem("LEBARAN"), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(stored(keys::kCoupon), "(absent)");
    EXPECT_FALSE(fs::exists(dataDir / "account.json"));
    EXPECT_FALSE(platform::gameService().isSignedIn());
    EXPECT_FALSE(bad.requests().empty());
    quitAtOnce();
}

TEST_P(OnlineBadServerTest, WithAnAccountCouponsBoardsAnalyticsAndCloudSavesFailAndKeepWhatTheyHad) {
    lptest::BadServer bad(GetParam());
    // The account's own page answers, so that the cloud save signs in and meets the fault at its saved game.
    bad.answer("GET /api/v1/me", R"({"accountId": "acc-1", "displayName": "Pemain", "roles": []})");
    std::string error;
    fs::create_directories(dataDir);
    ASSERT_TRUE(
        game::online::writeAccount(game::online::accountFile(dataDir), {bad.url(), "acc-1", "Pemain", kToken}, error));
    start(bad.url());
    ASSERT_TRUE(platform::gameService().isSignedIn());

    EXPECT_EQ(redeem("LEBARAN"), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(stored(keys::kCoupon), "(absent)");

    game::UIManager& ui = game::GameScene::get().ui;
    ui.postScoreToLeaderboard();
    EXPECT_EQ(message(), LEManager::text("popupFailInternetConnection"));
    EXPECT_FALSE(active("PopupUI/UIPopupLeaderboard"));
    ui.showAchievementsBoard();
    ASSERT_TRUE(settle(kStepLimitMs));
    EXPECT_EQ(text("PopupUI/UIPopupAchievements/txt_status"), LEManager::text("boardAchievementsFail"));
    EXPECT_FALSE(active("PopupUI/UIPopupAchievements/Rows"));

    auto* sender = game->runtime().scene().findObjectOfType<game::online::AnalyticsSender>();
    ASSERT_NE(sender, nullptr);
    const std::size_t before = sender->waiting();
    platform::logAnalyticsEvent("sukses_beli_baru", "stage", 2);
    platform::logAnalyticsEvent("sukses_beli_baru", "stage", 3);
    sender->sendNow();
    ASSERT_TRUE(settle(kStepLimitMs));
    EXPECT_EQ(sender->waiting(), before + 2) << "events are kept until a server took them";

    // The cloud save: neither a save nor a load goes half way.
    auto* cloud = game->runtime().scene().findObjectOfType<game::CloudSaver>();
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(cloud->userSignedIn);
    game::GameScene::get().hub.addGold(1234);
    const std::string document = stored(keys::kSaveDataJson);
    cloud->SaveGame();
    EXPECT_EQ(message(), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(prefs().getInt(keys::kCloudSaving, 0), 0) << "the first save's confirmation is still to come";
    cloud->LoadGame();
    EXPECT_EQ(message(), LEManager::text("popupFailInternetConnection"));
    EXPECT_FALSE(cloud->busy());
    EXPECT_EQ(gold(), 1234);
    EXPECT_EQ(stored(keys::kSaveDataJson), document);
    EXPECT_FALSE(active("PopupUI/UIPopupLoading"));

    // The account stays as it was: a bad answer is not a refused token.
    const auto kept = game::online::readAccount(game::online::accountFile(dataDir), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->token, kToken);
    EXPECT_EQ(kept->accountId, "acc-1");
    EXPECT_EQ(kept->displayName, "Pemain");
    quitAtOnce();
    EXPECT_TRUE(fs::exists(game::online::analyticsQueueFile(dataDir)));
}

INSTANTIATE_TEST_SUITE_P(Faults, OnlineBadServerTest,
                         ::testing::Values(Mode::Stall, Mode::NotHttp, Mode::JunkBody, Mode::CloseMidAnswer),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                             switch (p.param) {
                                 case Mode::Stall: return "stall";
                                 case Mode::NotHttp: return "notHttp";
                                 case Mode::JunkBody: return "junkBody";
                                 case Mode::CloseMidAnswer: return "closeMidAnswer";
                             }
                             return "other";
                         });

}  // namespace
