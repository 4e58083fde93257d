#pragma once
// Input of one frame, filled by a back end (SDL window, headless script) before
// the frame runs and cleared of its one-frame events after it. Screen points
// are pixels with the origin at the top-left corner.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- read by the game
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Vec2 mousePosition() const { return mouse_; }
    bool mouseButton() const { return mouseHeld_; }          // primary button held
    bool mouseButtonDown() const { return mouseDown_; }      // went down this frame
    bool mouseButtonUp() const { return mouseUp_; }          // went up this frame
    bool backPressed() const { return back_; }               // Escape / device back key
    Vec3 acceleration() const { return acceleration_; }      // in g
    const std::string& typedText() const { return typed_; }  // UTF-8 typed this frame
    bool backspacePressed() const { return backspace_; }
    bool enterPressed() const { return enter_; }
    Vec2 mouseScroll() const { return scroll_; }   // wheel notches this frame, y up
    bool spaceHeld() const { return spaceHeld_; }  // the Space key is down (a held game button)

    // --- written by back ends
    void setMousePosition(Vec2 p) { mouse_ = p; }
    void pressMouse() {
        mouseHeld_ = true;
        mouseDown_ = true;
    }
    void releaseMouse() {
        mouseHeld_ = false;
        mouseUp_ = true;
    }
    void pressBack() { back_ = true; }
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    void addTypedText(const std::string& utf8) { typed_ += utf8; }
    void pressBackspace() { backspace_ = true; }
    void pressEnter() { enter_ = true; }
    void addMouseScroll(Vec2 notches) { scroll_ = scroll_ + notches; }
    void pressSpace() { spaceHeld_ = true; }
    void releaseSpace() { spaceHeld_ = false; }
    // Touches: a touch that begins, moves or ends this frame. Touches that stay
    // down become Stationary in the next frame; ended ones disappear.
    void beginTouch(int finger, Vec2 p);
    void moveTouch(int finger, Vec2 p);
    void endTouch(int finger, Vec2 p);
    // Called after each frame: forgets one-frame events.
    void endFrame();

private:
    std::vector<Touch> touches_;
    Vec2 mouse_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    bool back_ = false;
    std::string typed_;
    bool backspace_ = false, enter_ = false;
    bool spaceHeld_ = false;
    Vec2 scroll_{};
    Vec3 acceleration_{0, -1, 0};
};

}  // namespace eng
