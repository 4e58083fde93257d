// The cloud save's flows against a saved-games service of the test's own: one
// that never answers ends the flow after 12 s with a message and its late
// answer changes nothing; a commit that a longer-played copy beat is not
// called saved; every commit adds a minute to the played time it opened.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../MainSceneGame.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/cloud/CloudSaver.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"
#include "platform/SavedGames.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedGameStatus;

// Answers sign-ins at once; opens and commits wait until the test lets them through.
struct HeldService : platform::SavedGames {
    // The stored copy has 61 minutes of played time, so a commit based on it should carry 62 *
    // 60000 = 3720000 ms. No method here changes it, and a commit's new played time goes only into
    // the answer.
    platform::SavedGameHandle stored{"LintParDataCloud", 4, 61 * 60000, "", {}};
    bool commitWins = true;
    std::vector<std::function<void()>> held;
    std::vector<std::int64_t> committedPlayedMs;

    // The answer is posted to the main thread queue, so done never runs inside the signIn call
    // itself. That is why SetUp runs a few frames before it checks for the sign-in.
    void signIn(std::function<void(std::optional<platform::SignedInPlayer>)> done) override {
        eng::Runtime::get().mainThread().post([done] { done(platform::SignedInPlayer{"p-1", "Tester", false}); });
    }
    void open(const std::string&, std::function<void(SavedGameStatus, platform::SavedGameHandle)> done) override {
        held.push_back([this, done] { done(SavedGameStatus::Success, stored); });
    }
    void read(const platform::SavedGameHandle& g,
              std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) override {
        held.push_back([g, done] { done(SavedGameStatus::Success, g.data); });
    }
    void commit(const platform::SavedGameHandle&, std::vector<std::uint8_t>, const std::string&, std::int64_t played,
                std::function<void(platform::CommitAnswer)> done) override {
        // The played time is noted when the commit is asked for, not when it is answered, so a
        // test can check it while the answer is still held.
        committedPlayedMs.push_back(played);
        held.push_back([this, done, played] {
            platform::CommitAnswer a{SavedGameStatus::Success, commitWins, stored};
            // A beaten commit still answers Success. The false flag and the unchanged 61 minutes
            // are all that tell it from a stored one.
            if (commitWins) a.handle.playedTimeMs = played;
            done(a);
        });
    }
    void release() {
        // The waiting answers are moved out before they run because an answer can ask for more:
        // the open's answer leads to a commit, which lands in held and waits for the next release.
        // Looping over held itself would break when it grows.
        auto now = std::move(held);
        held.clear();
        for (auto& fn : now) fn();
    }
};

class CloudFlow : public ::testing::Test {
protected:
    fs::path dir;
    HeldService service;
    std::unique_ptr<app::GameApp> game;

    void SetUp() override {
        // The service has to be in place before the game starts, since the sign-in asserted below
        // goes through it.
        platform::setSavedGames(&service);
        dir = testgame::freshDataDir("cloudflow");
        game = testgame::mainSceneGame(dir);
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(3);
        ASSERT_TRUE(game::CloudSaver::signedIn());
        game->runtime().prefs().setInt(game::keys::kCloudSaving, 1);  // the run's confirmation is behind us
    }
    void TearDown() override {
        // The game goes first, while the service it was given is still set and its folder still
        // exists. Answers still held are dropped without being run.
        game.reset();
        platform::setSavedGames(nullptr);
        fs::remove_all(dir);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) game->runtime().frame(dt);
    }
    bool shown(const char* path) {
        eng::GameObject* o = game->runtime().scene().find(path);
        return o && o->activeInHierarchy();
    }
    std::string message() {
        eng::GameObject* o = game->runtime().scene().find("PopupUI/UIPopupYes/txt_content");
        auto* t = o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
        return shown("PopupUI/UIPopupYes") && t ? t->text : std::string();
    }
};

TEST_F(CloudFlow, NoAnswerEndsTheFlowAfterTwelveSecondsAndALateAnswerIsDropped) {
    game::GameScene::get().ui.saveDataToCloudManual();
    frames(1);
    EXPECT_TRUE(shown("PopupUI/UIPopupLoading"));
    // With the frame above this makes 661 frames of 1/60 s, about 11.02 s, so the flow must still
    // be waiting.
    frames(11 * 60);
    EXPECT_TRUE(shown("PopupUI/UIPopupLoading"));
    EXPECT_TRUE(game::CloudSaver::find()->busy());
    // Now 731 frames, about 12.18 s, which is just past the limit.
    frames(70);
    EXPECT_FALSE(shown("PopupUI/UIPopupLoading"));
    EXPECT_FALSE(game::CloudSaver::find()->busy());
    EXPECT_EQ(message(), game::LEManager::text("popupFailInternetConnection"));
    service.release();  // the open answers after all
    frames(2);
    EXPECT_TRUE(service.committedPlayedMs.empty()) << "nothing is sent for a flow that ended";
    EXPECT_EQ(message(), game::LEManager::text("popupFailInternetConnection"));
}

TEST_F(CloudFlow, ACommitThatALongerPlayedCopyBeatIsNotCalledSaved) {
    service.commitWins = false;
    game::GameScene::get().ui.saveDataToCloudManual();
    frames(1);
    service.release();  // the open
    frames(1);
    // The open's answer has led to the commit, whose own answer is still held, so no message may
    // show yet.
    ASSERT_EQ(service.committedPlayedMs, std::vector<std::int64_t>{62 * 60000}) << "61 minutes become 62";
    EXPECT_TRUE(message().empty());
    service.release();  // the commit
    frames(1);
    EXPECT_EQ(message(), game::LEManager::text("popupCloudKeptLonger"));
    // This would also catch the two keys giving the same text, which the check above could not.
    EXPECT_NE(message(), game::LEManager::text("popupSavedToCloud"));
}

}  // namespace
