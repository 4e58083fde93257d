#pragma once
// The driver who talks the player through the tutorial: a figure beside the
// cards that waves in on its first frame ("Opening"), then nods along while
// the cards speak, standing at the left of the card shown (the tutorial's
// children named "Tut..."). Children of the animator's object: "Arm" (waves)
// and "Head" (nods); the object itself slides in.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class SupirScriptTutorial : public eng::ComponentT<SupirScriptTutorial> {
public:
    static constexpr const char* kTypeName = "SupirScriptTutorial";

    eng::Animator* myAnimator = nullptr;  // the animator among its children
    float slideFrom = -260;               // canvas units below its place before it waves in
    eng::Vec2 besideCard{-78, -14};       // from the shown card's lower-left corner to his feet

    void start() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    eng::GameObject* figure_ = nullptr;
    eng::GameObject* arm_ = nullptr;
    eng::GameObject* head_ = nullptr;
    eng::Vec2 home_{};

    void followCard();
};

}  // namespace game
