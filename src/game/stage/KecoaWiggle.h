#pragma once
// The cockroach's restless legs and feelers: the legs step in two tripods
// (front and back of one side with the middle of the other), the feelers
// sweep, each about the angle it was given in the scene.
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class KecoaWiggle : public eng::ComponentT<KecoaWiggle> {
public:
    static constexpr const char* kTypeName = "KecoaWiggle";

    // Left front, middle, back, then right front, middle, back.
    std::vector<eng::GameObject*> legs;
    std::vector<eng::GameObject*> antennae;
    float legSwing = 14;     // degrees either way
    float antennaSwing = 9;  // degrees either way
    float tempo = 3;         // steps a second

    // Sets every part for a time in seconds.
    void apply(float time);

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    std::vector<float> restLegs_, restAntennae_;
};

}  // namespace game
