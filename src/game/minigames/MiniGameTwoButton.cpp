/*
 * Joins the pointer and the Space key into one press of the horn button. Pointer events arrive as
 * callbacks, while the key is polled in update, and both go through hold and letGo. The game is
 * told of the first hold and of the end of the last one.
 */
#include "game/minigames/MiniGameTwoButton.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "game/minigames/MiniGameTwo.h"

namespace game {

void MiniGame2Button::visitRefs(eng::RefVisitor& v) { v(miniGame2); }

void MiniGame2Button::hold(bool& holder) {
    // Read before the flag is set, so a second holder joins the press without starting another.
    const bool wasHeld = held();
    holder = true;
    if (wasHeld) return;
    gameObject()->setLocalScale({kHeldScale, kHeldScale, 1});
    if (miniGame2) miniGame2->pressingFunction();
}

void MiniGame2Button::letGo(bool& holder) {
    // A release whose hold was already cleared, as by onDisable, scores nothing.
    if (!holder) return;
    holder = false;
    if (held()) return;
    gameObject()->setLocalScale(eng::Vec3::one());
    if (miniGame2) miniGame2->checkAfterPress();
}

void MiniGame2Button::pointerDown(const eng::PointerEvent&) { hold(pointerHeld_); }

void MiniGame2Button::pointerUp(const eng::PointerEvent&) { letGo(pointerHeld_); }

void MiniGame2Button::update() {
    const eng::Input& in = eng::Runtime::get().input();
    if (in.spaceHeld() && !keyHeld_) hold(keyHeld_);
    else if (!in.spaceHeld() && keyHeld_) letGo(keyHeld_);
}

void MiniGame2Button::onDisable() {
    // Hidden while held (the game ends, the window loses the key): nothing stays pressed.
    pointerHeld_ = keyHeld_ = false;
    gameObject()->setLocalScale(eng::Vec3::one());
}

}  // namespace game
