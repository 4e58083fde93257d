#pragma once
// The real main scene for the mini-game tests: started on a data folder that
// may hold prepared keys, with helpers to run frames at a chosen rate and to
// reach the scheduler and the likes game.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/events/MiniGameManager.h"
#include "game/minigames/MiniGameOne.h"

#include "../MainSceneGame.h"

namespace mgtest {

class MiniGameScene : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<app::GameApp> game;

    void SetUp() override { dir = testgame::freshDataDir("minigames"); }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts the game on a store that holds these whole-number keys; runs its first frame.
    void start(const std::map<std::string, int>& keys = {}, std::uint32_t seed = 7) {
        game = testgame::mainSceneGame(dir, seed);
        if (!keys.empty()) {
            auto prefs = eng::PrefStore::open(game->storePath());
            for (const auto& [k, v] : keys) prefs->setInt(k, v);
            ASSERT_TRUE(prefs->flush());
        }
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(1);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) game->runtime().frame(dt);
    }
    eng::Runtime& rt() { return game->runtime(); }
    eng::PrefStore& prefs() { return rt().prefs(); }
    eng::GameObject* find(const char* path) { return rt().scene().find(path); }
    game::MiniGameManager& manager() { return game::GameScene::get().miniGames; }
    game::DatabaseScript& db() { return game::GameScene::get().db; }
    game::MiniGame1& one() {
        eng::GameObject* root = find("MiniGame1");
        game::MiniGame1* m = root ? root->getComponent<game::MiniGame1>() : nullptr;
        if (!m) throw std::runtime_error("no MiniGame1 in the scene");
        return *m;
    }
    // Mini-game one starts through its trigger and the tutorial's OK, as a player starts it.
    void playOne() {
        manager().showConfirmBeforMinigame(1);
        eng::GameObject* ok = find("PopupUI/UIPopupTutorialMiniGame1/btn_ok");
        ASSERT_NE(ok, nullptr);
        ok->getComponent<eng::Button>()->press();
        ASSERT_TRUE(manager().isMiniGameMode);
    }
};

}  // namespace mgtest
