// The driver's comments and the things around the stage that pay when tapped:
// like tokens and the cockroach, in the real main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../MainSceneGame.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/ClickAndGetMoney.h"
#include "game/stage/FigurePose.h"
#include "game/stage/KecoaManager.h"
#include "game/stage/SupirScript.h"

namespace {

namespace fs = std::filesystem;

// Checks what a tapped like token or a swatted cockroach pays and counts, and how the driver's
// comment shows. After a plain check of the reward formula, each test calls start(), which writes
// saved preferences into a fresh folder, boots the game on them and wraps it in a headless driver.
// The tests then mix direct calls on the live scene's components with presses through the driver,
// and read the outcome from gold, mission points and objects found by path. start() has to come
// first, since the helpers use the driver and the running scene.
TEST(LikeTokenReward, FiveToTenAverageFaresAndFiveForEveryDrawUpToAHalf) {
    struct Case {
        float r;
        std::int64_t gold;
    };
    // The expected values follow ten times the draw with a floor of five: 0.75 gives 7.5 × 40 =
    // 300, while 0.25 is lifted to 5 × 40 = 200.
    for (Case c : {Case{0.0f, 200}, Case{0.25f, 200}, Case{0.5f, 200}, Case{0.75f, 300}, Case{1.0f, 400}})
        EXPECT_EQ(game::ClickAndGetMoney::rewardFor(c.r, 40), c.gold) << "r=" << c.r;
    for (int k = 0; k <= 1000; ++k) {
        const float r = static_cast<float>(k) / 1000.0f;
        const std::int64_t g = game::ClickAndGetMoney::rewardFor(r, 40);
        ASSERT_GE(g, 200) << "r=" << r;
        ASSERT_LE(g, 400) << "r=" << r;
        if (r <= 0.5f) {
            ASSERT_EQ(g, 200) << "r=" << r;
        }
    }
    // Halves go to the even neighbour: 5.5 × 1 fare.
    EXPECT_EQ(game::ClickAndGetMoney::rewardFor(0.55f, 1), 6);
    // 6.5 also becomes 6, where rounding halves up would give 7; 5.5 alone could not tell the two
    // apart.
    EXPECT_EQ(game::ClickAndGetMoney::rewardFor(0.65f, 1), 6);
}

class SideClickables : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::HeadlessDriver> driver;

    // The game past its tutorial, with mission `mission` active and no progress.
    void start(int mission = 0) {
        dir = testgame::freshDataDir("side");
        {
            // The block lets go of the store before the game starts on the same folder, and the
            // flush makes sure that the values are written by then.
            auto store = eng::PrefStore::open(dir / "preferences.sqlite");
            store->setString("LintParDataOpening", "2");
            store->setInt("LintParDataCurMission", mission);
            store->setInt("LintParDataCurMissionPoint", 0);
            ASSERT_TRUE(store->flush());
        }
        game = testgame::mainSceneGame(dir, 5);
        ASSERT_TRUE(game->start()) << game->lastError();
        driver = std::make_unique<app::HeadlessDriver>(*game, 60);
        driver->frames(2);
        ASSERT_EQ(driver->query("mission.id"), std::to_string(mission));
    }
    void TearDown() override {
        // The driver was built on the running game, so it goes first, and the folder is removed
        // only after the game is gone.
        driver.reset();
        game.reset();
        fs::remove_all(dir);
    }
    game::GameScene& scene() { return game::GameScene::get(); }
    int points() { return std::stoi(driver->query("mission.point")); }
    game::KecoaManager& kecoa() {
        game::KecoaManager* k = scene().hub.kecoaManager;
        EXPECT_NE(k, nullptr) << "the cockroach registers with the controller";
        return *k;
    }
    // A like token dropped as a finishing passenger drops it.
    game::ClickAndGetMoney* dropToken() {
        game::MainScript& hub = scene().hub;
        eng::GameObject* t = eng::Runtime::get().resources().instantiate(*hub.likeForMoneyPrefab, hub.gameObject());
        t->setActive(true);
        // The controller's list has to hold the token, for the tests check that a tap takes it out
        // again.
        hub.arrayLikeForMoney.push_back(t);
        return t->getComponent<game::ClickAndGetMoney>();
    }
};

TEST_F(SideClickables, ATokenIsWorthFiveToTenAverageFaresOfTheMomentItAppears) {
    start();
    const std::int32_t average = scene().db.getGoldRata2Penumpang();
    // With an average of zero both bounds below would be zero and prove nothing.
    ASSERT_GT(average, 0);
    for (int i = 0; i < 8; ++i) {
        game::ClickAndGetMoney* token = dropToken();
        // Read without a frame in between, so the amount must already be drawn when the token is
        // created or switched on.
        EXPECT_GE(token->moneyGet, 5 * average);
        EXPECT_LE(token->moneyGet, 10 * average);
        const std::int64_t before = scene().db.gold;
        token->clicked();
        EXPECT_EQ(scene().db.gold, before + token->moneyGet);
        driver->frames(1);
    }
    EXPECT_TRUE(scene().hub.arrayLikeForMoney.empty()) << "each tapped token leaves the list";
}

TEST_F(SideClickables, OnlyTokensTaggedLikeMoneyCountForTheirMission) {
    start(7);
    game::ClickAndGetMoney* tagged = dropToken();
    ASSERT_EQ(tagged->gameObject()->tag(), "LikeMoney") << "the scene's token template";
    tagged->clicked();
    tagged->clicked();  // a second ray cast in the same frame
    EXPECT_EQ(points(), 1);
    game::ClickAndGetMoney* other = dropToken();
    // Only the tag changes: the amount is paid as before, but mission 7 gains no point.
    other->gameObject()->setTag("Untagged");
    const std::int64_t before = scene().db.gold;
    other->clicked();
    EXPECT_EQ(scene().db.gold, before + other->moneyGet) << "it still pays";
    EXPECT_EQ(points(), 1);
}

TEST_F(SideClickables, ASwatAtPopularityTwoAndAHalfPaysThreeHundredFiftyOnceForADoubleTap) {
    start(0);
    game::KecoaManager& k = kecoa();
    k.resetKecoa();
    ASSERT_EQ(driver->query("kecoa.shown"), "1");
    scene().db.characterBonusMultiplier = 2.5f;
    const std::int64_t before = scene().db.gold;
    driver->press("MainUI/KecoaManager/Kecoa");
    EXPECT_TRUE(driver->activeAt("MainUI/KecoaManager/Sandal"));
    EXPECT_FALSE(k.kecoa->getComponent<eng::Button>()->interactable) << "a second finger finds it off";
    driver->frames(1);
    // Called past the button, which is already off, so it is the manager itself that has to refuse
    // the second swat.
    k.hitAndGetMoney();
    EXPECT_EQ(points(), 1) << "counted at the swat, once";
    driver->waitSeconds(0.3);
    EXPECT_EQ(driver->query("kecoa.shown"), "0");
    EXPECT_EQ(scene().db.gold, before) << "paid with the sandal's going";
    // The two waits place the payment between about 0.3 s and 0.6 s after the swat: the cockroach
    // goes first, then the sandal goes and the gold comes.
    driver->waitSeconds(0.3);
    EXPECT_FALSE(driver->activeAt("MainUI/KecoaManager/Sandal"));
    EXPECT_EQ(scene().db.gold, before + 350);
    // Long enough for a second delayed payment to show, had the double tap started one.
    driver->waitSeconds(1.5);
    EXPECT_EQ(scene().db.gold, before + 350);
    EXPECT_EQ(points(), 1);
    k.resetKecoa();
    EXPECT_TRUE(k.kecoa->getComponent<eng::Button>()->interactable) << "the next cockroach can be swatted";
}

TEST_F(SideClickables, TheDriverWavesOnTheBusOnlyAndShoutsOneOfHisComments) {
    start();
    game::MainScript& hub = scene().hub;
    auto* supir = hub.pakSupir->getComponent<game::SupirScript>();
    const std::vector<std::string>& said = supir->arrayKomentarSopir;
    // Also keeps the iterator arithmetic below in range, since it steps back from the end by the
    // number of built-in comments.
    ASSERT_GE(said.size(), std::size(game::SupirScript::kBuiltInComments));
    EXPECT_TRUE(std::equal(std::begin(game::SupirScript::kBuiltInComments),
                           std::end(game::SupirScript::kBuiltInComments),
                           said.end() - static_cast<long>(std::size(game::SupirScript::kBuiltInComments))))
        << "the built-in comments come last, in order";
    // The bus comes first and last, so the wave is also checked after a return from another stage.
    for (int stage : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(stage);
        scene().db.stageID = stage;
        hub.refreshCurrentStage();
        driver->frames(2);
        ASSERT_NE(supir->myAnimator, nullptr);
        // Cleared so that a trigger found set afterwards can only come from the comment call.
        supir->myAnimator->resetTrigger("Waving");
        supir->showTextKomentarUI();
        EXPECT_EQ(supir->myAnimator->isTriggerSet("Waving"), stage == 0);
        const std::string shout = driver->textAt("MainUI/DriverComment/txt_value");
        EXPECT_NE(std::find(said.begin(), said.end(), shout), said.end()) << shout;
        EXPECT_FALSE(driver->activeAt("MainUI/DriverComment/img_icon"));
        driver->frames(2);
        auto* pose = supir->myAnimator->gameObject()->getComponent<game::FigurePose>();
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->mode() == 3, stage == 0)
            << "the wave shows, dancing or not: " << supir->myAnimator->currentStateName(0);
        driver->waitSeconds(1.6);
        EXPECT_EQ(eng::Runtime::get().scene().find("MainUI/DriverComment"), nullptr) << "gone after 1.5 s";
        EXPECT_EQ(supir->myAnimator->getInteger("Dancing"), -1);
    }
}

// The driver of the park stands left of the middle: a comment placed left of him would start off the screen.
TEST_F(SideClickables, TheCommentStaysOnTheScreenWhereverTheDriverStands) {
    start();
    game::MainScript& hub = scene().hub;
    auto* supir = hub.pakSupir->getComponent<game::SupirScript>();
    eng::Runtime& rt = eng::Runtime::get();
    for (int stage : {0, 1, 2, 3}) {
        SCOPED_TRACE(stage);
        scene().db.stageID = stage;
        hub.refreshCurrentStage();
        driver->frames(2);
        supir->showTextKomentarUI();
        // At 0.7 s the label is still within its 1.5 s; the further 1.0 s below outlasts it, so
        // the next stage cannot find the old one.
        driver->waitSeconds(0.7);
        eng::GameObject* label = rt.scene().find("MainUI/DriverComment");
        ASSERT_NE(label, nullptr);
        const eng::Vec3 at = eng::Camera::main()->worldToScreen(label->position());
        // The label's point has to keep a tenth of the width from either side: on a screen 1000
        // wide, between 100 and 900.
        EXPECT_GT(at.x, 0.1f * static_cast<float>(rt.screenWidth()));
        EXPECT_LT(at.x, 0.9f * static_cast<float>(rt.screenWidth()));
        EXPECT_GT(at.y, 0.0f);
        driver->waitSeconds(1.0);
    }
}

}  // namespace
