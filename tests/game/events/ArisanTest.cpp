// The arisan in the real main scene: shakes from the accelerometer, the
// countdown on game time, the prize, "Arisan Jitu", the failure notice and a
// restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/ArisanScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::LEManager;

constexpr float kFrame = 1.0f / 60.0f;

class Arisan : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    game::UIManager* ui = nullptr;
    game::ArisanScript* arisan = nullptr;

    void SetUp() override {
        dir = testgame::freshDataDir("arisan");
        game = testgame::mainSceneGame(dir);
        boot();
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    // Starts (again) and lets the phone lie still until its first reading has settled.
    void boot() {
        ASSERT_TRUE(game->start()) << game->lastError();
        eng::Scene& scene = game->runtime().scene();
        eng::GameObject* gm = scene.find("GameManager");
        ms = gm->getComponent<game::MainScript>();
        db = gm->getComponent<game::DatabaseScript>();
        ui = scene.find("UI")->getComponent<game::UIManager>();
        arisan = ui->UIPopupArisan->getComponent<game::ArisanScript>();
        game->runtime().input().setAcceleration({0, -1, 0});
        frames(60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(kFrame);
    }
    // One shake as the scripts make it: a 2 g jolt for 50 ms, then 200 ms lying still.
    void shake(int n = 1) {
        for (int i = 0; i < n; ++i) {
            game->runtime().input().setAcceleration({2, -1, 0});
            frames(3);
            game->runtime().input().setAcceleration({0, -1, 0});
            frames(12);
        }
    }
    // The next draw of the game's random numbers gives a prize of `steps` steps.
    void nextDrawGives(int steps) {
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            eng::Random probe(seed);
            if (static_cast<int>(std::ceil(10.0f * probe.value())) == steps) {
                game->runtime().random().reseed(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << steps;
    }
    std::string notice() const {
        eng::GameObject* t = ui->UIPopupYes->find("txt_content");
        return ui->UIPopupYes->activeInHierarchy() ? t->getComponent<eng::Text>()->text : "(no notice)";
    }
    std::string storedGold() const { return eng::Runtime::currentPrefs()->getString(game::keys::kGold); }
    eng::GameObject* jitu() const { return ui->UIPopupArisan->find("btn_iklan"); }
};

TEST(ArisanPrize, FollowsTheDrawAndThePopularity) {
    struct Case {
        float u, multiplier;
        std::int32_t prize;
    } cases[] = {
        {0.65f, 1.5f, 10500},  // n = 7
        {0.0f, 3.0f, 0},       // n = 0 only on a draw of exactly 0
        {0.01f, 1.0f, 1000},   // n = 1
        {1.0f, 2.2f, 22000},   // n = 10
        {0.95f, 1e9f, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ArisanScript::prizeFor(c.u, c.multiplier), c.prize) << c.u << " x " << c.multiplier;
}

TEST_F(Arisan, OpenedBoxPaysThePrizeAndArisanJituThreeMore) {
    arisan->restartGameObject();
    shake(19);
    EXPECT_EQ(arisan->shakeCount, 19);
    db->characterBonusMultiplier = 1.5f;
    const std::int64_t before = db->gold;
    nextDrawGives(7);
    arisan->countShake();  // the twentieth

    EXPECT_TRUE(arisan->finished);
    EXPECT_EQ(arisan->randomPrice, 10500);
    EXPECT_EQ(db->gold, before + 10500);
    EXPECT_EQ(storedGold(), eng::num::formatInt(db->gold)) << "the prize is stored as the box opens";
    eng::GameObject* prize = ui->UIPopupArisan->find("PanelContent/txt_content_prize");
    ASSERT_TRUE(prize->activeInHierarchy());
    EXPECT_EQ(prize->getComponentInChildren<eng::Text>()->text, db->formatNumber(10500));
    EXPECT_FALSE(ui->UIPopupArisan->find("PanelContent/txt_countdown")->activeSelf());
    EXPECT_TRUE(ui->UIPopupArisan->find("particleEfek")->activeSelf());
    frames(1);
    EXPECT_EQ(arisan->myBoxAnimator->currentStateName(), "Open");

    ASSERT_TRUE(jitu()->activeInHierarchy());
    EXPECT_EQ(jitu()->find("txt")->getComponentInChildren<eng::Text>()->text, "Arisan Jitu");
    EXPECT_EQ(jitu()->find("Bonus/txt_bonus")->getComponentInChildren<eng::Text>()->text, "BONUS 4X");
    const std::int64_t beforeJitu = db->gold;  // passengers may have paid in the frame since
    jitu()->getComponent<eng::Button>()->press();
    jitu()->getComponent<eng::Button>()->press();  // the popup has closed: nothing more
    EXPECT_EQ(db->gold, beforeJitu + 31500);
    EXPECT_EQ(notice(), LEManager::text("popupHaveArisanJitu") + " " + db->formatNumber(42000));
    EXPECT_FALSE(ui->UIPopupArisan->activeSelf());
    frames(61);
    EXPECT_EQ(storedGold(), eng::num::formatInt(db->gold));
}

TEST_F(Arisan, ShakesAfterTheBoxOpenedPayNothingMore) {
    arisan->restartGameObject();
    shake(20);
    ASSERT_TRUE(arisan->finished);
    const std::int64_t paid = db->gold;
    const int missions = game::GameScene::get().missions.progress[2];
    EXPECT_EQ(missions, 1);
    shake(5);
    EXPECT_EQ(arisan->shakeCount, 25) << "they still count";
    EXPECT_EQ(db->gold, paid);
    EXPECT_EQ(game::GameScene::get().missions.progress[2], missions);
    EXPECT_TRUE(jitu()->activeInHierarchy());
}

// The twentieth shake in the last second opens the box; the countdown reaching 0 first
// closes the popup with the failure notice, and a shake after that counts for nothing.
TEST_F(Arisan, TheLastSecondDecides) {
    for (bool shakeInTime : {true, false}) {
        SCOPED_TRACE(shakeInTime ? "twentieth shake at 8.8 s" : "countdown first");
        ui->UIPopupYes->setActive(false);
        arisan->restartGameObject();
        EXPECT_EQ(arisan->countDown, 9) << "the first second is taken at once";
        EXPECT_EQ(ui->UIPopupArisan->find("PanelContent/txt_countdown")->getComponent<eng::Text>()->text, "00:00:09");
        shake(19);
        frames(528 - 19 * 15);  // 8.8 s after the start
        EXPECT_EQ(arisan->countDown, 1);
        const std::int64_t before = db->gold;
        if (shakeInTime) {
            shake();
            EXPECT_TRUE(arisan->finished);
            EXPECT_GT(db->gold, before);
            frames(120);
            EXPECT_TRUE(ui->UIPopupArisan->activeSelf()) << "the opened box stays until Arisan Jitu";
            EXPECT_EQ(arisan->countDown, 0);
        } else {
            frames(15);
            EXPECT_EQ(arisan->countDown, 0);
            EXPECT_FALSE(ui->UIPopupArisan->activeSelf());
            EXPECT_EQ(notice(), LEManager::text("popupFailArisan"));
            shake();
            EXPECT_FALSE(arisan->finished);
            EXPECT_EQ(arisan->shakeCount, 19);
            EXPECT_EQ(game::GameScene::get().missions.progress[2], 1) << "only the first box counted";
            EXPECT_LT(db->gold - before, 1000) << "fares only; the smallest prize is 1,000";
        }
        jitu()->setActive(false);
        ui->UIPopupArisan->setActive(false);
    }
}

// Gold is 64-bit: three and four prizes of a big prize do not wrap in 32 bits.
TEST_F(Arisan, BigPrizesAreMultipliedIn64Bits) {
    arisan->restartGameObject();
    shake(19);
    db->characterBonusMultiplier = 100000.0f;
    db->gold = 0;
    nextDrawGives(10);
    arisan->countShake();
    ASSERT_EQ(arisan->randomPrice, 1000000000);
    jitu()->getComponent<eng::Button>()->press();
    EXPECT_EQ(db->gold, 4000000000LL);
    EXPECT_EQ(notice(), LEManager::text("popupHaveArisanJitu") + " " + db->formatNumber(4000000000LL));
}

// An arisan started again while an earlier countdown was still pending counts one second at a time.
TEST_F(Arisan, AStartAfterAnArisanClosedEarlyKeepsOneCountdown) {
    arisan->restartGameObject();
    frames(30);
    ui->UIPopupArisan->setActive(false);  // the back key
    arisan->restartGameObject();
    frames(3 * 60 + 5);
    EXPECT_EQ(arisan->countDown, 6);
}

TEST_F(Arisan, ARestartDiscardsAPendingBoxAndCountsNinetyAgain) {
    frames(91 * 60);
    ASSERT_TRUE(ms->boxArisan->activeSelf());
    ASSERT_LE(ms->timerArisan, 0);
    game->quit();
    boot();
    EXPECT_FALSE(ms->boxArisan->activeSelf());
    EXPECT_EQ(ms->timerArisan, 89) << "90 at the start, one tick since";
    EXPECT_FALSE(ui->UIPopupArisan->activeSelf());
}

}  // namespace
