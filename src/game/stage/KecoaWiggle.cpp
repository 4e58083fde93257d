/*
 * Swings each leg and feeler about its own rest angle with a sine of the game clock. awake()
 * stores the rest angles, and update() hands the current time to apply(), which works out every
 * angle afresh from them, so nothing accumulates between frames. The rest lists run parallel to
 * the part lists, index for index.
 */
#include "game/stage/KecoaWiggle.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"

namespace game {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The feelers sweep slower than the legs step, and not in step with them.
constexpr float kAntennaPace = 0.45f;
constexpr float kAntennaLag = 1.3f;

// A null part still gets an entry of 0, so that rest angle i keeps belonging to part i.
std::vector<float> restAngles(const std::vector<eng::GameObject*>& parts) {
    std::vector<float> z;
    for (const eng::GameObject* p : parts) z.push_back(p ? p->localEuler().z : 0.0f);
    return z;
}

}  // namespace

void KecoaWiggle::awake() {
    restLegs_ = restAngles(legs);
    restAntennae_ = restAngles(antennae);
}

void KecoaWiggle::update() { apply(static_cast<float>(eng::Runtime::get().time().time)); }

// Until awake() has filled the rest lists the loops have nothing to do, and a part added later
// stays still. At tempo 3 a full swing takes a third of a second.
void KecoaWiggle::apply(float t) {
    const float w = kTwoPi * tempo;
    for (std::size_t i = 0; i < legs.size() && i < restLegs_.size(); ++i) {
        if (!legs[i]) continue;
        // Tripods: left front and back with the right middle, and the other three half a step later.
        const std::size_t side = i / 3, k = i % 3;
        // Left front (k 0, side 0) gives 0 and right front (k 0, side 1) gives pi, so they swing
        // opposite ways.
        const float phase = ((k + side) % 2 == 0) ? 0.0f : std::numbers::pi_v<float>;
        eng::Vec3 e = legs[i]->localEuler();
        e.z = restLegs_[i] + legSwing * std::sin(w * t + phase);
        legs[i]->setLocalEuler(e);
    }
    for (std::size_t i = 0; i < antennae.size() && i < restAntennae_.size(); ++i) {
        if (!antennae[i]) continue;
        eng::Vec3 e = antennae[i]->localEuler();
        e.z = restAntennae_[i] + antennaSwing * std::sin(w * kAntennaPace * t + kAntennaLag * static_cast<float>(i));
        antennae[i]->setLocalEuler(e);
    }
}

void KecoaWiggle::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.refList(d, "legs", legs);
    loader.refList(d, "antennae", antennae);
    eng::read(d, "legSwing", legSwing);
    eng::read(d, "antennaSwing", antennaSwing);
    eng::read(d, "tempo", tempo);
}

void KecoaWiggle::visitRefs(eng::RefVisitor& v) {
    // The loop variable refers to the stored slot, so a visitor that changes the pointer changes
    // the list itself.
    for (auto*& o : legs) v(o);
    for (auto*& o : antennae) v(o);
}

}  // namespace game
