#pragma once
// A small main scene for the core loop: the controller and player state on an
// inactive object (their own start-up is tested separately), seated members,
// upgrade items and audience templates made in code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/PenontonScript.h"
#include "platform/GameService.h"

namespace coretest {

namespace fs = std::filesystem;

class CoreFixture : public ::testing::Test {
protected:
    fs::path dir;
    eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
    std::unique_ptr<eng::PrefStore> prefs;
    std::unique_ptr<eng::Runtime> rt;
    platform::RecordingGameService service;
    eng::GameObject* gm = nullptr;
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lp-core-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        prefs = eng::PrefStore::open(dir / "prefs.db");
        rt = std::make_unique<eng::Runtime>(clock, prefs.get(), 7);
        platform::setGameService(&service);

        gm = rt->scene().createObject("GameManager");
        gm->setActive(false);
        ms = gm->addComponent<game::MainScript>();
        db = gm->addComponent<game::DatabaseScript>();
        ms->Database = db;
        db->mainScript = ms;
        db->arrayAchievementsUnlocked.assign(9, 0);
        game::MainScript::instance = ms;
    }

    void TearDown() override {
        rt.reset();
        game::MainScript::instance = nullptr;
        platform::setGameService(nullptr);
        prefs.reset();
        fs::remove_all(dir);
    }

    // A seated member (not started: no label, no ride).
    game::PenontonScript* seat(float satisfaction = 0) {
        eng::GameObject* o = rt->scene().createObject("Penonton");
        auto* p = o->addComponent<game::PenontonScript>();
        p->mainScript = ms;
        p->kepuasanBonusTemp = satisfaction;
        ms->arrayPenonton.push_back(o);
        return p;
    }

    game::UpgradeGOManager* item(int tab, float value, int level, int sublevel, int sublevelMax = 5) {
        eng::GameObject* o = rt->scene().createObject("Item");
        auto* u = o->addComponent<game::UpgradeGOManager>();
        u->upgradeTab = tab;
        u->value = value;
        u->level = level;
        u->sublevel = sublevel;
        u->sublevelMax = u->sublevelMaxDefault = sublevelMax;
        u->mainScript = ms;
        return u;
    }

    eng::GameObject* audienceTemplate(int id, int fare) {
        eng::GameObject* o = rt->scene().createObject("Tpl");
        o->setActive(false);
        auto* p = o->addComponent<game::PenontonScript>();
        p->myID = id;
        p->goldValueDefault = fare;
        return o;
    }
};

}  // namespace coretest
