// The reduced detector: one-frame flags for the tutorial, counting when asked.
#include <algorithm>

#include "engine/Runtime.h"
#include "engine/ui/UiQuery.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"

namespace game {

void ShakeControlerRaw::awake() { mainScript = MainScript::instance; }

void ShakeControlerRaw::update() {
    auto& rt = eng::Runtime::get();

    isShaking = false;
    const eng::Vec3 a = rt.input().acceleration();
    const float t = std::clamp(avrgTime * rt.time().deltaTime, 0.0f, 1.0f);
    avrgAcc = avrgAcc + (a - avrgAcc) * t;
    const eng::Vec3 dev = a - avrgAcc;
    const int p = dev.x * dev.x + dev.y * dev.y + dev.z * dev.z > peakLevel2 ? 1 : 0;
    if (p != lastPeak) {
        lastPeak = p;
        if (p == 1) {
            isShaking = true;
            if (countShake) shakeCount += 1;
        }
    }

    isTapping = false;
    bool overUiKnown = false, overUi = false;
    for (const eng::Touch& touch : rt.input().touches()) {
        if (touch.phase != eng::TouchPhase::Began) continue;
        if (!overUiKnown) {
            overUi = eng::ui::isPointerOverUI();
            overUiKnown = true;
        }
        if (overUi) continue;
        isTapping = true;
        if (countShake) shakeCount += 1;  // one per finger, unlike the full detector
    }
}

}  // namespace game
