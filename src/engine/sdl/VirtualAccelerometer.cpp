#include "engine/sdl/VirtualAccelerometer.h"

#include <cmath>

namespace eng::sdl {

void VirtualAccelerometer::jerk() { ++pending_; }

void VirtualAccelerometer::mouseMoved(Vec2 delta, float dt) {
    if (dt <= 0) return;
    sinceStroke_ += dt;
    if (haveStroke_ && sinceStroke_ > kReversalWindow) haveStroke_ = false;
    float len = std::hypot(delta.x, delta.y);
    if (len / dt < kFastPixelsPerSecond) return;
    Vec2 dir{delta.x / len, delta.y / len};
    // A fast stroke against the previous fast stroke is one shake.
    if (haveStroke_ && dir.x * strokeDir_.x + dir.y * strokeDir_.y < -0.5f) jerk();
    strokeDir_ = dir;
    haveStroke_ = true;
    sinceStroke_ = 0;
}

Vec3 VirtualAccelerometer::reading(float dt) {
    const Vec3 rest{0, -1, 0};
    if (pulseLeft_ <= 0 && !restNext_ && pending_ > 0) {
        --pending_;
        pulseLeft_ = kPulseSeconds;
        sign_ = -sign_;  // alternate sides, as a hand shakes, so the mean does not drift
    }
    if (pulseLeft_ > 0) {
        pulseLeft_ -= dt;
        if (pulseLeft_ <= 0) restNext_ = true;
        return {rest.x + sign_ * kPulseG, rest.y, rest.z};
    }
    restNext_ = false;
    return rest;
}

}  // namespace eng::sdl
