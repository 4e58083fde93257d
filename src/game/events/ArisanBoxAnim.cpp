// Poses the arisan box from its animator's state each frame.
#include "game/events/ArisanBoxAnim.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Overshoots a little before settling, as a lid on a spring does.
float easeOutBack(float k) {
    // Starts at 0 and ends at exactly 1, with a peak of about 1.10 near k = 0.58. A lid rise of
    // 0.3 therefore reaches about 0.33 before it settles.
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float x = k - 1.0f;
    return 1.0f + c3 * x * x * x + c1 * x * x;
}

}  // namespace

void ArisanBoxAnim::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "body", body);
    loader.ref(d, "lid", lid);
    loader.ref(d, "glow", glow);
    eng::read(d, "hop", hop);
    eng::read(d, "wobble", wobble);
}

// Records the rest pose that update() adds its offsets to; it has to run before the first pose is
// written.
void ArisanBoxAnim::awake() {
    if (body) {
        bodyPos_ = body->localPosition();
        bodyEuler_ = body->localEuler();
        bodyScale_ = body->localScale();
    }
    if (lid) {
        lidPos_ = lid->localPosition();
        lidEuler_ = lid->localEuler();
    }
}

void ArisanBoxAnim::update() {
    const float dt = eng::Runtime::get().time().deltaTime;
    if (glow && glow->activeInHierarchy()) {
        // The wrap keeps the angle below 360, so it does not lose float precision over a long
        // session. A hidden glow keeps its angle.
        glowAngle_ = std::fmod(glowAngle_ + kGlowDegreesPerSecond * dt, 360.0f);
        glow->setLocalEuler({0, 0, glowAngle_});
    }
    auto* anim = gameObject()->getComponent<eng::Animator>();
    // The glow is handled above this return, so it turns even without an animator or a body.
    if (!anim || !body) return;
    const std::string state = anim->currentStateName();
    const float t = anim->normalizedTime();

    // Each frame starts from the rest pose, so offsets never add up and leaving a state brings the
    // box back.
    eng::Vec3 pos = bodyPos_, euler = bodyEuler_, scale = bodyScale_;
    eng::Vec3 lidPos = lidPos_, lidEuler = lidEuler_;
    if (state == "Shake") {
        // t counts wobbles (the state lasts 1 / tempo seconds and loops).
        const float w = std::sin(kTwoPi * t);
        euler.z += wobble * w;
        pos.y += 0.04f * std::fabs(w);
        lidPos.y += 0.025f * std::fabs(std::sin(2.0f * kTwoPi * t));
    } else if (state == "Open") {
        // The clamp holds the open pose once the state has played through; the pulse is 1.12 at
        // halfway and 1 at both ends.
        const float k = std::clamp(t, 0.0f, 1.0f);
        const float pulse = 1.0f + 0.12f * std::sin(3.14159265f * k);
        scale = {bodyScale_.x * pulse, bodyScale_.y * pulse, bodyScale_.z * pulse};
        lidPos.y += kLidRise * easeOutBack(k);
        lidPos.x -= kLidSlide * k;
        lidEuler.z += kLidTilt * k;
    } else if (hop > 0) {
        // t counts hop periods; the hop takes the first quarter of each.
        const float phase = std::fmod(t, 1.0f) * 4.0f;
        // For example, t = 2.125 gives phase 0.5, the top of the hop; from a fraction of 0.25 on,
        // the body rests.
        if (phase < 1.0f) pos.y += hop * std::sin(3.14159265f * phase);
    }
    body->setLocalPosition(pos);
    body->setLocalEuler(euler);
    body->setLocalScale(scale);
    if (lid) {
        lid->setLocalPosition(lidPos);
        lid->setLocalEuler(lidEuler);
    }
}

}  // namespace game
