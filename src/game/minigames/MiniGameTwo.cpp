/*
 * Runs a timed play in which a hold raises a bar and the release is judged against a band that
 * moves to a new target at intervals. init starts a play, step advances it once per fixed step,
 * pressingFunction and checkAfterPress open and close a hold, and showFinishedPopup turns the
 * score into stars. currentControlledNumber is what gets judged, while the bar's fill only trails
 * after it. hasGotScore, isFinished and isPressing decide whether a press is taken, and
 * pendingResetSteps_ counts down to the next attempt. awake and start have to come first, as they
 * seed the draws, find the bar's image and link the button.
 */
#include "game/minigames/MiniGameTwo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"
#include "game/minigames/MiniGameTwoButton.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr eng::Color kBarGreen{0, 1, 0, 1};
constexpr eng::Color kBarRed{1, 0, 0, 1};
constexpr eng::Color kBarWhite{1, 1, 1, 1};

// Passes null through, so callers test only the result, whether the object or its rect is missing.
eng::RectTransform* rectOf(eng::GameObject* o) { return o ? o->getComponent<eng::RectTransform>() : nullptr; }

void setHeight(eng::GameObject* o, float h) {
    if (auto* r = rectOf(o)) {
        r->sizeDelta.y = h;
        r->applyLayout();
    }
}

// Halves go to the even neighbour: 62.5 gives 62 and 63.5 gives 64.
int roundToInt(double v) { return static_cast<int>(eng::num::roundHalfEven(v)); }

std::string signedPoints(std::int32_t v) { return (v >= 0 ? "+" : "") + eng::num::formatInt(v); }

}  // namespace

void MiniGame2::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "imgTimer", imgTimer);
    loader.ref(d, "txtScore", txtScore);
    loader.ref(d, "teloletKidAnimator", teloletKidAnimator);
    loader.ref(d, "prefabScoreGet", prefabScoreGet);
    loader.ref(d, "prefabVfxGet", prefabVfxGet);
    loader.ref(d, "imageTarget", imageTarget);
    loader.ref(d, "imageControl", imageControl);
    loader.ref(d, "tombolTelolet", tombolTelolet);
    loader.ref(d, "popupHasil", popupHasil);
    loader.ref(d, "hornWaves", hornWaves);
    loader.ref(d, "effectsParent", effectsParent);
    loader.ref(d, "mySound", mySound);
    eng::read(d, "scoreGreen", scoreGreen);
    eng::read(d, "scoreYellow", scoreYellow);
    eng::read(d, "scoreRed", scoreRed);
    eng::read(d, "maxValue", maxValue);
    eng::read(d, "currentCorrectNumber", currentCorrectNumber);
    eng::read(d, "startSound", startSound);
    eng::read(d, "successSound", successSound);
    eng::read(d, "failSound", failSound);
    eng::read(d, "teloletSounds", teloletSounds);
    eng::read(d, "timeGameOverAwal", timeGameOverAwal);
    eng::read(d, "speed", speed);
    // A bar shorter than the band's lowest centre would leave no room to draw a target in.
    maxValue = std::max(maxValue, kLowestTarget);
    // step divides by this for the time bar, so it must not be zero.
    timeGameOverAwal = std::max(timeGameOverAwal, 1);
}

// Covers the same pointers that load fills; a new reference belongs in both.
void MiniGame2::visitRefs(eng::RefVisitor& v) {
    v(imgTimer);
    v(txtScore);
    v(teloletKidAnimator);
    v(prefabScoreGet);
    v(prefabVfxGet);
    v(imageTarget);
    v(imageControl);
    v(tombolTelolet);
    v(popupHasil);
    v(hornWaves);
    v(effectsParent);
    v(mySound);
}

void MiniGame2::awake() {
    // A generator of its own, seeded from the run's seed: the same seed repeats the same targets
    // and horn sounds, and drawing here doesn't shift the shared generator.
    rng_.reseed(eng::Runtime::get().seed() ^ kOwnStream);
    if (mySound) mySound->setEnabled(false);
    if (imageControl) controlImage_ = imageControl->getComponent<eng::Image>();
    // The band starts its glide from where the scene placed it.
    if (auto* r = rectOf(imageTarget)) bandY_ = r->anchoredPosition.y;
    addProbes();
}

void MiniGame2::onDestroy() { eng::Probes::instance().removeOwner(this); }

void MiniGame2::start() {
    if (tombolTelolet)
        if (auto* b = tombolTelolet->getComponent<MiniGame2Button>()) b->miniGame2 = this;
    // A second start leaves the retarget countdown as it is. Until the first one, step doesn't
    // retarget at all.
    if (!started_) {
        started_ = true;
        updatePer3Sec();
    }
}

int MiniGame2::stepsOf(float seconds) const {
    const float dt = eng::Runtime::get().time().fixedDeltaTime;
    // Rounded, because 3 s at 1/60 s a step may come out just under 180 and would be cut to 179.
    // At least 1, since a pending reset of 0 steps means none is due and would never fire.
    return std::max(1, static_cast<int>(std::lround(seconds / dt)));
}

void MiniGame2::updatePer3Sec() {
    randomizeTarget();
    retargetSteps_ = stepsOf(kRetargetSeconds);
}

void MiniGame2::randomizeTarget() {
    auto& rnd = rng_;
    // A draw of 0 gives kLowestTarget and a draw of 1 gives maxValue. The height is drawn the same
    // way, from kThinnestBand up to kBandSpread more.
    currentCorrectNumber = roundToInt(rnd.value() * static_cast<float>(maxValue - kLowestTarget) + kLowestTarget);
    targetHeight = roundToInt(rnd.value() * static_cast<float>(kBandSpread) + kThinnestBand);
    applyBandSizes();
}

// The zones are drawn from targetHeight, the same number the release is judged with, so both
// change together. A height of 20 gives green 20, yellow 40 and red 80.
void MiniGame2::applyBandSizes() {
    if (!imageTarget) return;
    const float h = static_cast<float>(targetHeight);
    setHeight(imageTarget->find("green"), h);
    setHeight(imageTarget->find("yellow"), 2 * h);
    setHeight(imageTarget->find("red"), 4 * h);
}

void MiniGame2::init() {
    isFinished = false;
    gameObject()->setActive(true);
    currentScore = 0;
    timeGameOver = timeGameOverAwal;
    // A play starts from rest, whatever the last one was left holding.
    isPressing = false;
    // A reset still due from the last play would otherwise drop the bar to zero in the middle of
    // this one.
    pendingResetSteps_ = 0;
    lerpSpeedImageControl = kReleasedBarRate;
    lastRelease = horn::Release::Nothing;
    silenceHorn();
    if (popupHasil) popupHasil->setActive(false);
    // Set directly, so the bar doesn't slide down from where the last play left it.
    if (controlImage_) controlImage_->fillAmount = 0;
    if (imgTimer) imgTimer->fillAmount = 1;
    updateUI();
    reset();
    if (teloletKidAnimator) teloletKidAnimator->setTrigger("Idle");
}

// Begins one attempt within a play; score and time stay. Only the number drops to zero here, and
// step lets the drawn bar slide down after it.
void MiniGame2::reset() {
    currentControlledNumber = 0;
    hasGotScore = false;
    if (mySound && !teloletSounds.empty()) {
        auto& rt = eng::Runtime::get();
        const int pick = rng_.range(0, static_cast<int>(teloletSounds.size()));
        mySound->clip = rt.audio().clip(teloletSounds[static_cast<std::size_t>(pick)]);
    }
    GameScene::get().sounds.MakeSound(startSound);
}

void MiniGame2::updateUI() {
    if (txtScore) txtScore->text = eng::num::formatInt(currentScore);
}

void MiniGame2::fixedUpdate() { step(eng::Runtime::get().time().fixedDeltaTime); }

// The order matters: the end is tested before time is taken off, so a play of 600 steps shows its
// result on step 601. Retargeting comes before that test and so goes on after the end.
void MiniGame2::step(float dt) {
    if (started_ && --retargetSteps_ <= 0) updatePer3Sec();
    if (timeGameOver <= 0) {
        // The flag lets the result, and the prize with it, come once, although step keeps arriving
        // here at zero.
        if (!isFinished) {
            showFinishedPopup();
            isFinished = true;
        }
        timeGameOver = 0;
        return;
    }
    // Fires once, on the step that brings the count to 0; a count already at 0 means no reset is
    // due.
    if (pendingResetSteps_ > 0 && --pendingResetSteps_ == 0) reset();
    timeGameOver -= 1;
    if (imgTimer) imgTimer->fillAmount = static_cast<float>(timeGameOver) / static_cast<float>(timeGameOverAwal);
    if (auto* r = rectOf(imageTarget)) {
        // Closes a share of the gap each step: with kBandFollowRate * dt at 0.1, a gap of 50
        // shrinks to 45, then 40.5. The clamp keeps a long step from overshooting. The target
        // number serves directly as the y position.
        bandY_ += (static_cast<float>(currentCorrectNumber) - bandY_) * std::clamp(kBandFollowRate * dt, 0.0f, 1.0f);
        r->anchoredPosition.y = bandY_;
        r->applyLayout();
    }
    if (controlImage_) {
        // A number of 50 with maxValue 200 aims at a quarter of the bar.
        const float target = static_cast<float>(currentControlledNumber) / static_cast<float>(maxValue);
        controlImage_->fillAmount += (target - controlImage_->fillAmount) *
                                     std::clamp(static_cast<float>(lerpSpeedImageControl) * dt, 0.0f, 1.0f);
    }
    colourBar();
    // Added after the drawing, so the bar shows this step's gain from the next step on. The number
    // isn't capped at maxValue.
    if (isPressing) currentControlledNumber += speed;
}

void MiniGame2::colourBar() {
    if (!controlImage_) return;
    // Judged on the number and not on the trailing fill, and again each step, because a retarget
    // can change the colour without a press.
    switch (horn::barColour(currentCorrectNumber, currentControlledNumber, targetHeight)) {
        case horn::BarColour::Green: controlImage_->color = kBarGreen; break;
        case horn::BarColour::Red: controlImage_->color = kBarRed; break;
        case horn::BarColour::White: controlImage_->color = kBarWhite; break;
    }
}

// After a hit hasGotScore turns presses away until reset clears it, so the line below can cancel
// the wait only after a release that scored nothing. Let go at 40, press again for 5 steps at
// speed 2, and the bar is at 50.
void MiniGame2::pressingFunction() {
    // Nothing is played on once the result shows.
    if (hasGotScore || isFinished || isPressing) return;
    pendingResetSteps_ = 0;  // a miss's next attempt waits: the bar goes on from where it stopped
    isPressing = true;
    lerpSpeedImageControl = kHeldBarRate;
    if (hornWaves) hornWaves->setActive(true);
    // The mute setting is read only when the press begins; the waves show either way.
    if (mySound && GameScene::get().ui.soundMute == 0) mySound->setEnabled(true);
}

void MiniGame2::silenceHorn() {
    if (mySound) mySound->setEnabled(false);
    if (hornWaves) hornWaves->setActive(false);
}

void MiniGame2::checkAfterPress() {
    // Only a release of a press that was taken counts: a tap while a hit is shown scores nothing.
    if (!isPressing) return;
    // Cleared before the judging, so a second release of the same press is turned away above.
    isPressing = false;
    silenceHorn();
    auto& sounds = GameScene::get().sounds;
    lastRelease = horn::judgeRelease(currentCorrectNumber, currentControlledNumber, targetHeight);
    // The points appear 10 units above the bar's number, the burst right at it.
    const eng::Vec3 over{0, static_cast<float>(currentControlledNumber + 10), 0};
    switch (lastRelease) {
        case horn::Release::Green:
            if (teloletKidAnimator) teloletKidAnimator->setTrigger("Happy");
            sounds.MakeSound(successSound);
            currentScore = addSaturating(currentScore, scoreGreen);
            showScoreGet(scoreGreen, over);
            showVfxGet({0, static_cast<float>(currentControlledNumber), 0});
            hasGotScore = true;
            break;
        case horn::Release::Yellow:
            currentScore = addSaturating(currentScore, scoreYellow);
            showScoreGet(scoreYellow, over);
            hasGotScore = true;
            break;
        // No points, and hasGotScore stays false, so a new press can still be taken before the
        // reset.
        case horn::Release::Over: sounds.MakeSound(failSound); break;
        case horn::Release::Nothing: break;
    }
    lerpSpeedImageControl = kReleasedBarRate;
    updateUI();
    // Set after each judged release, hit or miss, and it starts the next attempt unless a new
    // press or the end of the time cancels it.
    pendingResetSteps_ = stepsOf(kNextAttemptSeconds);
}

// The fallback is the band's own parent, so effects placed by the bar's number share the band's
// coordinates. With neither there, the effects are left out.
eng::GameObject* MiniGame2::effectsRoot() const {
    if (effectsParent) return effectsParent;
    return imageTarget ? imageTarget->parent() : nullptr;
}

void MiniGame2::showScoreGet(std::int32_t _content, eng::Vec3 _pos) {
    eng::GameObject* parent = effectsRoot();
    if (!prefabScoreGet || !parent) return;
    auto& rt = eng::Runtime::get();
    eng::GameObject* t = rt.resources().instantiate(*prefabScoreGet, parent);
    if (auto* r = rectOf(t)) {
        r->anchoredPosition = {_pos.x, _pos.y};
        r->applyLayout();
    }
    t->setLocalScale(eng::Vec3::one());
    if (auto* label = t->getComponentInChildren<eng::Text>(true)) label->text = signedPoints(_content);
    GameScene::get().hub.giveBounceEffect(t, kBounce);
    // Destroyed by the scene's timer, so nothing here has to keep track of the label.
    rt.scene().destroy(t, kScoreTextSeconds);
}

void MiniGame2::showVfxGet(eng::Vec3 _pos) {
    eng::GameObject* parent = effectsRoot();
    if (!prefabVfxGet || !parent) return;
    auto& rt = eng::Runtime::get();
    eng::GameObject* fx = rt.resources().instantiate(*prefabVfxGet, parent);
    if (auto* r = rectOf(fx)) {
        r->anchoredPosition = {_pos.x, _pos.y};
        r->applyLayout();
    }
    fx->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(fx, kBounce);
    rt.scene().destroy(fx, kScoreTextSeconds);
}

void MiniGame2::showFinishedPopup() {
    // A horn held to the end stops with the time; no attempt follows the result.
    isPressing = false;
    pendingResetSteps_ = 0;
    silenceHorn();
    auto& scene = GameScene::get();
    const std::int32_t prize = horn::starsFor(currentScore);
    // Comes before the popup test, so the prize is handed over even where there is no popup to
    // show it.
    scene.miniGames.finishPlay(2, prize);
    if (!popupHasil) return;
    popupHasil->setActive(true);
    scene.hub.giveBounceEffect(popupHasil, kBounce);
    if (auto* o = popupHasil->find("txt_score"))
        if (auto* t = o->getComponentInChildren<eng::Text>(true)) t->text = eng::num::formatInt(currentScore);
    if (auto* o = popupHasil->find("txt_content_prize"))
        if (auto* t = o->getComponentInChildren<eng::Text>(true)) t->text = scene.db.formatNumber(prize);
    if (auto* o = popupHasil->find("btn_ok"))
        if (auto* b = o->getComponent<eng::Button>()) {
            // The popup is reused for each play; without this a third result would run the steps
            // below three times on one press.
            b->removeAllListeners();
            eng::GameObject* popup = popupHasil;
            b->addListener([popup] {
                auto& s = GameScene::get();
                s.miniGames.exitMiniGameMode();
                s.miniGames.resetTimerMiniGame2();
                popup->setActive(false);
            });
        }
}

// Switches the whole game object off; init switches it on again for the next play.
void MiniGame2::completeFunction() { gameObject()->setActive(false); }

}  // namespace game
