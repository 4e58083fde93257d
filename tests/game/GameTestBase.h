#pragma once
// What every small game scene in the tests starts from: a temporary folder with
// a preference store, a runtime on a simulated clock, and the controller with
// the player state on one inactive "GameManager" object (so their own start-up
// stays out of the way unless a test switches it on). The scene context is made
// of the pieces the test has (`pieces`, bound again with bindScene() when the
// test adds one) and blank, inactive stand-ins for the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace gametest {

namespace fs = std::filesystem;

class GameTestBase : public ::testing::Test {
protected:
    fs::path dir;
    eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
    std::unique_ptr<eng::PrefStore> prefs;
    std::unique_ptr<eng::Runtime> rt;
    eng::GameObject* gm = nullptr;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    game::GameScene::Pieces pieces;  // what the test's scene has

    // prefix names the temporary folder; seed feeds the runtime's random numbers.
    void startGame(const char* prefix, std::uint32_t seed) {
        dir = fs::temp_directory_path() / (std::string(prefix) + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        prefs = eng::PrefStore::open(dir / "prefs.db");
        rt = std::make_unique<eng::Runtime>(clock, prefs.get(), seed);
        gm = rt->scene().createObject("GameManager");
        gm->setActive(false);
        ms = gm->addComponent<game::MainScript>();
        db = gm->addComponent<game::DatabaseScript>();
        pieces = {};
        pieces.hub = ms;
        pieces.db = db;
        standIns_ = {};
        standInHolder_.reset();
        bindScene();
    }

    // Makes the context of `pieces`, with a stand-in for each piece the test has not given.
    game::GameScene& bindScene() {
        game::GameScene::Pieces p = pieces;
        fill(p.hub);
        fill(p.db);
        fill(p.ui);
        fill(p.miniGames);
        fill(p.missions);
        fill(p.sounds);
        fill(p.texts);
        fill(p.shake);
        return game::GameScene::open(p);
    }

    void TearDown() override {
        rt.reset();
        standInHolder_.reset();
        prefs.reset();
        fs::remove_all(dir);
    }

    eng::Text* text(const char* name, eng::GameObject* parent) {
        eng::GameObject* o = rt->scene().createObject(name, parent);
        o->addComponent<eng::RectTransform>();
        return o->addComponent<eng::Text>();
    }

private:
    game::GameScene::Pieces standIns_;
    // Outside the scene: no lifecycle, and no typed lookup of the scene finds them.
    std::shared_ptr<eng::GameObject> standInHolder_;

    template <class T>
    T*& standIn() {
        if constexpr (std::is_same_v<T, game::MainScript>) return standIns_.hub;
        else if constexpr (std::is_same_v<T, game::DatabaseScript>) return standIns_.db;
        else if constexpr (std::is_same_v<T, game::UIManager>) return standIns_.ui;
        else if constexpr (std::is_same_v<T, game::MiniGameManager>) return standIns_.miniGames;
        else if constexpr (std::is_same_v<T, game::MissionManager>) return standIns_.missions;
        else if constexpr (std::is_same_v<T, game::SoundEffectsHelper>) return standIns_.sounds;
        else if constexpr (std::is_same_v<T, game::LEManager>) return standIns_.texts;
        else return standIns_.shake;
    }
    // A blank component outside the scene that never wakes: it answers with its defaults.
    template <class T>
    void fill(T*& piece) {
        if (piece) return;
        T*& made = standIn<T>();
        if (!made) {
            if (!standInHolder_) standInHolder_ = std::make_shared<eng::GameObject>("StandIns");
            made = standInHolder_->addComponent<T>();
        }
        piece = made;
    }
};

}  // namespace gametest
