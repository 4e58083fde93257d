#pragma once
// A small main scene for the core loop: the controller and player state on an
// inactive object (their own start-up is tested separately), seated members,
// upgrade items and audience templates made in code.
#include "../GameTestBase.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/PenontonScript.h"
#include "platform/GameService.h"

namespace coretest {

namespace fs = std::filesystem;

class CoreFixture : public gametest::GameTestBase {
protected:
    platform::RecordingGameService service;

    void SetUp() override {
        startGame("lp-core-", 7);
        platform::setGameService(&service);
        db->arrayAchievementsUnlocked.assign(9, 0);
    }

    void TearDown() override {
        platform::setGameService(nullptr);
        GameTestBase::TearDown();
    }

    // A seated member (not started: no label, no ride).
    game::PenontonScript* seat(float satisfaction = 0) {
        eng::GameObject* o = rt->scene().createObject("Penonton");
        auto* p = o->addComponent<game::PenontonScript>();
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
