#pragma once
// Sound effects by name, muted by the sound option.
#include <string>

#include "engine/Component.h"

namespace game {

class SoundEffectsHelper : public eng::ComponentT<SoundEffectsHelper> {
public:
    static constexpr const char* kTypeName = "SoundEffectsHelper";

    std::string ButtonSound = "button";
    std::string CoinSound = "coin";
    std::string upgradeSound = "upgrade";

    void MakeSound(const std::string& clipName);

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
