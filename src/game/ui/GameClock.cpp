// The game clock: one tick a second that guards against a clock set back,
// advances the event timers, saves the time and re-arms itself.
#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void setText(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (auto* t = o ? o->getComponent<eng::Text>() : nullptr) t->text = text;
}

}  // namespace

bool UIManager::clockSetBack() {
    if (countBeforeCheckInvalid >= 1) {
        --countBeforeCheckInvalid;
        return false;
    }
    const double now = static_cast<double>(eng::Runtime::get().clock().nowLocalTicks());
    if (lastTickSaved > now) return true;
    lastTickSaved = now;
    countBeforeCheckInvalid = 3;
    return false;
}

void UIManager::UpdatePerSecond() {
    // Stopped for good by a failed check; only the forced popup's quit leads on.
    if (clockStopped_) return;

    if (clockSetBack()) {
        stopForSetBackClock();
        if (!UIPopupYesForce) return;
        UIPopupYesForce->setActive(true);
        setText(UIPopupYesForce, "txt_content", LEManager::text("popupCheatMundurinWaktu"));
        setText(UIPopupYesForce, "btn_ok/Text", "Oke");
        if (eng::GameObject* ok = UIPopupYesForce->find("btn_ok"))
            if (auto* b = ok->getComponent<eng::Button>()) {
                b->removeAllListeners();
                b->addListener([] { eng::Runtime::get().requestQuit(); });
            }
        GameScene::get().hub.giveBounceEffect(UIPopupYesForce, 1.1f);
        return;
    }

    GameScene& scene = GameScene::get();
    MainScript* ms = &scene.hub;
    if (ms->timerArisan > 0) {
        ms->timerArisan -= 1;
        if (ms->timerArisan <= 0 && ms->boxArisan) ms->boxArisan->setActive(true);
    }

    scene.miniGames.updateTimerMiniGame1();
    scene.miniGames.updateTimerMiniGame2();

    tickKendang();

    scene.db.saveDataGoldIfChanged();
    scene.db.saveDataTime();

    IDUpdatePerSec = eng::Runtime::get().tweens().delayedCall(gameObject(), 1.0f, [this] { UpdatePerSecond(); }).id();
}

void UIManager::stopForSetBackClock() {
    clockStopped_ = true;
    spdlog::warn("The clock was set back; the game stops and only quits from here");
    GameScene& scene = GameScene::get();
    // Nothing plays behind the popup: no strokes, nobody's ride ends (the credits stop too).
    scene.shake.setEnabled(false);
    for (eng::GameObject* o : scene.hub.arrayPenonton)
        if (auto* p = o ? o->getComponent<PenontonScript>() : nullptr) p->pauseWaiting();
    // What the game holds now is final, so a kill loses nothing.
    scene.db.saveAllData();
    saveClockWhileStopped();
}

void UIManager::saveClockWhileStopped() {
    // The game stays open behind the popup: that time must not count as time away at the next start.
    eng::Runtime::get().tweens().delayedCall(gameObject(), 1.0f, [this] {
        GameScene::get().db.saveDataTime();
        saveClockWhileStopped();
    });
}

void UIManager::pauseUpdatePerSecond() { eng::Runtime::get().tweens().cancel(IDUpdatePerSec); }

void UIManager::resumeUpdatePerSecond() { UpdatePerSecond(); }

}  // namespace game
