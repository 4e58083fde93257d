// The wheel of fortune in the real main scene: the segment under the pointer,
// the spin in fixed steps, the daily spin across restarts and clock changes,
// the prize, the advert's extra spin and a wheel closed before its claim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../MainSceneGame.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/rewards/WheelOfFortuneToken.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
using game::WheelOfFortuneManager;
using game::WheelOfFortuneToken;

constexpr const char* kWheel = "PopupUI/UIWheelOfFortune";
constexpr double kDay = 24 * 3600.0;

TEST(WheelSegment, IsReadFromTheFinalAngle) {
    struct Case {
        float degrees;
        std::int32_t segment;
    } cases[] = {
        {350.0f, 0},  // rounds to 8, which is segment 0
        {22.5f, 0},   // a half goes to the even neighbour
        {67.5f, 2},  {0.0f, 0}, {45.0f, 1}, {337.4f, 7}, {359.99f, 0}, {360.0f, 0}, {382.5f, 0}, {-45.0f, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelOfFortuneManager::segmentFor(c.degrees), c.segment) << c.degrees;
}

TEST(WheelSegment, StartSpeedAndGold) {
    EXPECT_EQ(WheelOfFortuneManager::startSpeedFor(0.0f), 500.0f);
    EXPECT_EQ(WheelOfFortuneManager::startSpeedFor(1.0f), 800.0f);
    EXPECT_EQ(WheelOfFortuneManager::startSpeedFor(0.5f), 650.0f);
    EXPECT_EQ(WheelOfFortuneToken::goldFor(1000, 1.5f), 1500);
    EXPECT_EQ(WheelOfFortuneToken::goldFor(5, 1.5f), 8) << "7.5 to the even neighbour";
    EXPECT_EQ(WheelOfFortuneToken::goldFor(1000, NAN), 0);
}

class Wheel : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;

    void SetUp() override {
        dir = testgame::freshDataDir("wheel");
        game = testgame::mainSceneGame(dir, 5);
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
    WheelOfFortuneManager& wheel() { return *scene().ui.UIWheelOfFortune->getComponent<WheelOfFortuneManager>(); }
    eng::PrefStore& prefs() { return *eng::Runtime::currentPrefs(); }
    void open() {
        wheel().open();
        driver->frames(1);
    }
    // Spins and runs fixed steps until the wheel stands; returns the steps it turned.
    int spinToStop() {
        driver->press(std::string(kWheel) + "/btnSpin");
        int steps = 1;
        while (wheel().isSpinning && steps < 1000) {
            driver->frames(1);
            ++steps;
        }
        return steps;
    }
    std::string notice() {
        eng::Text* t = scene().ui.UINotif;
        return t && t->gameObject()->activeInHierarchy() ? t->text : "(no notice)";
    }
};

// Turned by k x 45 degrees, the disc holds child k straight under the pointer.
TEST_F(Wheel, ChildKSitsUnderThePointerAtKTimes45Degrees) {
    open();
    eng::GameObject* disc = wheel().rotatingWheel;
    eng::GameObject* pointer = scene().ui.UIWheelOfFortune->find("Pointer");
    ASSERT_NE(pointer, nullptr);
    for (int k = 0; k < WheelOfFortuneManager::kSegments; ++k) {
        disc->setLocalEuler({0, 0, 45.0f * static_cast<float>(k)});
        const eng::Vec3 mid = disc->position(), up = pointer->position() - mid;
        const eng::Vec3 at = disc->children()[static_cast<std::size_t>(k)]->position() - mid;
        // The same direction as the pointer: no sideways offset, and outwards.
        EXPECT_NEAR(at.x * up.y - at.y * up.x, 0.0f, 1e-3f * (std::fabs(up.y) + 1)) << "child " << k;
        EXPECT_GT(at.x * up.x + at.y * up.y, 0.0f) << "child " << k;
        EXPECT_EQ(WheelOfFortuneManager::segmentFor(disc->localEuler().z), k);
    }
}

// A stop just short of a full turn settles forwards onto the segment, not back round the whole disc.
TEST_F(Wheel, TheSnapTakesTheShortWay) {
    open();
    eng::GameObject* disc = wheel().rotatingWheel;
    disc->setLocalEuler({0, 0, 350});
    wheel().calculateRewardGet();
    ASSERT_EQ(wheel().rewardID, 0);
    float lowest = 350;
    for (int i = 0; i < 60; ++i) {
        driver->frames(1);
        lowest = std::fmin(lowest, disc->localEuler().z);
    }
    EXPECT_GE(lowest, 340.0f) << "it never swings back towards 0";
    EXPECT_EQ(WheelOfFortuneManager::segmentFor(disc->localEuler().z), 0);
    EXPECT_NEAR(std::fmod(disc->localEuler().z, 360.0f), 0.0f, 1e-3f);
}

// The decay is counted in fixed steps: 280 from 500 on a 60 Hz and on a 144 Hz window alike.
TEST_F(Wheel, TheSpinLastsItsStepsWhateverTheFrameRate) {
    for (float dt : {1.0f / 60.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(dt);
        wheel().reset();
        prefs().setString(game::keys::kWheelOfFortune, "0");
        prefs().setString(game::keys::kWheelLastSpin, "");
        open();
        wheel().spinTheWheel();
        ASSERT_TRUE(wheel().isSpinning);
        wheel().speed = 500;
        float turned = 0, s = 500;
        for (int i = 0; i < 280; ++i, s *= WheelOfFortuneManager::kDecay) turned += s;
        double seconds = 0;
        while (wheel().isSpinning && seconds < 10) {
            game->runtime().frame(dt);
            seconds += dt;
        }
        EXPECT_NEAR(seconds, 280 / 60.0, 1.5 * dt);
        EXPECT_NEAR(turned, 16660, 10);
        EXPECT_EQ(wheel().rewardID, WheelOfFortuneManager::segmentFor(std::fmod(turned, 360.0f)));
        EXPECT_TRUE(wheel().holdsResult());
        EXPECT_TRUE(wheel().btnClaim->activeInHierarchy());
        wheel().gameObject()->setActive(false);
    }
}

// The spin uses the day at once, in the store and in the save document; a second press does nothing.
TEST_F(Wheel, ASpinUsesTheDayAtOnce) {
    open();
    EXPECT_TRUE(wheel().wantsOpening());
    driver->press(std::string(kWheel) + "/btnSpin");
    ASSERT_TRUE(wheel().isSpinning);
    EXPECT_FALSE(wheel().btnSpin->activeSelf());
    EXPECT_EQ(prefs().getString(game::keys::kWheelOfFortune), "1");
    EXPECT_EQ(prefs().getString(game::keys::kWheelLastSpin), "2026-03-05");
    EXPECT_EQ(scene().db.JSONSaveFile.value("LintDWheel", ""), "1");
    EXPECT_NE(prefs().getString(game::keys::kSaveDataJson).find("\"LintDWheel\":\"1\""), std::string::npos);
    const float speed = wheel().speed;
    wheel().spinTheWheel();
    EXPECT_EQ(wheel().speed, speed) << "no second start while it turns";

    // A kill while it turns: the day stays used.
    driver->kill();
    driver->frames(2);
    EXPECT_FALSE(WheelOfFortuneManager::spinAvailableToday());
    EXPECT_FALSE(wheel().wantsOpening());
    open();
    wheel().spinTheWheel();
    EXPECT_FALSE(wheel().isSpinning);
    EXPECT_EQ(notice(), game::LEManager::text("wheelSudahDiputar"));
}

// The next day brings one spin; a clock set back to a day already spun on brings none, though
// the day of the month changed and the daily flag was cleared.
TEST_F(Wheel, AClockSetBackBringsNoSecondSpin) {
    open();
    spinToStop();
    wheel().claimReward();
    driver->restart(kDay);  // 6 March
    driver->frames(2);
    ASSERT_TRUE(WheelOfFortuneManager::spinAvailableToday());
    open();
    spinToStop();
    EXPECT_EQ(prefs().getString(game::keys::kWheelLastSpin), "2026-03-06");
    wheel().claimReward();

    driver->restart(-kDay);  // 5 March again
    driver->frames(2);
    ASSERT_EQ(prefs().getString(game::keys::kWheelOfFortune), "0") << "the day of the month changed";
    EXPECT_FALSE(WheelOfFortuneManager::spinAvailableToday());
    EXPECT_FALSE(wheel().wantsOpening());
    const std::int32_t stars = scene().db.stars;
    wheel().spinTheWheel();
    EXPECT_FALSE(wheel().isSpinning);
    EXPECT_EQ(prefs().getString(game::keys::kWheelLastSpin), "2026-03-06");
    EXPECT_EQ(scene().db.stars, stars);

    driver->restart(2 * kDay);  // 7 March: a day not spun on
    driver->frames(2);
    EXPECT_TRUE(WheelOfFortuneManager::spinAvailableToday());
}

// Both flags: stars and the gold grown by the popularity; the popup shows the gold and the icon.
TEST_F(Wheel, ASegmentWithBothFlagsGrantsStarsAndGoldAndShowsTheGold) {
    open();
    spinToStop();
    WheelOfFortuneToken* t = wheel().token(wheel().rewardID);
    ASSERT_NE(t, nullptr);
    t->isStar = t->isCoin = true;
    t->value = 1000;
    scene().db.characterBonusMultiplier = 1.5f;
    const std::int64_t gold = scene().db.gold;
    const std::int32_t stars = scene().db.stars;
    wheel().claimReward();
    EXPECT_EQ(scene().db.stars, stars + 1000);
    EXPECT_EQ(scene().db.gold - gold, 1500);
    EXPECT_FALSE(wheel().gameObject()->activeSelf());
    eng::GameObject* popup = wheel().popupPrize;
    ASSERT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(driver->textAt("PopupUI/UIPopupWheelPrize/txt_prize"), scene().db.formatNumber(1500));
    EXPECT_EQ(popup->find("icon_prize")->getComponent<eng::Image>()->sprite,
              t->gameObject()->getComponent<eng::Image>()->sprite);
    EXPECT_FALSE(wheel().holdsResult());
    EXPECT_EQ(wheel().rotatingWheel->localEuler().z, 0.0f);
    EXPECT_TRUE(wheel().btnSpin->activeSelf());
    EXPECT_EQ(prefs().getString(game::keys::kStars), std::to_string(scene().db.stars)) << "stored at once";
}

// The advert drops the result and brings back the spin button; the advert button stays away.
TEST_F(Wheel, AfterTheAdvertTheSpinButtonIsBackAndTheAdvertButtonIsNot) {
    open();
    spinToStop();
    ASSERT_TRUE(wheel().btnIklan->activeInHierarchy());
    driver->press(std::string(kWheel) + "/btnClaim/btnIklan");
    driver->advert("watch");
    EXPECT_TRUE(wheel().btnSpin->activeInHierarchy());
    EXPECT_FALSE(wheel().btnClaim->activeInHierarchy());
    EXPECT_FALSE(wheel().btnIklan->activeSelf());
    EXPECT_FALSE(wheel().holdsResult());
    ASSERT_EQ(prefs().getString(game::keys::kWheelOfFortune), "1");
    const int steps = spinToStop();
    EXPECT_GT(steps, 250) << "the paid spin turns";
    EXPECT_TRUE(wheel().btnClaim->activeInHierarchy());
    EXPECT_FALSE(wheel().btnIklan->activeInHierarchy());
    // The paid spin is used: after the claim nothing more spins today.
    driver->press(std::string(kWheel) + "/btnClaim");
    open();
    wheel().spinTheWheel();
    EXPECT_FALSE(wheel().isSpinning);
}

TEST_F(Wheel, AFailedAdvertKeepsTheResultClaimable) {
    driver->advert("fail-load");
    driver->restart();  // the advert loaded at the start goes
    driver->frames(2);
    open();
    spinToStop();
    const std::int32_t won = wheel().rewardID;
    driver->press(std::string(kWheel) + "/btnClaim/btnIklan");
    EXPECT_EQ(driver->textAt("PopupUI/UIPopupYes/txt_content"), game::LEManager::text("popupFailShowingAd"));
    EXPECT_TRUE(wheel().btnClaim->activeInHierarchy());
    EXPECT_EQ(wheel().rewardID, won);
    EXPECT_TRUE(wheel().holdsResult());
}

// Closed while it turns (the back key), the wheel still asks to be opened, and the claim pays.
TEST_F(Wheel, AWheelClosedBeforeItsClaimOpensAgainWithItsPrize) {
    open();
    driver->press(std::string(kWheel) + "/btnSpin");
    driver->back();
    ASSERT_FALSE(wheel().gameObject()->activeSelf());
    EXPECT_FALSE(WheelOfFortuneManager::spinAvailableToday());
    EXPECT_TRUE(wheel().wantsOpening());
    open();
    EXPECT_TRUE(wheel().isSpinning) << "it goes on turning";
    driver->waitSeconds(6);
    driver->back();
    EXPECT_TRUE(wheel().holdsResult());
    EXPECT_TRUE(wheel().wantsOpening()) << "an unclaimed result";
    open();
    EXPECT_TRUE(wheel().btnClaim->activeInHierarchy());
    WheelOfFortuneToken* t = wheel().token(wheel().rewardID);
    t->isStar = true;
    t->isCoin = false;
    const std::int32_t stars = scene().db.stars;
    driver->press(std::string(kWheel) + "/btnClaim");
    EXPECT_EQ(scene().db.stars, stars + t->value);
    EXPECT_FALSE(wheel().wantsOpening());
}

}  // namespace
