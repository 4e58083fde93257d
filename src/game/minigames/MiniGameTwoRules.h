#pragma once
// The scoring rules of the horn game, apart from its scene: what a release of
// the horn button scores and how the control bar is coloured, both from the
// distance d between the target band's centre and the bar's top.
#include <cstdint>

namespace game::horn {

enum class Release {
    Green,   // inside the central band: the most points, the child cheers
    Yellow,  // stopped somewhat short of the band: fewer points
    Over,    // over the band: the failure sound, no points
    Nothing  // exactly on the band's half height, or far short of it: no points, no sound
};

enum class BarColour { Green, Red, White };

// Points a star costs at the end of a play.
inline constexpr std::int32_t kPointsPerStar = 250;

// d = the band's centre minus the bar's height, in value units; positive while the bar is below.
inline int distance(int correct, int controlled) { return correct - controlled; }

// What releasing the horn with the bar at `controlled` gives against a band of `targetHeight` at `correct`.
Release judgeRelease(int correct, int controlled, int targetHeight);

// The control bar's colour while it moves: green inside the band, red above it, white below it.
BarColour barColour(int correct, int controlled, int targetHeight);

// Stars for a play's score: whole stars, truncated toward zero.
std::int32_t starsFor(std::int32_t score);

}  // namespace game::horn
