#pragma once
// The tutorial's animated hand: it poses its parts from its animator's state,
// "Swipe" (a finger tapping across the stage) or "Shake" (a phone rocked in
// the hand). Children: "Grip" (moved and turned) holding "Hand" and "Phone",
// and "Ripple" (the ring of each tap).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class TutorialHand : public eng::ComponentT<TutorialHand> {
public:
    static constexpr const char* kTypeName = "TutorialHand";

    float swipeWidth = 90;  // canvas units the finger sways either side
    float shakeAngle = 20;  // degrees the phone rocks either side

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    eng::Animator* animator_ = nullptr;
    eng::GameObject* grip_ = nullptr;
    eng::GameObject* phone_ = nullptr;
    eng::GameObject* ripple_ = nullptr;
    eng::Vec2 gripHome_{};
};

}  // namespace game
