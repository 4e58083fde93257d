// Sound effects by clip name; silent while the sound option is off.
#include "game/audio/SoundEffectsHelper.h"

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/audio/Audio.h"
#include "game/core/GameScene.h"
#include "game/ui/UIManager.h"

namespace game {

void SoundEffectsHelper::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "ButtonSound", ButtonSound);
    eng::read(d, "CoinSound", CoinSound);
    eng::read(d, "upgradeSound", upgradeSound);
}

void SoundEffectsHelper::MakeSound(const std::string& clipName) {
    if (GameScene::get().ui.soundMute == 1) return;
    if (clipName.empty() || !eng::Runtime::exists()) return;
    auto& audio = eng::Runtime::get().audio();
    // A missing clip is skipped: the sound is a nicety, not a step of the game.
    if (eng::AudioClip* clip = audio.clip(clipName)) audio.playOneShot(clip);
}

}  // namespace game
