// Strokes from the accelerometer and from taps, and the dance burst they start.
#include "game/core/ShakeControler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/ArisanScript.h"
#include "game/events/MissionManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/SupirScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

CharacterScript* performerOf(const MainScript& hub) {
    return hub.mainChar ? hub.mainChar->getComponent<CharacterScript>() : nullptr;
}

SupirScript* driverOf(const MainScript& hub) {
    return hub.pakSupir ? hub.pakSupir->getComponent<SupirScript>() : nullptr;
}

void progressMission(int id) { GameScene::get().missions.progressMissionID(id); }

}  // namespace

// Edge detector: lastPeak remembers whether the previous call was above the threshold, so a jerk
// that stays high for several frames counts once, and the fall back below it is stored but returns
// false. Call it once per frame, since each call also moves the running mean.
bool StrokeDetector::strongStroke() {
    auto& rt = eng::Runtime::get();
    const eng::Vec3 a = rt.input().acceleration();
    // At a rate of 0.2 and a frame of 0.02 s, t is 0.004, so the mean follows the slow part of the
    // signal, such as gravity, and a jerk stands out. The clamp keeps a very long frame from
    // overshooting the sample.
    const float t = std::clamp(avrgTime * rt.time().deltaTime, 0.0f, 1.0f);
    avrgAcc = avrgAcc + (a - avrgAcc) * t;
    const eng::Vec3 dev = a - avrgAcc;
    // Compared squared, which saves a root: a threshold of 0.7 means a deviation of about 0.84.
    const int p = dev.x * dev.x + dev.y * dev.y + dev.z * dev.z > peakLevel2 ? 1 : 0;
    if (p == lastPeak) return false;
    lastPeak = p;
    return p == 1;
}

int StrokeDetector::lightStrokes() const {
    int n = 0;
    bool overUiKnown = false, overUi = false;
    for (const eng::Touch& touch : eng::Runtime::get().input().touches()) {
        if (touch.phase != eng::TouchPhase::Began) continue;
        // One hit test at the primary pointer serves every touch of the frame.
        if (!overUiKnown) {
            overUi = eng::ui::isPointerOverUI();
            overUiKnown = true;
        }
        if (!overUi) ++n;
    }
    return n;
}

void ShakeControler::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "UIText2", UIText2);
    eng::read(d, "peakLevel2", strokes.peakLevel2);
    eng::read(d, "avrgTime", strokes.avrgTime);
}

void ShakeControler::awake() {
    eng::Probes::instance().add("shakeCount", this, [this] { return eng::num::formatInt(shakeCount); });
    eng::Probes::instance().add("comboShake", this, [this] { return eng::num::formatInt(comboShake); });
}

// The probes' lambdas capture this, so they must go before the component does.
void ShakeControler::onDestroy() { eng::Probes::instance().removeOwner(this); }

// Strokes come first so that a new one starts or prolongs the dance in the same frame.
void ShakeControler::update() {
    detectShake();
    detectTap();
    if (!burstFrame()) return;
    if (UIText2) UIText2->text = eng::num::formatInt(shakeCount);
}

void ShakeControler::detectShake() {
    if (!strokes.strongStroke()) return;
    strongStroke();
    progressMission(10);
}

void ShakeControler::detectTap() {
    // Several fingers landing in one frame make a single light stroke: three touches add 1 to
    // shakeCount, not 3.
    isTapping = strokes.lightStrokes() > 0;
    if (isTapping) {
        lightStroke();
        progressMission(9);
    }
}

void ShakeControler::strokeCommon() {
    shakeCount += 1;
    // Tested after the increment, so the driver speaks at strokes 20, 40, 60 and not at zero.
    if (shakeCount % 20 == 0)
        if (SupirScript* driver = driverOf(GameScene::get().hub)) driver->showTextKomentarUI();
}

void ShakeControler::strongStroke() {
    strokeCommon();
    GameScene& scene = GameScene::get();
    scene.hub.fungsiShaking(4);
    if (CharacterScript* cs = performerOf(scene.hub)) cs->playSound(1);
    // Restarts the burst instead of adding to it: the dance ends on the 20th frame, counting this
    // one, if no other stroke comes.
    counterShaking = 20;
    comboShake += 1;
    UIManager& ui = scene.ui;
    if (ui.UIPopupArisan && ui.UIPopupArisan->activeInHierarchy())
        if (auto* arisan = ui.UIPopupArisan->getComponent<ArisanScript>()) arisan->countShake();
    if (ui.vibrateMute == 0) eng::Runtime::get().haptics().vibrate(50);
}

void ShakeControler::lightStroke() {
    strokeCommon();
    MainScript& hub = GameScene::get().hub;
    hub.fungsiShaking(1);
    if (CharacterScript* cs = performerOf(hub)) cs->playSound(0);
    counterShaking = 20;
    comboShake += 1;
}

// Counts the burst down and keeps the dance going. counterShaking starts at 1, so without a stroke
// the first frame runs straight into the ending below and settles everyone into idle.
bool ShakeControler::burstFrame() {
    if (counterShaking <= 0) return true;
    counterShaking -= 1;
    const MainScript& hub = GameScene::get().hub;
    CharacterScript* cs = performerOf(hub);
    // The countdown has already moved on; without a performer, the audience, the driver and the
    // counter text are left alone this frame.
    if (!cs) return false;
    const bool fever = hub.feverMode;
    if (comboShake % 20 == 0) cs->randomizeDanceMove();
    if (fever) cs->dancingHebohFunction();
    else cs->dancingFunction();
    animateDanceAllPenumpang(true);
    if (counterShaking <= 0) {
        if (cs->myVocalParticleSystem) cs->myVocalParticleSystem->stop();
        counterShaking = 0;
        // During fever the performer keeps dancing after the burst; feverCountdown() calls
        // idleFunction() when the fever ends.
        if (fever) cs->dancingHebohFunction();
        else cs->idleFunction();
        animateDanceAllPenumpang(false);
        // The combo spans only strokes that follow each other before the countdown runs out.
        comboShake = 0;
    }
    return true;
}

void ShakeControler::animateDanceAllPenumpang(bool _isDancing) {
    const MainScript& hub = GameScene::get().hub;
    for (eng::GameObject* m : hub.arrayPenonton) {
        auto* anim = m ? m->getComponentInChildren<eng::Animator>(true) : nullptr;
        if (!anim) continue;
        // Both flags are written together so that they stay opposite.
        anim->setBool("Dancing", _isDancing);
        anim->setBool("Idle", !_isDancing);
    }
    SupirScript* driver = driverOf(hub);
    if (!driver || !driver->myAnimator) return;
    if (_isDancing) {
        // The driver's dance is picked by number, with -1 for none, unlike the audience's two
        // flags.
        driver->myAnimator->setInteger("Dancing", driver->randomNum);
    } else {
        driver->myAnimator->setTrigger("Idle");
        driver->myAnimator->setInteger("Dancing", -1);
    }
}

}  // namespace game
