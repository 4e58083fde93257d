// The drummer's appearance, active period and departure, and the arisan timer.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/BusScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void setTapTarget(eng::GameObject* drummer, bool on) {
    if (auto* c = drummer->getComponent<eng::BoxCollider>()) c->setEnabled(on);
}

void fire(eng::GameObject* drummer, const char* trigger) {
    if (auto* a = drummer->getComponentInChildren<eng::Animator>(true)) a->setTrigger(trigger);
}

}  // namespace

void MainScript::startTukangKendang() {
    posDefaultTukangKendang = {-2.7f, 0.5f, -6.6f};
    rotDefaultTukangKendang = {15, 350, 328.8f};
    if (tukangKendang) {
        // He shows up where he was parked.
        setTapTarget(tukangKendang, true);
        tukangKendang->setActive(true);
        fire(tukangKendang, "Appear");
    }
    GameScene::get().db.saveDataWait();
}

void MainScript::setupTukangKendang(float duration, bool /*fromAds*/) {
    hasilKendangan = 0;
    if (tukangKendang) {
        setTapTarget(tukangKendang, false);
        tukangKendang->setActive(true);
        fire(tukangKendang, "Playing");
        BusScript* bus = mainBus ? mainBus->getComponent<BusScript>() : nullptr;
        if (bus && bus->posTukangKendang) {
            const eng::Vec3 to = bus->posTukangKendang->position();
            eng::Runtime::get().tweens().move(tukangKendang, to, 0.3f);
            if (to.x > 0) tukangKendang->setEulerAngles({0, 35, 0});
            else if (to.x < 0) tukangKendang->setEulerAngles({0, -35, 0});
        }
    }
    // No active period lasts longer than 60 s, whatever the caller asks for.
    timerActiveTukangKendang = std::min(duration, 60.0f);
    timerWaitTukangKendang = 7200;

    GameScene& scene = GameScene::get();
    eng::GameObject* drummer = tukangKendang;
    UIManager* ui = &scene.ui;
    if (drummer && ui->UITimerMain) {
        eng::Runtime::get().tweens().delayedCall(drummer, 3.0f, [drummer, ui] {
            eng::GameObject* label = ui->UITimerMain->gameObject();
            const eng::Vec3 at = drummer->position();
            label->setPosition(at + eng::Vec3{at.x > 0 ? -0.5f : 0.5f, 1.0f, -1.4f});
            label->setEulerAngles(drummer->eulerAngles());
            label->setLocalScale({5, 5, 5});
            label->setActive(true);
        });
    }
    scene.ui.hideUpgradeUI();
    masKendangFromAds = true;
    scene.db.saveDataWait();
}

void MainScript::waitNextTukangKendang() {
    if (tukangKendang) {
        setTapTarget(tukangKendang, true);
        tukangKendang->setActive(false);
    }
    timerWaitTukangKendang = 7200;  // the wait counts from the end of the active period
    GameScene& scene = GameScene::get();
    scene.db.saveDataWait();
    if (scene.ui.UITimerWaitKendang) scene.ui.UITimerWaitKendang->gameObject()->setActive(true);
    if (tukangKendang) {
        tukangKendang->setPosition(posDefaultTukangKendang);
        tukangKendang->setEulerAngles(rotDefaultTukangKendang);
    }
}

void MainScript::resetTimerArisan() { timerArisan = 90; }

}  // namespace game
