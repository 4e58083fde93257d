#pragma once
// What every small game scene in the tests starts from: a temporary folder with
// a preference store, a runtime on a simulated clock, and the controller with
// the player state on one inactive "GameManager" object (so their own start-up
// stays out of the way unless a test switches it on).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"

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
        ms->Database = db;
        db->mainScript = ms;
        game::MainScript::instance = ms;
    }

    void TearDown() override {
        rt.reset();
        game::MainScript::instance = nullptr;
        prefs.reset();
        fs::remove_all(dir);
    }

    eng::Text* text(const char* name, eng::GameObject* parent) {
        eng::GameObject* o = rt->scene().createObject(name, parent);
        o->addComponent<eng::RectTransform>();
        return o->addComponent<eng::Text>();
    }
};

}  // namespace gametest
