/*
 * Judges a release, colours the bar and counts stars in plain integer arithmetic, with no state
 * kept between calls.
 */
#include "game/minigames/MiniGameTwoRules.h"

#include <cstdlib>

namespace game::horn {

Release judgeRelease(int correct, int controlled, int targetHeight) {
    const int d = distance(correct, controlled);
    const int h = targetHeight / 2;
    // With the band at 400 and a height of 100, 351 to 449 is Green, 201 to 349 Yellow and 450
    // upward Over.
    if (std::abs(d) < h) return Release::Green;
    if (h < d && d < 2 * targetHeight) return Release::Yellow;
    if (d < h) return Release::Over;
    return Release::Nothing;  // d == h, or d at least twice the band's height
}

BarColour barColour(int correct, int controlled, int targetHeight) {
    const int d = distance(correct, controlled);
    const int h = targetHeight / 2;
    if (std::abs(d) < h) return BarColour::Green;
    return d < h ? BarColour::Red : BarColour::White;
}

std::int32_t starsFor(std::int32_t score) { return score / kPointsPerStar; }

}  // namespace game::horn
