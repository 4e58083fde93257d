// The drummer in the real main scene: his haul, the counted calls, his timers
// across a kill, and a resumed period that ends before its countdown shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "../MainSceneGame.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/KendangPopupScript.h"
#include "game/events/UIContentKendangManager.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace eventstest {
namespace {

namespace fs = std::filesystem;

class Drummer : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;

    void SetUp() override {
        dir = testgame::freshDataDir("drummer");
        game = testgame::mainSceneGame(dir, 3);
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        driver->frames(2);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }
    game::GameScene& scene() { return game::GameScene::get(); }
    game::MainScript& hub() { return scene().hub; }
    double number(const std::string& probe) { return std::stod(driver->query(probe)); }
    // The call of the panel as its advert pays it.
    void callFromPanel() {
        scene().ui.UIContentTukangKendang->getComponent<game::UIContentKendangManager>()->setReward();
    }
    // The call-again offer of the result popup as its advert pays it.
    void callAgain() {
        eng::GameObject* popup = scene().ui.UIPopupHasilKendang;
        ASSERT_NE(popup, nullptr);
        popup->getComponent<game::KendangPopupScript>()->setReward();
    }
};

// A stage change resumes the period: what he earned before it stays in his haul.
TEST_F(Drummer, TheHaulCountsOnlyWhileHePlaysAndSurvivesAResumedPeriod) {
    hub().addGold(1000);  // away: not his
    callFromPanel();
    EXPECT_EQ(hub().hasilKendangan, 0);
    hub().addGold(500);
    hub().setupTukangKendang(hub().timerActiveTukangKendang, false);  // what a stage change does
    hub().addGold(300);
    EXPECT_EQ(hub().hasilKendangan, 800);
    driver->waitSeconds(61);
    EXPECT_EQ(driver->query("tukangKendangState"), "away");
    const std::int64_t haul = hub().hasilKendangan;
    EXPECT_GE(haul, 800);
    EXPECT_EQ(driver->textAt("PopupUI/UIPopupHasilKendangNoAds/txt_content_prize"), scene().db.formatNumber(haul));
    hub().addGold(100);
    EXPECT_EQ(hub().hasilKendangan, haul);
    callAgain();  // a new period counts afresh
    EXPECT_EQ(hub().hasilKendangan, 0);
}

// The limit of 60 s comes after the count, so calls that ask for 120 s earn the achievement.
TEST_F(Drummer, TheThirdLongCallReportsTheAchievementOnce) {
    auto& service = static_cast<platform::RecordingGameService&>(platform::gameService());
    service.clear();
    auto reported = [&] {
        return std::count_if(service.reports().begin(), service.reports().end(), [](const auto& r) {
            return r.achievementId == platform::achievements::kDrummerThreeCalls && r.progress == 100.0;
        });
    };
    hub().setupTukangKendang(60, false);  // the tap offer: not one of them
    callFromPanel();
    callAgain();
    EXPECT_EQ(reported(), 0);
    EXPECT_EQ(hub().timerActiveTukangKendang, 60);
    callAgain();
    EXPECT_EQ(reported(), 1);
    EXPECT_EQ(scene().db.arrayAchievementsUnlocked.at(5), 1);
    callFromPanel();
    EXPECT_EQ(reported(), 1);
    EXPECT_EQ(driver->query("jumlahPanggilMasKendang"), "4");
    // Those callers paid with an advert: the result is the variant without one.
    driver->waitSeconds(61);
    EXPECT_TRUE(driver->activeAt("PopupUI/UIPopupHasilKendangNoAds"));
    EXPECT_FALSE(driver->activeAt("PopupUI/UIPopupHasilKendang"));
}

// While the call's cooldown is 0 his wait still reaches the store every second.
TEST_F(Drummer, AKillAfterTenMinutesAwayCostsAtMostASecondOfHisWait) {
    ASSERT_EQ(hub().timerWaitMasKendangAd, 0);
    hub().waitNextTukangKendang();
    driver->waitSeconds(600);
    driver->kill();
    driver->frames(1);
    EXPECT_NEAR(number("timerWaitTukangKendang"), 6600, 2);
}

TEST_F(Drummer, APeriodResumedWithTwoSecondsLeftShowsNoCountdownAfterIt) {
    driver->storeText("LintParDataWait", "7000; 0; 2");
    driver->kill();
    driver->frames(1);
    EXPECT_EQ(driver->query("tukangKendangState"), "playing");
    bool noticeShown = false;
    for (int i = 0; i < 4 * 60; ++i) {
        driver->frames(1);
        noticeShown = noticeShown || driver->activeAt("MainUI/UIPopupMasKendangAktif");
    }
    EXPECT_EQ(driver->query("tukangKendangState"), "away");
    EXPECT_FALSE(driver->activeAt("MainUI/UITimerMain"));
    EXPECT_FALSE(noticeShown);
}

}  // namespace
}  // namespace eventstest
