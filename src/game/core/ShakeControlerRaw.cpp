// The reduced detector: one-frame flags for the tutorial, counting when asked.
#include "game/core/ShakeControler.h"

namespace game {

void ShakeControlerRaw::update() {
    isShaking = strokes.strongStroke();
    if (isShaking && countShake) shakeCount += 1;

    const int taps = strokes.lightStrokes();
    isTapping = taps > 0;
    if (countShake) shakeCount += taps;  // one per finger, unlike the full detector
}

}  // namespace game
