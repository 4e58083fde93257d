#pragma once
// Frame time of the running game. Game time advances by the frame delta; the
// fixed step runs physics-like work at its own rate.
namespace eng {

struct Time {
    float deltaTime = 0.0f;        // seconds of the current frame
    double time = 0.0;             // game seconds since the scene started
    long long frameCount = 0;      // frames since the runtime started
    float fixedDeltaTime = 0.02f;  // seconds of one fixed step
    double fixedAccumulator = 0.0;
};

}  // namespace eng
