/*
 * Runs a cockroach that appears after a countdown and pays gold when swatted. fixedUpdate counts
 * down to resetKecoa, which shows it; hitAndGetMoney then drops the sandal and schedules two
 * delayed calls, one that hides the cockroach and one that pays through getMoney and shows a
 * flying label. swatting_ spans the time from the hit to the payment and blocks both a second hit
 * and a new appearance.
 */
#include "game/stage/KecoaManager.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/stage/GoldLabelFlight.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The sandal comes down from a little larger and turned, so it reads as a slap.
constexpr float kSlamFromScale = 1.6f;
constexpr float kSlamTurn = 25.0f;
constexpr float kSlamSeconds = 0.08f;

bool tutorialRunning() {
    const MainScript& hub = GameScene::get().hub;
    return hub.tutorialScript && hub.tutorialScript->running();
}

}  // namespace

void KecoaManager::awake() {
    if (GameScene* scene = GameScene::current()) scene->hub.kecoaManager = this;
    eng::Probes::instance().add("kecoa.shown", this,
                                [this] { return kecoa && kecoa->activeSelf() ? std::string("1") : std::string("0"); });
    eng::Probes::instance().add("kecoa.timer", this, [this] { return eng::num::formatInt(timer); });
}

void KecoaManager::onDestroy() {
    eng::Probes::instance().removeOwner(this);
    // Clears the hub's pointer only if it is still this object, so a manager that registered later
    // stays in place.
    if (GameScene* scene = GameScene::current())
        if (scene->hub.kecoaManager == this) scene->hub.kecoaManager = nullptr;
}

// Counts physics steps, not seconds. A timer at zero or below stays stopped; resetKecoa runs only
// on the step that reaches zero and sets the next countdown.
void KecoaManager::fixedUpdate() {
    if (timer <= 0) return;
    timer -= 1;
    if (timer == 0) resetKecoa();
}

void KecoaManager::resetKecoa() {
    auto& rng = eng::Runtime::get().random();
    // The next wait lies between one and two times kCountdownSteps; a draw of 0.5 gives about one
    // and a half. It is set before the returns below, so a tutorial or a swat skips one appearance
    // without ending the cycle.
    timer = eng::num::mulFloorSat(rng.value(), static_cast<float>(kCountdownSteps)) + kCountdownSteps;
    if (tutorialRunning()) return;
    // A swat under way hides this cockroach in a moment: the next countdown brings one back.
    if (swatting_ || !kecoa) return;
    kecoa->setActive(true);
    kecoa->setLocalEuler({0, 0, 360.0f * rng.value()});
    setTapEnabled(true);
}

void KecoaManager::hitAndGetMoney() {
    // One swat per appearance: a second finger or a double tap finds the button off.
    if (swatting_ || !kecoa || !kecoa->activeSelf()) return;
    swatting_ = true;
    // The cockroach stays visible until the delayed call hides it, so its button has to go off
    // separately; resetKecoa turns it on again.
    setTapEnabled(false);
    GameScene& scene = GameScene::get();
    // Fixed at the moment of the hit: a change of the multiplier before the payment does not alter
    // this reward.
    moneyGet = eng::num::mulFloorSat(scene.db.characterBonusMultiplier, kGoldPerPopularity);
    auto& rt = eng::Runtime::get();
    if (sandal) {
        sandal->setActive(true);
        // The child's position is preferred as the place of the cockroach on screen; the label in
        // showGoldGetUI uses it too.
        sandal->setPosition(kecoaChild ? kecoaChild->position() : kecoa->position());
        sandal->setLocalScale({kSlamFromScale, kSlamFromScale, 1});
        sandal->setLocalEuler({0, 0, kSlamTurn});
        rt.tweens().scale(sandal, {1, 1, 1}, kSlamSeconds).ease(eng::Ease::InSine);
        rt.tweens().rotateLocal(sandal, {0, 0, 0}, kSlamSeconds).ease(eng::Ease::InSine);
    }
    scene.missions.progressMissionID(kMissionId);
    // Owned by this object: a manager that goes away takes its calls with it.
    rt.tweens().delayedCall(gameObject(), kHideAfter, [this] {
        if (kecoa) kecoa->setActive(false);
        GameScene& s = GameScene::get();
        s.sounds.MakeSound(s.sounds.slapSound);
    });
    rt.tweens().delayedCall(gameObject(), kPayAfter, [this] {
        if (sandal) sandal->setActive(false);
        // Released before paying; from here on resetKecoa may show the cockroach again.
        swatting_ = false;
        getMoney();
    });
}

// The gold is credited before the label exists, so a missing label prefab costs the player
// nothing. The label is only a display and refreshes the counter once more when it lands.
void KecoaManager::getMoney() {
    GameScene& scene = GameScene::get();
    scene.db.gold = addSaturating(scene.db.gold, static_cast<std::int64_t>(moneyGet));
    scene.ui.updateUIGold();
    showGoldGetUI();
}

void KecoaManager::showGoldGetUI() {
    UIManager* ui = &GameScene::get().ui;
    if (!ui->goldGetPrefab) return;
    auto& rt = eng::Runtime::get();
    textUI = rt.resources().instantiate(*ui->goldGetPrefab, gameObject());
    // textUI is a plain pointer and the label destroys itself after its flight; the weak reference
    // lets removeGoldGetUI tell whether it still exists.
    textUIWatch_ = textUI->weak();
    textUI->setActive(true);
    if (eng::GameObject* t = textUI->find("txt_value")) {
        // The number rests at half size between pops, as on every gold label.
        t->setLocalScale({0.5f, 0.5f, 0.5f});
        if (auto* text = t->getComponent<eng::Text>()) text->text = GameScene::get().db.formatNumber(moneyGet);
    }
    textUI->setPosition(kecoaChild ? kecoaChild->position() : gameObject()->position());
    textUI->setLocalEuler({0, 0, 0});
    textUI->setLocalScale({kLabelScale, kLabelScale, 1});
    eng::GameObject* label = textUI;
    // Captures the label itself and not textUI, which a later swat may already have pointed at
    // another label.
    rt.tweens().delayedCall(label, kLabelPause, [label, ui] {
        popGoldLabel(label);
        flyGoldLabel(label, ui);
    });
}

// Sends the current label off without the pause. It does nothing if the label is gone or the watch
// no longer belongs to textUI.
void KecoaManager::removeGoldGetUI() {
    std::shared_ptr<eng::GameObject> label = textUIWatch_.lock();
    if (!label || label.get() != textUI || label->isDestroyed()) return;
    flyGoldLabel(textUI, &GameScene::get().ui);
}

void KecoaManager::setTapEnabled(bool on) {
    if (!kecoa) return;
    if (auto* button = kecoa->getComponent<eng::Button>()) button->interactable = on;
}

void KecoaManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "moneyGet", moneyGet);
    loader.ref(d, "kecoa", kecoa);
    loader.ref(d, "kecoaChild", kecoaChild);
    loader.ref(d, "sandal", sandal);
    // The loaded timer sets the wait before the first appearance; later waits come from
    // resetKecoa.
    eng::read(d, "timer", timer);
}

void KecoaManager::visitRefs(eng::RefVisitor& v) {
    v(kecoa);
    v(kecoaChild);
    v(sandal);
    v(textUI);
}

}  // namespace game
