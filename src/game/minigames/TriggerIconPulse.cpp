/*
 * Drives the icon from its enabled state: enabling restarts the clock and lights the picture, and
 * update derives scale and angle from the time since then. An icon without a MultipleImage still
 * pulses.
 */
#include "game/minigames/TriggerIconPulse.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "game/progression/MultipleImage.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr int kLitPicture = 1, kRestingPicture = 0;
}  // namespace

void TriggerIconPulse::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "beatsPerSecond", beatsPerSecond);
    eng::read(d, "swell", swell);
    eng::read(d, "rockDegrees", rockDegrees);
}

void TriggerIconPulse::onEnable() {
    time_ = 0;
    if (auto* pictures = gameObject()->getComponent<MultipleImage>()) pictures->setImageID(kLitPicture);
}

void TriggerIconPulse::onDisable() {
    if (auto* pictures = gameObject()->getComponent<MultipleImage>()) pictures->setImageID(kRestingPicture);
    // update may have stopped in mid-beat, so the neutral pose is put back here.
    gameObject()->setLocalEuler({0, 0, 0});
    gameObject()->setLocalScale({1, 1, 1});
}

void TriggerIconPulse::update() {
    time_ += eng::Runtime::get().time().deltaTime;
    const float beat = std::sin(time_ * beatsPerSecond * kTwoPi);
    // A quick swell and a slower fall: the top half of the wave only.
    const float s = 1.0f + swell * std::max(0.0f, beat);
    gameObject()->setLocalScale({s, s, 1});
    // Half the beat's frequency, so one full rock spans two beats: at 1.2 beats per second it
    // swells about every 0.83 seconds and rocks through in 1.67.
    gameObject()->setLocalEuler({0, 0, rockDegrees * std::sin(time_ * beatsPerSecond * kTwoPi * 0.5f)});
}

}  // namespace game
