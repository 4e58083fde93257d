#pragma once
// The child beside the bus in the horn game: poses its figure from its
// animator's state, swaying while it waits and jumping with both arms up when
// a horn blast hits the band.
#include "engine/Component.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class MiniGameTwoKid : public eng::ComponentT<MiniGameTwoKid> {
public:
    static constexpr const char* kTypeName = "MiniGameTwoKid";
    static constexpr float kJumpHeight = 38;      // canvas units of a cheering jump
    static constexpr float kSwayDegrees = 4;      // the waiting sway
    static constexpr float kArmsUpDegrees = 150;  // arms raised in a cheer
    static constexpr float kArmsDownDegrees = 20;

    eng::GameObject* body = nullptr;  // moves up and down
    eng::GameObject* armL = nullptr;  // turn at the shoulders
    eng::GameObject* armR = nullptr;
    eng::GameObject* smile = nullptr;  // the open, cheering mouth
    eng::GameObject* mouth = nullptr;  // the quiet one

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    eng::Animator* animator_ = nullptr;
    float bodyY_ = 0;
};

}  // namespace game
