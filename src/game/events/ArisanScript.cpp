// The arisan popup: the countdown, the shakes and the bar, the prize and the
// "Arisan Jitu" payout, the failure notice.
#include "game/events/ArisanScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The mission an opened box counts for.
constexpr int kMissionArisan = 2;

eng::GameObject* child(eng::GameObject* base, const char* path) { return base ? base->find(path) : nullptr; }

void setActive(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The first text at or below the path.
eng::Text* textAt(eng::GameObject* base, const char* path) {
    // A missing base, object or text gives null, so popups that lack some labels still work.
    eng::GameObject* o = child(base, path);
    return o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
}

void setText(eng::GameObject* base, const char* path, const std::string& text) {
    if (eng::Text* t = textAt(base, path)) t->text = text;
}

void fire(eng::Animator* a, const char* trigger) {
    if (a) a->setTrigger(trigger);
}

// Draws the effect over the interface, once: a renderer already there keeps its order.
template <class R>
void raiseOverInterface(eng::GameObject* root) {
    std::vector<R*> found;
    root->getComponentsInChildren<R>(found, true);
    for (R* r : found) {
        if (r->sortingLayer == "UILayer") continue;
        r->sortingLayer = "UILayer";
        r->sortingOrder += ArisanScript::kParticleOrderRaise;
    }
}

// Gold and the save document, written to the file at once.
void storeNow(GameScene& scene) {
    scene.db.saveDataGold();
    // Without a preference store nothing is flushed. A failed flush is only logged, and the caller
    // carries on with the gold already added in memory.
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs(); prefs && !prefs->flush())
        spdlog::warn("The arisan's prize could not be written yet; it stays pending");
}

}  // namespace

void ArisanScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "myBoxAnimator", myBoxAnimator);
    loader.ref(d, "particleEfek", particleEfek);
    loader.ref(d, "bgEfek", bgEfek);
    eng::read(d, "arisanGetSound", arisanGetSound);
    eng::read(d, "shakeSound", shakeSound);
    loader.ref(d, "btnOk", btnOk);
    loader.ref(d, "btnIklan", btnIklan);
    loader.ref(d, "myBoxArisanGO", myBoxArisanGO);
}

void ArisanScript::visitRefs(eng::RefVisitor& v) {
    v(myBoxAnimator);
    v(particleEfek);
    v(bgEfek);
    v(btnOk);
    v(btnIklan);
    v(myBoxArisanGO);
}

void ArisanScript::addProbes(const void* owner) {
    UIManager& ui = GameScene::get().ui;
    // The probes below keep this bare pointer, so whoever passes the owner has to remove them
    // before the popup is destroyed.
    ArisanScript* a = ui.UIPopupArisan ? ui.UIPopupArisan->getComponent<ArisanScript>() : nullptr;
    if (!a) return;
    auto& probes = eng::Probes::instance();
    probes.add("arisan.countDown", owner, [a] { return eng::num::formatInt(a->countDown); });
    probes.add("arisan.shakeCount", owner, [a] { return eng::num::formatInt(a->shakeCount); });
    probes.add("arisan.finished", owner, [a] { return std::string(a->finished ? "true" : "false"); });
    probes.add("arisan.randomPrice", owner, [a] { return eng::num::formatInt(a->randomPrice); });
}

// Puts the reused popup back to its starting state and begins a new round. The OK of the
// instruction popup leads here through startArisan().
void ArisanScript::restartGameObject() {
    finished = false;
    // Counts as paid until finishShaking() has set a prize, so a stray click on the extra offer
    // pays nothing.
    jituPaid_ = true;
    countDown = kCountDownStart;
    shakeCount = 0;
    shakeCountMax = kShakesNeeded;

    eng::GameObject* popup = gameObject();
    // An earlier arisan closed early may still have its second pending: one countdown at a time.
    eng::Runtime::get().tweens().cancelObject(popup);
    // Has to come before updateEachSecond(), which returns at once while the popup is inactive.
    popup->setActive(true);
    setActive(btnOk, false);
    setActive(btnIklan, false);
    setActive(child(popup, "PanelContent/txt_countdown"), true);
    setText(popup, "PanelContent/txt_content", LEManager::text("popupArisanKocok"));
    setActive(child(popup, "PanelContent/txt_content_prize"), false);
    setActive(child(popup, "PanelContent/img_progress"), true);

    fire(myBoxAnimator, "Shake");
    setActive(particleEfek, false);
    setActive(bgEfek, false);

    // The direct call takes the first second off at once and starts the chain of delayed calls.
    updateEachSecond();
    updateBarProgress();
}

// One step of the countdown, which schedules the next itself. From a count of 3 it shows 2 at
// once, 1 a second later, and fails a second after that. A closed popup or a count already at zero
// ends the chain without a failure notice.
void ArisanScript::updateEachSecond() {
    if (!gameObject()->activeInHierarchy() || countDown <= 0) return;
    countDown -= 1;
    updateMyUI();
    if (countDown <= 0) {
        finishFailed();
        return;
    }
    // Tied to the popup object, so the cancelObject() calls on the popup in this class also stop
    // the countdown.
    eng::Runtime::get().tweens().delayedCall(gameObject(), 1.0f, [this] { updateEachSecond(); });
}

void ArisanScript::updateMyUI() {
    eng::GameObject* label = child(gameObject(), "PanelContent/txt_countdown");
    if (!label) return;
    // The label object is kept apart from its text because the bounce below applies to the whole
    // object.
    if (auto* t = label->getComponentInChildren<eng::Text>(true))
        t->text = UIManager::formatToHHMMSS(static_cast<float>(countDown));
    GameScene::get().hub.giveBounceEffect(label, 1.1f);
}

void ArisanScript::updateBarProgress() {
    // Guards the division below, for instance when no round has set the maximum yet.
    if (shakeCountMax <= 0) return;
    // The casts matter: 3 of 12 shakes must fill 0.25, where integer division would give 0. Both
    // the bar and the count stop at the maximum.
    eng::GameObject* bar = child(gameObject(), "PanelContent/img_progress/img_value");
    if (auto* img = bar ? bar->getComponent<eng::Image>() : nullptr)
        img->fillAmount = std::fmin(1.0f, static_cast<float>(shakeCount) / static_cast<float>(shakeCountMax));
    // The count beside the bar, when the popup has one.
    if (eng::Text* count = textAt(gameObject(), "PanelContent/img_progress/txt_count"))
        count->text =
            eng::num::formatInt(std::min(shakeCount, shakeCountMax)) + "/" + eng::num::formatInt(shakeCountMax);
}

// Takes one shake. The round ends on the first call that reaches the maximum; finished then keeps
// later shakes silent and stops the prize from being given again.
void ArisanScript::countShake() {
    shakeCount += 1;
    updateBarProgress();
    if (!finished) GameScene::get().sounds.MakeSound(shakeSound);
    if (shakeCount >= shakeCountMax && !finished) {
        // Set before finishShaking(), so nothing called from there can open the box a second time.
        finished = true;
        shakeCount = shakeCountMax;
        fire(myBoxAnimator, "Open");
        finishShaking();
    }
}

std::int32_t ArisanScript::prizeFor(float u, float multiplier) {
    // Rounding up makes whole steps: with 10 steps, u = 0.35 gives 3.5 and so 4. A u of exactly 0
    // gives no step. The multiplier is applied to the gold amount afterwards, so the result need
    // not be a multiple of kPrizeStep.
    const auto n = static_cast<std::int32_t>(std::ceil(static_cast<float>(kPrizeSteps) * u));
    return eng::num::mulFloorSat(static_cast<float>(n * kPrizeStep), multiplier);
}

std::int32_t ArisanScript::getRandomPrice() {
    // Each call draws anew, so the result has to be kept by the caller; the multiplier is the one
    // in force when the box opens.
    return prizeFor(eng::Runtime::get().random().value(), GameScene::get().db.characterBonusMultiplier);
}

// Ends a won round in a fixed order: stop the countdown, add the prize, show it, write it to the
// store, then offer the extra payout. The offer comes last because it builds on a prize that is
// already credited and saved.
void ArisanScript::finishShaking() {
    GameScene& scene = GameScene::get();
    eng::GameObject* popup = gameObject();

    // Zero makes updateEachSecond() return without reaching finishFailed(), so a won round cannot
    // also be reported as lost.
    countDown = 0;
    setActive(child(popup, "PanelContent/txt_countdown"), false);
    setActive(particleEfek, true);
    setActive(bgEfek, true);
    if (particleEfek) {
        raiseOverInterface<eng::ParticleSystem>(particleEfek);
        raiseOverInterface<eng::MeshRenderer>(particleEfek);
        // Every opening starts with its own burst, also when the effect ran before.
        std::vector<eng::ParticleSystem*> systems;
        particleEfek->getComponentsInChildren<eng::ParticleSystem>(systems, true);
        for (eng::ParticleSystem* ps : systems) {
            ps->stop(true);
            ps->play();
        }
    }
    // Drops the pending second along with any other tween on the popup.
    eng::Runtime::get().tweens().cancelObject(popup);

    // Kept in the member because payArisanJitu() later pays multiples of this same draw.
    randomPrice = getRandomPrice();
    // Widened to 64 bits to match the gold, and saturating, so a very large balance stops at the
    // limit and does not wrap to a negative one.
    scene.db.gold = addSaturating(scene.db.gold, std::int64_t{randomPrice});
    scene.ui.updateUIGold();

    setText(popup, "PanelContent/txt_content", LEManager::text("popupArisanKocokReward"));
    // The prize takes the place of the full bar.
    setActive(child(popup, "PanelContent/img_progress"), false);
    setActive(child(popup, "PanelContent/txt_content_prize"), true);
    setText(popup, "PanelContent/txt_content_prize", scene.db.formatNumber(randomPrice));

    // Zero means that vibration is not muted.
    if (scene.ui.vibrateMute == 0) eng::Runtime::get().haptics().vibrate(kOpenVibrationMs);
    scene.sounds.MakeSound(arisanGetSound);

    scene.missions.progressMissionID(kMissionArisan);
    // The prize is written before anything else can happen: a kill from here on keeps it.
    storeNow(scene);

    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) {
        // Writes 1 when the key is absent, so an existing limit is left as it is and currentLimit
        // gets a defined value either way.
        if (!prefs->hasKey(keys::kVideoAdsLimit)) prefs->setInt(keys::kVideoAdsLimit, 1);
        currentLimit = prefs->getInt(keys::kVideoAdsLimit, 1);
    }

    // Opens the extra payout only now that randomPrice holds this round's prize.
    jituPaid_ = false;
    if (btnIklan) {
        btnIklan->setActive(true);
        if (eng::RectTransform* r = btnIklan->rect()) {
            r->anchoredPosition.x = 0;
            r->applyLayout();
        }
        setText(btnIklan, "txt", LEManager::text("arisanJitu"));
        setText(btnIklan, "txt_bonus", LEManager::text("arisanJituBonus"));
        if (auto* b = btnIklan->getComponent<eng::Button>()) {
            b->interactable = true;
            // The button is reused from round to round; without this, every opening would add one
            // more listener to it.
            b->removeAllListeners();
            b->addListener([this] { payArisanJitu(); });
        }
    }
}

// Pays the extra on top of the prize that finishShaking() already credited. For a prize of 1000
// and three extra prizes, 3000 is added here and the message names the total, 4000.
void ArisanScript::payArisanJitu() {
    // Two clicks in one frame reach the button before the popup closes: one payout.
    if (jituPaid_) return;
    jituPaid_ = true;
    GameScene& scene = GameScene::get();
    // Gold is 64-bit: three and four prizes are formed there, never in the prize's 32 bits.
    const std::int64_t prize = randomPrice;
    scene.db.gold = addSaturating(scene.db.gold, kJituExtraPrizes * prize);
    scene.ui.updateUIGold();
    // Stored before the message appears, so the player is told of gold that has already been
    // handed to the store.
    storeNow(scene);
    scene.ui.showPopupGeneric(
        LEManager::text("popupHaveArisanJitu") + " " + scene.db.formatNumber((kJituExtraPrizes + 1) * prize),
        "Manteb!");
    gameObject()->setActive(false);
}

void ArisanScript::finishFailed() {
    // A lost round changes no gold and writes nothing. With the popup inactive, a late
    // updateEachSecond() would return at its first check, and the cancel clears what is still
    // running on the popup.
    gameObject()->setActive(false);
    eng::Runtime::get().tweens().cancelObject(gameObject());
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailArisan"), LEManager::text("btnOkFormal"));
}

}  // namespace game
