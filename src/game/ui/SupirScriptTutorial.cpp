// The tutorial's driver: waves in once, then nods while the cards speak.
#include "game/ui/SupirScriptTutorial.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kWaves = 2;          // waves of the arm while he comes in
constexpr float kWaveAngle = 28;     // degrees of each wave either side of the raised arm
constexpr float kArmRaised = 20;     // degrees of the raised arm, out to his side
constexpr float kArmRest = 165;      // degrees of the arm hanging at his side
constexpr float kWaveShare = 0.75f;  // part of the opening he waves; then the arm comes down
constexpr float kNodAngle = 4;       // degrees of the head's nod
constexpr float kBob = 4;            // canvas units he bobs while he talks
}  // namespace

void SupirScriptTutorial::start() {
    if (!myAnimator) myAnimator = gameObject()->getComponentInChildren<eng::Animator>(true);
    if (!myAnimator) return;
    figure_ = myAnimator->gameObject();
    arm_ = figure_->find("Arm");
    head_ = figure_->find("Head");
    if (figure_->rect()) home_ = figure_->rect()->anchoredPosition;
    myAnimator->setTrigger("Opening");
}

// His place: beside the card that is up, so he speaks from wherever it stands.
void SupirScriptTutorial::followCard() {
    const eng::GameObject* root = gameObject()->parent();
    if (!root) return;
    for (const auto& c : root->children()) {
        if (!c->activeSelf() || !std::string_view(c->name()).starts_with("Tut") || !c->rect()) continue;
        const eng::RectTransform& r = *c->rect();
        home_ = {r.anchoredPosition.x - r.sizeDelta.x * r.pivot.x + besideCard.x,
                 r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y + besideCard.y};
        return;
    }
}

void SupirScriptTutorial::update() {
    if (!myAnimator || !figure_) return;
    followCard();
    const std::string state = myAnimator->currentStateName();
    const float t = myAnimator->normalizedTime();
    float y = 0, arm = kArmRest, head = 0;
    if (state == "Opening") {
        const float in = std::clamp(t * 2, 0.0f, 1.0f);  // the first half slides in
        y = slideFrom * (1 - in) * (1 - in);
        const float c = std::clamp(t, 0.0f, 1.0f);
        const float wave = kArmRaised + kWaveAngle * std::sin(std::min(c / kWaveShare, 1.0f) * kTwoPi * kWaves);
        const float down = std::clamp((c - kWaveShare) / (1 - kWaveShare), 0.0f, 1.0f);
        arm = wave + (kArmRest - wave) * down;
    } else if (state == "Talk") {
        const float c = t - std::floor(t);
        y = kBob * std::sin(c * kTwoPi);
        head = kNodAngle * std::sin(c * kTwoPi * 2);
    } else {
        y = slideFrom;  // waiting to come in
    }
    if (eng::RectTransform* r = figure_->rect()) {
        r->anchoredPosition = {home_.x, home_.y + y};
        r->applyLayout();
    }
    if (arm_) arm_->setLocalEuler({0, 0, arm});
    if (head_) head_->setLocalEuler({0, 0, head});
}

void SupirScriptTutorial::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "myAnimator", myAnimator);
    eng::read(data, "slideFrom", slideFrom);
    eng::read(data, "besideCard", besideCard);
}

void SupirScriptTutorial::visitRefs(eng::RefVisitor& v) {
    v(myAnimator);
    v(figure_);
    v(arm_);
    v(head_);
}

}  // namespace game
