#pragma once
// Sound effects by clip name, silent while the sound option is off, and the
// vibrator, quiet while the vibration option is off.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class SoundEffectsHelper : public eng::ComponentT<SoundEffectsHelper> {
public:
    static constexpr const char* kTypeName = "SoundEffectsHelper";

    // Clip names under assets/Audio; the scene may name others.
    std::string ButtonSound = "button";
    std::string upgradeSound = "upgrade";
    std::string coinSound = "coin";
    std::string miniGame1LikeSound = "like";
    std::string arisanGetSound = "arisan_get";
    std::string slapSound = "slap";
    std::string claimSound = "claim";
    std::string wheelTickSound = "wheel_tick";
    std::string hornSound = "horn";

    // Plays the clip once at full volume, unless sounds are off.
    void MakeSound(const std::string& clipName);
    // The button sound, for buttons wired in the scene.
    void makeButtonSound() { MakeSound(ButtonSound); }
    // Vibrates for the given milliseconds while the vibration option is on.
    void vibrate(int milliseconds);

    // Every clip named by the helper's fields (for the check that they all load).
    std::vector<std::string> clipNames() const;

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    bool awoken_ = false;
};

}  // namespace game
