// The mini-game scheduler on the real main scene: cool-downs through a start,
// the game clock and a play; the switch into a game and back; the triggers.
#include <algorithm>
#include <vector>

#include "engine/Clock.h"
#include "engine/ui/Graphic.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/minigames/TriggerIconPulse.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"

#include "MiniGameScene.h"

namespace {

using mgtest::MiniGameScene;
namespace keys = game::keys;

// The stored 5 s less 20 s away load as 5 - 20 = -15, and the value stays negative until the game
// clock ticks. That tick brings it to 0, stores the 0, hides the time text and lets the icon
// pulse. Game two is left with about 5400 - 20 = 5380 s.
TEST_F(MiniGameScene, StoredCooldownLessTimeAwayReadsNegativeAndIsReadyOnTheFirstTick) {
    start({{keys::kMiniGame1Wait, 5}, {keys::kMiniGame2Wait, 5400}});
    // The same app is quit and started again with the simulated clock moved in between, so the 20
    // s count as time away and not as play.
    game->quit();
    game->clock().advance(20);
    ASSERT_TRUE(game->start());
    frames(1);
    EXPECT_FLOAT_EQ(manager().timerMiniGame1, -15);
    eng::GameObject* trigger = find("MainUI/btnMiniGame1");
    frames(60);  // the game clock's first tick
    EXPECT_FLOAT_EQ(manager().timerMiniGame1, 0);
    EXPECT_EQ(prefs().getInt(keys::kMiniGame1Wait, -1), 0);
    EXPECT_FALSE(trigger->find("txt_time")->activeSelf());
    EXPECT_TRUE(trigger->find("icon")->getComponent<game::TriggerIconPulse>()->enabled());
    EXPECT_GT(manager().timerMiniGame2, 5000);  // the other game still counts down
    EXPECT_TRUE(find("MainUI/btnMiniGame2/txt_time")->activeSelf());
}

TEST_F(MiniGameScene, WhileAGameRunsNoCooldownMovesAndNeitherKeyIsWritten) {
    start({{keys::kMiniGame1Wait, 0}, {keys::kMiniGame2Wait, 100}});
    frames(60);
    playOne();
    // Read once the play has begun, so that ticks from the frames before it are not taken for a
    // moving cool-down.
    const float before2 = manager().timerMiniGame2;
    // Marks that only a write of the game would change.
    prefs().setInt(keys::kMiniGame1Wait, 777);
    prefs().setInt(keys::kMiniGame2Wait, 778);
    // Five seconds stay inside the ten-second play; the assertion on running() confirms that
    // before the values are judged.
    frames(5 * 60);
    ASSERT_TRUE(one().running());
    EXPECT_FLOAT_EQ(manager().timerMiniGame2, before2);
    EXPECT_EQ(prefs().getInt(keys::kMiniGame1Wait, 0), 777);
    EXPECT_EQ(prefs().getInt(keys::kMiniGame2Wait, 0), 778);
    EXPECT_FALSE(game::GameScene::get().ui.MainUI->activeSelf());
    EXPECT_EQ(game::GameScene::get().hub.arrayPenonton.size(), 0u);
    EXPECT_FALSE(find("Stages/Bus0")->activeInHierarchy());  // under the play, not drawn
}

TEST_F(MiniGameScene, LeavingSeatsKindsZeroZeroOneTwoForFourSeats) {
    start({{keys::kMiniGame1Wait, 0}});
    frames(60);
    // Set before the play, in time for the seats to be filled anew when the result is closed.
    db().penumpangMax = 4;
    playOne();
    frames(20 * 60);  // the play, then the result
    eng::GameObject* ok = find("MiniGame1/popupHasil/btn_ok");
    ASSERT_TRUE(ok->activeInHierarchy());
    ok->getComponent<eng::Button>()->press();
    EXPECT_FALSE(manager().isMiniGameMode);
    std::vector<int> kinds;
    for (eng::GameObject* m : game::GameScene::get().hub.arrayPenonton)
        kinds.push_back(m->getComponent<game::PenontonScript>()->myID);
    // The order within the hub's array is not part of the rule, so the kinds are sorted before
    // they are compared.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_TRUE(game::GameScene::get().ui.MainUI->activeSelf());
    EXPECT_FALSE(find("MiniGame1")->activeSelf());
    EXPECT_TRUE(game::GameScene::get().hub.gameObject()->activeSelf());
    EXPECT_TRUE(find("Stages/Bus0")->activeInHierarchy());
    EXPECT_TRUE(find("Cast/PakSupir")->activeInHierarchy());
}

TEST_F(MiniGameScene, TheTriggerIsRefusedWithItsMessageWhileItCoolsDown) {
    start({{keys::kMiniGame1Wait, 100}});
    // Few enough frames to stay short of the clock's first tick, so the notice still shows the
    // whole 100 s: 1 min 40 s, or 00:01:40.
    frames(2);
    find("MainUI/btnMiniGame1")->getComponent<eng::Button>()->press();
    EXPECT_FALSE(find("PopupUI/UIPopupTutorialMiniGame1")->activeSelf());
    eng::Text* notice = game::GameScene::get().ui.UINotif;
    ASSERT_TRUE(notice->gameObject()->activeSelf());
    EXPECT_NE(notice->text.find(game::LEManager::text("miniGameBelumBisa")), std::string::npos);
    EXPECT_NE(notice->text.find("00:01:40"), std::string::npos);
    manager().enterMiniGameMode(1);  // not through the button either
    EXPECT_FALSE(manager().isMiniGameMode);
}

TEST_F(MiniGameScene, RightAfterThePlayTheTriggerIsRefusedAndTheCooldownIsStored) {
    start({{keys::kMiniGame1Wait, 0}});
    frames(60);
    playOne();
    frames(20 * 60);
    find("MiniGame1/popupHasil/btn_ok")->getComponent<eng::Button>()->press();
    // Checked before another frame runs: closing the result is what stores the full 3600 s.
    EXPECT_EQ(prefs().getInt(keys::kMiniGame1Wait, 0), 3600);
    frames(1);
    find("MainUI/btnMiniGame1")->getComponent<eng::Button>()->press();
    EXPECT_FALSE(find("PopupUI/UIPopupTutorialMiniGame1")->activeSelf());
    EXPECT_FALSE(manager().isMiniGameMode);
}

TEST_F(MiniGameScene, AGameWithoutItsSceneLeavesTheBusAsItIs) {
    start({{keys::kMiniGame1Wait, 0}});
    frames(2);
    manager().enterMiniGameMode(3);  // no such game
    EXPECT_FALSE(manager().isMiniGameMode);
    eng::GameObject* root = manager().miniGame1GO;
    manager().miniGame1GO = nullptr;  // a scene that lacks the game's root
    manager().enterMiniGameMode(1);
    // The root goes back before the checks, so the teardown meets a whole scene again.
    manager().miniGame1GO = root;
    EXPECT_FALSE(manager().isMiniGameMode);
    EXPECT_TRUE(game::GameScene::get().ui.MainUI->activeSelf());
    EXPECT_TRUE(game::GameScene::get().hub.gameObject()->activeSelf());
}

TEST_F(MiniGameScene, APlayLastsTenSecondsOfGameTimeAtAnyFrameRate) {
    for (int hz : {30, 60, 144}) {
        SCOPED_TRACE(hz);
        start({{keys::kMiniGame1Wait, 0}});
        frames(60);
        playOne();
        int n = 0;
        // The limit of 100 s of frames ends the loop if the play does not stop by itself.
        while (one().running() && n < 100 * hz) {
            frames(1, 1.0f / static_cast<float>(hz));
            ++n;
        }
        // The slack is one and a half frames of the chosen rate plus a sixtieth of a second: about
        // 0.067 s at 30 Hz and 0.027 s at 144 Hz.
        EXPECT_NEAR(static_cast<double>(n) / hz, 10.0, 1.5 / hz + 1.0 / 60);
        // The app goes before its folder, and both go before the next rate starts. After the last
        // rate TearDown meets a null game and a missing folder, and neither is an error there.
        game.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
