#pragma once
// Makes a figure built from simple shapes move like a dancer, from the state
// and parameters of its Animator: a breathing sway when idle, rhythmic
// bouncing and arm swings while "Dancing" (a bool for passengers, a move
// number for the performer and the driver), wild jumping in "DancingHeboh".
// Only local transforms are set, relative to the rest pose taken on awake.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class FigurePose : public eng::ComponentT<FigurePose> {
public:
    static constexpr const char* kTypeName = "FigurePose";

    // Parts to move; each optional. Put them below the figure's root: the
    // game places the root itself (seats, stage posts). Limbs turn about their
    // own origin, so an arm's object should sit at the shoulder.
    eng::GameObject* body = nullptr;
    eng::GameObject* head = nullptr;
    eng::GameObject* armL = nullptr;
    eng::GameObject* armR = nullptr;
    eng::GameObject* legL = nullptr;
    eng::GameObject* legR = nullptr;
    eng::Animator* animator = nullptr;  // defaults to the first one on this object or below
    float amplitude = 1;                // scales every offset and angle
    float tempo = 1;                    // beats per second
    float phase = 0;                    // seconds; lets figures of one scene differ a little
    // "Dancing" is a move number (performer, driver) rather than a bool (passengers).
    bool intDancing = false;

    // What the figure does now: 0 idle, 1 dancing, 2 fever, 3 waving; and the move number.
    int mode() const { return mode_; }
    int move() const { return move_; }
    void apply(float time);  // sets the pose for a time in seconds

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    struct Rest {
        eng::Vec3 pos{}, euler{}, scale = eng::Vec3::one();
    };
    void capture();
    void readState();
    Rest rBody_, rHead_, rArmL_, rArmR_, rLegL_, rLegR_;
    bool captured_ = false;
    int mode_ = 0;
    int move_ = 0;
    float time_ = 0;
};

}  // namespace game
