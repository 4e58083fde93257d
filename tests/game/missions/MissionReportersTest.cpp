// The actions of the real game that count for the active mission.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../MainSceneGame.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "game/core/GameScene.h"
#include "game/events/KendangPopupScript.h"
#include "game/events/UIContentKendangManager.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Each test picks its mission through startWith(), as there is no SetUp. The real game then runs
// under a headless driver, which acts as the player and reads the mission's state back as text.
class MissionReporters : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;

    // The game started with mission `id` stored and no progress.
    void startWith(int id) {
        dir = testgame::freshDataDir("missions");
        {
            // The keys are flushed and the store leaves its scope before the game is made on the
            // same folder, so the game finds them in the file.
            auto store = eng::PrefStore::open(dir / "preferences.sqlite");
            store->setInt("LintParDataCurMission", id);
            store->setInt("LintParDataCurMissionPoint", 0);
            ASSERT_TRUE(store->flush());
        }
        game = testgame::mainSceneGame(dir, 3);
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        driver->frames(2);
        // Guards the tests: a mission that could not be restored would be replaced by a drawn one,
        // and the points would then belong to another id.
        ASSERT_EQ(driver->query("mission.id"), std::to_string(id));
    }
    void TearDown() override {
        // The driver was built on the game, so it goes first, then the game, then the folder.
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }
    std::string points() { return driver->query("mission.point"); }
};

TEST_F(MissionReporters, EveryPaidCallOfTheDrummerCountsOnce) {
    // Id 3 is the drummer's mission. Both ways to pay for him must report to it, one point each.
    startWith(3);
    game::UIManager& ui = game::GameScene::get().ui;
    ui.UIContentTukangKendang->getComponent<game::UIContentKendangManager>()->setReward();
    EXPECT_EQ(points(), "1") << "the drummer panel's call";
    ASSERT_NE(ui.UIPopupHasilKendang, nullptr);
    ui.UIPopupHasilKendang->getComponent<game::KendangPopupScript>()->setReward();
    EXPECT_EQ(points(), "2") << "the call-again offer";
}

TEST_F(MissionReporters, ShakesCountForTheShakingMissionOnly) {
    startWith(10);
    driver->waitSeconds(2);  // the accelerometer's mean settles
    // Settling may itself count some strokes, so the checks below go by the difference from this
    // value.
    const int before = std::stoi(points());
    ASSERT_EQ(driver->query("shakeCount"), std::to_string(before)) << "every stroke so far was a shake";
    driver->shake(3);
    EXPECT_EQ(std::stoi(points()), before + 3);
    driver->tap(std::nullopt);
    driver->frames(2);
    EXPECT_EQ(std::stoi(points()), before + 3) << "a tap is not a shake";
    // shakeCount takes in taps as well: three shakes and one tap make 4, while the mission gained
    // only 3.
    EXPECT_EQ(driver->query("shakeCount"), std::to_string(before + 4));
}

TEST_F(MissionReporters, ThePageFollowsALanguageChange) {
    startWith(6);
    const std::string card =
        "MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageMissionUpgrade/panelUIMissionUpgrade/"
        "MissionContent/";
    game::UIManager& ui = game::GameScene::get().ui;
    // The texts are read with no frame in between, so the language change itself has to redraw the
    // page. With no progress stored, the route mission still shows its full 3x.
    ui.changeLanguage("indonesia");
    EXPECT_EQ(driver->textAt(card + "txt_name"), "Perluas Rute");
    EXPECT_EQ(driver->textAt(card + "txt_des"), "Beli peningkatan rute 3x");
    ui.changeLanguage("english");
    EXPECT_EQ(driver->textAt(card + "txt_name"), "Extend the Route");
    EXPECT_EQ(driver->textAt(card + "txt_des"), "Buy route upgrades 3x");
}

}  // namespace
