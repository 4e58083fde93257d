#pragma once
// Frame time of the running game. Game time advances by the frame delta; the
// fixed step is the game's own time: whatever counts in steps (the fever, the
// mini-games) counts in fixedUpdate, so a fast or slow window plays as long.
namespace eng {

struct Time {
    float deltaTime = 0.0f;            // seconds of the current frame
    double time = 0.0;                 // game seconds since the scene started
    long long frameCount = 0;          // frames since the runtime started
    float fixedDeltaTime = 1.0f / 60;  // seconds of one fixed step: 60 steps a second
    long long fixedStepCount = 0;      // fixed steps since the runtime started
    double fixedAccumulator = 0.0;
};

}  // namespace eng
