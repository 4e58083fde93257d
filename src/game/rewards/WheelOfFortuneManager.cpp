// The wheel's states: waiting, spinning (counted in fixed steps), the result
// with its snap and advert offer, the claim.
#include "game/rewards/WheelOfFortuneManager.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/AdsManager.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/WheelOfFortuneToken.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The save document's copy of the daily flag.
constexpr const char* kCloudField = "LintDWheel";

void setActive(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void particles(eng::GameObject* root, bool play) {
    if (!root) return;
    std::vector<eng::ParticleSystem*> systems;
    root->getComponentsInChildren<eng::ParticleSystem>(systems, true);
    for (eng::ParticleSystem* ps : systems) {
        if (play) ps->play();
        else ps->stop();
    }
}

// The local date as "YYYY-MM-DD": text order is date order.
std::string todayText() {
    const eng::DateTime d = eng::Runtime::get().clock().nowLocal();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

bool validDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Angle in [0, 360).
float wrapDegrees(float z) {
    float w = std::fmod(z, 360.0f);
    if (w < 0) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

}  // namespace

void WheelOfFortuneManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "rotatingWheel", rotatingWheel);
    loader.ref(d, "btnSpin", btnSpin);
    loader.ref(d, "btnClaim", btnClaim);
    loader.ref(d, "btnIklan", btnIklan);
    loader.ref(d, "particleStart", particleStart);
    loader.ref(d, "particleStartGlow", particleStartGlow);
    loader.ref(d, "particleTraill", particleTraill);
    loader.ref(d, "popupPrize", popupPrize);
    eng::read(d, "winSound", winSound);
    eng::read(d, "speed", speed);
}

void WheelOfFortuneManager::visitRefs(eng::RefVisitor& v) {
    v(rotatingWheel);
    v(btnSpin);
    v(btnClaim);
    v(btnIklan);
    v(particleStart);
    v(particleStartGlow);
    v(particleTraill);
    v(popupPrize);
}

void WheelOfFortuneManager::addProbes(const void* owner) {
    UIManager& ui = GameScene::get().ui;
    auto* w = ui.UIWheelOfFortune ? ui.UIWheelOfFortune->getComponent<WheelOfFortuneManager>() : nullptr;
    if (!w) return;
    auto& probes = eng::Probes::instance();
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    auto shown = [flag](eng::GameObject* o) { return flag(o && o->activeInHierarchy()); };
    probes.add("wheel.spinning", owner, [w, flag] { return flag(w->isSpinning); });
    probes.add("wheel.rewardID", owner, [w] { return eng::num::formatInt(w->rewardID); });
    probes.add("wheel.result", owner, [w, flag] { return flag(w->holdsResult()); });
    probes.add("wheel.spinButton", owner, [w, shown] { return shown(w->btnSpin); });
    probes.add("wheel.claimButton", owner, [w, shown] { return shown(w->btnClaim); });
    probes.add("wheel.advertButton", owner, [w, shown] { return shown(w->btnIklan); });
    probes.add("wheel.wantsOpening", owner, [w, flag] { return flag(w->wantsOpening()); });
}

float WheelOfFortuneManager::startSpeedFor(float r) {
    return static_cast<float>(eng::num::roundHalfEven(static_cast<double>(r) * kStartSpeedRange)) + kStartSpeedMin;
}

std::int32_t WheelOfFortuneManager::segmentFor(float degrees) {
    const auto k = static_cast<std::int32_t>(eng::num::roundHalfEven(wrapDegrees(degrees) / kSegmentDegrees));
    return k >= kSegments ? 0 : k;
}

WheelOfFortuneToken* WheelOfFortuneManager::token(std::int32_t i) const {
    if (!rotatingWheel || i < 0 || i >= static_cast<std::int32_t>(rotatingWheel->children().size())) return nullptr;
    return rotatingWheel->children()[static_cast<std::size_t>(i)]->getComponent<WheelOfFortuneToken>();
}

bool WheelOfFortuneManager::spinAvailableToday() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return false;
    if (prefs->getString(keys::kWheelOfFortune, "0") == "1") return false;
    // A clock set back to a day already spun on (or before it) brings no spin.
    const std::string last = prefs->getString(keys::kWheelLastSpin);
    return !validDate(last) || todayText() > last;
}

bool WheelOfFortuneManager::wantsOpening() const { return isSpinning || hasResult_ || spinAvailableToday(); }

bool WheelOfFortuneManager::canSpin() const {
    return !isSpinning && !hasResult_ && (paidSpin_ || spinAvailableToday());
}

void WheelOfFortuneManager::start() {
    reset();
    if (rotatingWheel)
        for (const auto& c : rotatingWheel->children())
            if (auto* t = c->getComponent<WheelOfFortuneToken>()) t->wheelOfFortuneManager = this;
}

void WheelOfFortuneManager::onEnable() {
    eng::GameObject* popup = gameObject();
    // Gold amounts in the game's number format, in the language of the moment.
    if (GameScene* scene = GameScene::current())
        for (std::int32_t i = 0; i < kSegments; ++i)
            if (WheelOfFortuneToken* t = token(i); t && t->isCoin && !t->isStar)
                if (eng::GameObject* label = t->gameObject()->find("txt_value"))
                    if (auto* text = label->getComponent<eng::Text>()) text->text = scene->db.formatNumber(t->value);
    auto& tweens = eng::Runtime::get().tweens();
    tweens.cancelObject(popup);
    popup->setLocalScale(eng::Vec3::one());
    if (GameScene* scene = GameScene::current()) scene->hub.giveBounceEffect(popup, 1.1f);
    tweens.delayedCall(popup, kParticleDelay, [this] {
        // A spin already running keeps its trail alone.
        if (isSpinning) return;
        setActive(particleStart, true);
        setActive(particleStartGlow, true);
        particles(particleStart, true);
    });
}

void WheelOfFortuneManager::open() {
    if (gameObject()->activeSelf()) return;
    gameObject()->setActive(true);
}

void WheelOfFortuneManager::reset() {
    setActive(btnSpin, true);
    setActive(btnClaim, false);
    isSpinning = false;
    hasResult_ = false;
    if (rotatingWheel) {
        eng::Runtime::get().tweens().cancelObject(rotatingWheel);
        rotatingWheel->setLocalEuler({0, 0, 0});
    }
}

void WheelOfFortuneManager::spinTheWheel() {
    if (!canSpin()) {
        // Reached only by a second press or a reopened wheel: nothing is spent.
        if (!isSpinning && !hasResult_)
            GameScene::get().ui.showNotifGeneric(LEManager::text("wheelSudahDiputar"), 2.0f);
        return;
    }
    GameScene& scene = GameScene::get();
    paidSpin_ = false;
    isSpinning = true;
    speed = startSpeedFor(eng::Runtime::get().random().value());
    stepsSinceTick_ = kTickMinSteps;
    tickAngle_ = 0;
    if (rotatingWheel) eng::Runtime::get().tweens().cancelObject(rotatingWheel);

    setActive(btnSpin, false);
    particles(particleStart, false);
    setActive(particleStartGlow, false);
    setActive(particleTraill, true);
    particles(particleTraill, true);

    // The day's spin is used from here on, claimed or not; written at once so a kill keeps it used.
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) {
        prefs->setString(keys::kWheelOfFortune, "1");
        const std::string today = todayText();
        const std::string last = prefs->getString(keys::kWheelLastSpin);
        if (!validDate(last) || today > last) prefs->setString(keys::kWheelLastSpin, today);
        if (!scene.db.JSONSaveFile.is_object()) scene.db.JSONSaveFile = nlohmann::json::object();
        scene.db.JSONSaveFile[kCloudField] = "1";
        scene.db.saveDataGold();
        if (!prefs->flush()) spdlog::warn("The wheel's spin could not be written yet; it stays pending");
    }
}

void WheelOfFortuneManager::fixedUpdate() {
    if (!isSpinning || !rotatingWheel) return;
    const eng::Vec3 e = rotatingWheel->localEuler();
    // Kept in [0, 360): the angle stays exact however long the spin.
    rotatingWheel->setLocalEuler({0, 0, wrapDegrees(e.z + speed)});
    tickAngle_ += speed;
    ++stepsSinceTick_;
    tick();
    speed *= kDecay;
    if (speed < kStopSpeed) stopSpin();
}

void WheelOfFortuneManager::tick() {
    if (tickAngle_ < kSegmentDegrees) return;
    tickAngle_ = std::fmod(tickAngle_, kSegmentDegrees);
    if (stepsSinceTick_ < kTickMinSteps) return;
    stepsSinceTick_ = 0;
    if (GameScene* scene = GameScene::current()) scene->sounds.MakeSound(scene->sounds.wheelTickSound);
}

void WheelOfFortuneManager::stopSpin() {
    speed = 0;
    isSpinning = false;
    calculateRewardGet();
    setActive(particleTraill, false);
}

void WheelOfFortuneManager::calculateRewardGet() {
    const float z = rotatingWheel ? wrapDegrees(rotatingWheel->localEuler().z) : 0.0f;
    rewardID = segmentFor(z);
    hasResult_ = true;
    if (rotatingWheel) {
        // From the nearer side: a stop at 350 degrees settles forward onto 360, not back round the disc.
        float target = static_cast<float>(rewardID) * kSegmentDegrees;
        if (target - z < -180.0f) target += 360.0f;
        eng::Runtime::get().tweens().rotateLocal(rotatingWheel, {0, 0, target}, kSnapSeconds).ease(eng::Ease::OutBack);
    }
    setActive(btnClaim, true);
    setActive(particleStart, true);
    particles(particleStart, true);
    setActive(particleStartGlow, true);
    if (GameScene* scene = GameScene::current()) scene->sounds.MakeSound(winSound);
    if (auto* b = btnIklan ? btnIklan->getComponent<eng::Button>() : nullptr) {
        b->removeAllListeners();
        b->addListener([this] { ShowRewardedAd(); });
    }
}

void WheelOfFortuneManager::claimReward() {
    // A second press in the same frame finds no result.
    if (!hasResult_) return;
    hasResult_ = false;
    gameObject()->setActive(false);
    if (WheelOfFortuneToken* t = token(rewardID)) t->claimThisReward();
    else spdlog::warn("The wheel has no segment {}", rewardID);
    reset();
}

void WheelOfFortuneManager::ShowRewardedAd() {
    if (!hasResult_) return;
    setActive(btnIklan, false);
    GameScene::get().ads.ShowRewarded([this] { setReward(); },
                                      [] {
                                          GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailShowingAd"),
                                                                               LEManager::text("btnOkFormal"));
                                      });
}

void WheelOfFortuneManager::setReward() {
    setActive(btnClaim, false);
    setActive(btnSpin, true);
    hasResult_ = false;
    paidSpin_ = true;
}

}  // namespace game
