#pragma once
// The desktop stand-in for a phone's accelerometer. At rest it reads one g
// downwards, (0, -1, 0). A jerk is a short sideways jolt of 2 g followed by at
// least one resting reading, so a detector that looks for the deviation from
// a slow running mean rising above ~0.84 g sees exactly one rising edge per
// jerk; jerks asked for faster than they can be shown are queued. Quick
// back-and-forth mouse drags turn each sharp reversal into a jerk; slow drags
// and one-way flicks give none.
#include "engine/Math.h"

namespace eng::sdl {

class VirtualAccelerometer {
public:
    static constexpr float kPulseSeconds = 0.04f;  // how long one jolt lasts
    static constexpr float kPulseG = 2.0f;
    static constexpr float kFastPixelsPerSecond = 900.0f;  // a drag faster than this is a stroke
    static constexpr float kReversalWindow = 0.3f;         // seconds between opposite strokes

    void jerk();
    // The mouse moved by delta pixels over dt seconds (one frame's motion).
    void mouseMoved(Vec2 delta, float dt);
    // The reading for a frame of dt seconds, in g.
    Vec3 reading(float dt);
    int pendingJerks() const { return pending_; }

private:
    int pending_ = 0;
    float pulseLeft_ = 0;
    bool restNext_ = false;
    float sign_ = 1;
    // Mouse strokes.
    Vec2 strokeDir_{};
    bool haveStroke_ = false;
    float sinceStroke_ = 0;
};

}  // namespace eng::sdl
