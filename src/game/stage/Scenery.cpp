/*
 * Small endless motions for background objects: two kinds of turning about the y axis and a
 * scrolling texture. The turns advance by the length of each frame, while the scroll is worked out
 * from the total game time.
 */
#include "game/stage/Scenery.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {
float frameTime() { return eng::Runtime::get().time().deltaTime; }
}  // namespace

void Rotate::start() {
    angle = gameObject()->localEuler();
    started_ = true;
}

// Turns from its own stored angle and writes all three axes, so a rotation set elsewhere after
// start() is overwritten.
void Rotate::update() {
    if (!started_) start();
    // Kept within a turn so the angle never loses precision over a long run.
    angle.y = std::fmod(angle.y + kDegreesPerSecond * frameTime(), 360.0f);
    gameObject()->setLocalEuler(angle);
}

void Rotate::load(const nlohmann::json& d, eng::SceneLoader&) { eng::read(d, "angle", angle); }

// Reads the rotation back each frame, so x and z set elsewhere are kept. 359 plus a step of 3
// becomes 2.
void RotateY::update() {
    eng::Vec3 e = gameObject()->localEuler();
    e.y = std::fmod(e.y + static_cast<float>(speed) * frameTime(), 360.0f);
    gameObject()->setLocalEuler(e);
}

void RotateY::load(const nlohmann::json& d, eng::SceneLoader&) {
    int s = speed;
    eng::read(d, "speed", s);
    speed = s;
}

// At speed 0.5 and time 10.3 the product 5.15 leaves an offset of 0.15. The whole turns are
// dropped while still in double, before the value is narrowed to float.
void MoveTextureOffset::update() {
    auto* r = gameObject()->getComponent<eng::MeshRenderer>();
    if (!r) return;
    // Only the fraction matters: the texture repeats every whole unit.
    const double v = std::fmod(eng::Runtime::get().time().time * static_cast<double>(speed), 1.0);
    r->material.textureOffset = {0, static_cast<float>(v)};
}

void MoveTextureOffset::load(const nlohmann::json& d, eng::SceneLoader&) { eng::read(d, "speed", speed); }

}  // namespace game
