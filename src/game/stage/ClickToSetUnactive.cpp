/*
 * Deactivates its own object on a fresh click, but ignores clicks in the frame that onEnable
 * recorded.
 */
#include "game/stage/ClickToSetUnactive.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

namespace {

bool clickWentDown(const eng::Input& in) {
    if (in.backPressed() || in.mouseButtonDown()) return true;
    for (const eng::Touch& t : in.touches())
        if (t.phase == eng::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void ClickToSetUnactive::onEnable() { openedFrame_ = eng::Runtime::get().time().frameCount; }

void ClickToSetUnactive::setUnactive() {
    auto& rt = eng::Runtime::get();
    // Without this, the click that opened the object would still read as down and close it at
    // once.
    if (rt.time().frameCount == openedFrame_) return;
    if (clickWentDown(rt.input())) gameObject()->setActive(false);
}

}  // namespace game
