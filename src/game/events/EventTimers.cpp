// The drummer's appearance, active period and departure, and the arisan timer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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
#include "game/events/TukangKendang.h"
#include "game/stage/BusScript.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace game {

namespace {

void setTapTarget(eng::GameObject* drummer, bool on) {
    if (auto* c = drummer->getComponent<eng::BoxCollider>()) c->setEnabled(on);
}

// He comes back this long after he last played (seconds).
constexpr float kWaitSeconds = 7200;
// No active period lasts longer, whatever the caller asks for (seconds).
constexpr float kMaxActiveSeconds = 60;
// A call asking for this much or more is one of the counted calls (seconds).
constexpr float kLongCallSeconds = 120;
// The achievement slot of the third counted call.
constexpr std::size_t kDrummerAchievementSlot = 5;
// His walk to the stage's drummer position, and when his countdown appears after it (seconds).
constexpr float kMoveToStageSeconds = 0.3f;
constexpr float kTimerShowsAfterSeconds = 3.0f;
// The countdown beside him is drawn twice the size of the HUD's texts.
constexpr float kTimerLabelScale = 2.0f;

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

void MainScript::setupTukangKendang(float duration, bool fromAds) {
    // A period that starts counts its haul from 0; one resumed (a stage change) keeps what he has earned.
    if (timerActiveTukangKendang <= 0) hasilKendangan = 0;
    GameScene& scene = GameScene::get();
    if (tukangKendang) {
        setTapTarget(tukangKendang, false);
        tukangKendang->setActive(true);
        fire(tukangKendang, "Playing");
        BusScript* bus = mainBus ? mainBus->getComponent<BusScript>() : nullptr;
        if (bus && bus->posTukangKendang) {
            const eng::Vec3 to = bus->posTukangKendang->position();
            eng::Runtime::get().tweens().move(tukangKendang, to, kMoveToStageSeconds);
            if (to.x > 0) tukangKendang->setEulerAngles({0, 35, 0});
            else if (to.x < 0) tukangKendang->setEulerAngles({0, -35, 0});
        }
    }
    timerActiveTukangKendang = std::min(duration, kMaxActiveSeconds);
    timerWaitTukangKendang = kWaitSeconds;

    eng::GameObject* drummer = tukangKendang;
    UIManager* ui = &scene.ui;
    if (drummer) {
        eng::Runtime::get().tweens().delayedCall(drummer, kTimerShowsAfterSeconds, [this, drummer, ui] {
            // A resumed period may be over by now: nothing is shown for it.
            if (timerActiveTukangKendang <= 0) return;
            if (ui->UITimerMain) {
                eng::GameObject* label = ui->UITimerMain->gameObject();
                label->setPosition(kendangTimerPoint(drummer->position()));
                label->setEulerAngles(drummer->eulerAngles());
                label->setLocalScale({kTimerLabelScale, kTimerLabelScale, kTimerLabelScale});
                label->setActive(true);
            }
            ui->showPopupMasKendangAktif();
        });
    }
    scene.ui.hideUpgradeUI();
    // The calls of at least the long period are counted on what the caller asked for: the limit above
    // comes after, so that three calls from the panel or the call-again offer earn the achievement.
    if (duration >= kLongCallSeconds) {
        masKendangFromAds = fromAds;
        ++jumlahPanggilMasKendang;
        std::vector<std::int32_t>& slots = scene.db.arrayAchievementsUnlocked;
        if (slots.size() <= kDrummerAchievementSlot) slots.resize(kDrummerAchievementSlot + 1, 0);
        if (jumlahPanggilMasKendang > 2 && slots[kDrummerAchievementSlot] == 0) {
            slots[kDrummerAchievementSlot] = 1;
            const std::string id = platform::achievements::kDrummerThreeCalls;
            platform::gameService().reportProgress(
                id, 100.0, [id](bool ok) { spdlog::info("Achievement {} report {}", id, ok ? "accepted" : "failed"); });
        }
    } else {
        masKendangFromAds = true;
    }
    scene.db.saveDataWait();
}

void MainScript::waitNextTukangKendang() {
    if (tukangKendang) {
        setTapTarget(tukangKendang, true);
        tukangKendang->setActive(false);
    }
    timerWaitTukangKendang = kWaitSeconds;  // the wait counts from the end of the active period
    GameScene& scene = GameScene::get();
    scene.db.saveDataWait();
    if (scene.ui.UITimerWaitKendang) scene.ui.UITimerWaitKendang->gameObject()->setActive(true);
    if (tukangKendang) {
        tukangKendang->setPosition(posDefaultTukangKendang);
        tukangKendang->setEulerAngles(rotDefaultTukangKendang);
    }
}

std::string tukangKendangState(const MainScript& hub) {
    if (hub.timerActiveTukangKendang > 0) return "playing";
    if (hub.tukangKendang && hub.tukangKendang->activeSelf()) return "waiting";
    return "away";
}

void MainScript::resetTimerArisan() { timerArisan = 90; }

}  // namespace game
