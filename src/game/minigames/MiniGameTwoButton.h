#pragma once
// The horn button of the horn game: held by the mouse, a finger or the Space
// key, it blows the horn until the last of them lets go.
#include "engine/ui/PointerReceiver.h"

namespace game {

class MiniGame2;

class MiniGame2Button : public eng::PointerReceiverT<MiniGame2Button> {
public:
    static constexpr const char* kTypeName = "MiniGame2Button";
    static constexpr float kHeldScale = 0.9f;  // the button sinks in while held

    MiniGame2* miniGame2 = nullptr;  // set by the game on its first frame

    // Whether anything holds the button now.
    bool held() const { return pointerHeld_ || keyHeld_; }

    void pointerDown(const eng::PointerEvent&) override;
    void pointerUp(const eng::PointerEvent&) override;
    void update() override;
    void onDisable() override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void hold(bool& holder);
    void letGo(bool& holder);

    bool pointerHeld_ = false;
    bool keyHeld_ = false;
};

}  // namespace game
