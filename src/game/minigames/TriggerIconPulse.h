#pragma once
// The icon of a mini-game's trigger button while the game can be played: lit,
// it beats and rocks to draw the eye. Switched off, it rests unlit and still.
#include "engine/Component.h"

namespace game {

class TriggerIconPulse : public eng::ComponentT<TriggerIconPulse> {
public:
    static constexpr const char* kTypeName = "TriggerIconPulse";

    float beatsPerSecond = 1.2f;  // how often it swells
    float swell = 0.12f;          // how much larger at the top of a beat
    float rockDegrees = 8;        // how far it rocks either way

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    float time_ = 0;
};

}  // namespace game
