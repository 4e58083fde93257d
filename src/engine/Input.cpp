/*
 * Tracks touches across frames: a back end reports them, the game reads them, then endFrame clears
 * the one-frame state.
 */
#include "engine/Input.h"

#include <algorithm>

namespace eng {

void Input::beginTouch(int finger, Vec2 p) {
    // Dropping an old entry first keeps at most one touch per finger id.
    std::erase_if(touches_, [finger](const Touch& t) { return t.fingerId == finger; });
    touches_.push_back({finger, p, TouchPhase::Began});
    mouse_ = touches_.front().position;
}

void Input::moveTouch(int finger, Vec2 p) {
    for (auto& t : touches_)
        if (t.fingerId == finger) {
            t.position = p;
            // A touch that begins and moves in one frame stays Began.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void Input::endTouch(int finger, Vec2 p) {
    for (auto& t : touches_)
        if (t.fingerId == finger) {
            t.position = p;
            t.phase = TouchPhase::Ended;
        }
}

void Input::endFrame() {
    // Ended touches go first; the loop below would revive them as Stationary.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    mouseDown_ = mouseUp_ = back_ = backspace_ = enter_ = false;
    typed_.clear();
    scroll_ = {};
}

}  // namespace eng
