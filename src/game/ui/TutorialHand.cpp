// The hand's two motions, computed from the animator's state and time.
#include "game/ui/TutorialHand.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kPi = 3.14159265f;
constexpr int kTapsPerSwipe = 2;      // taps in one sway across and back
constexpr float kPressShare = 0.25f;  // part of a tap the finger is down
constexpr float kPressDepth = 14;     // canvas units the finger dips
constexpr float kRippleShare = 0.6f;  // part of a tap the ring is seen
constexpr float kShakeSway = 14;      // canvas units the phone moves sideways

float fract(float v) { return v - std::floor(v); }
}  // namespace

void TutorialHand::awake() {
    animator_ = gameObject()->getComponentInChildren<eng::Animator>(true);
    grip_ = gameObject()->find("Grip");
    phone_ = grip_ ? grip_->find("Phone") : nullptr;
    ripple_ = gameObject()->find("Ripple");
    if (grip_ && grip_->rect()) gripHome_ = grip_->rect()->anchoredPosition;
}

void TutorialHand::update() {
    if (!animator_ || !grip_) return;
    const bool shake = animator_->currentStateName() == "Shake";
    const float t = fract(animator_->normalizedTime());
    eng::Vec2 offset{};
    float angle = 0, press = 0, ripple = -1;
    if (shake) {
        angle = shakeAngle * std::sin(t * kTwoPi);
        offset.x = kShakeSway * std::sin(t * kTwoPi);
    } else {
        offset.x = swipeWidth * std::sin(t * kTwoPi);
        const float tap = fract(t * kTapsPerSwipe);
        if (tap < kPressShare) press = std::sin(tap / kPressShare * kPi);
        if (tap < kRippleShare) ripple = tap / kRippleShare;
    }
    offset.y = -kPressDepth * press;
    if (eng::RectTransform* r = grip_->rect()) {
        r->anchoredPosition = gripHome_ + offset;
        r->applyLayout();
    }
    grip_->setLocalEuler({0, 0, angle});
    const float squash = 1.0f - 0.08f * press;
    grip_->setLocalScale({squash, squash, 1});
    if (phone_) phone_->setActive(shake);
    if (ripple_) {
        ripple_->setActive(ripple >= 0);
        if (ripple >= 0) {
            if (eng::RectTransform* r = ripple_->rect()) {
                // Under the fingertip where it touched.
                r->anchoredPosition = {gripHome_.x + offset.x, r->anchoredPosition.y};
                r->applyLayout();
            }
            const float k = 0.4f + ripple;
            ripple_->setLocalScale({k, k, 1});
        }
    }
}

void TutorialHand::load(const nlohmann::json& data, eng::SceneLoader&) {
    eng::read(data, "swipeWidth", swipeWidth);
    eng::read(data, "shakeAngle", shakeAngle);
}

void TutorialHand::visitRefs(eng::RefVisitor& v) {
    v(animator_);
    v(grip_);
    v(phone_);
    v(ripple_);
}

}  // namespace game
