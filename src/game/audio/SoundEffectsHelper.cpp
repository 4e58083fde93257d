// Sound effects by clip name; silent while the sound option is off.
#include "game/audio/SoundEffectsHelper.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneData.h"
#include "engine/audio/Audio.h"
#include "game/core/GameScene.h"
#include "game/ui/UIManager.h"

namespace game {

void SoundEffectsHelper::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "ButtonSound", ButtonSound);
    eng::read(d, "upgradeSound", upgradeSound);
    eng::read(d, "coinSound", coinSound);
    eng::read(d, "miniGame1LikeSound", miniGame1LikeSound);
    eng::read(d, "arisanGetSound", arisanGetSound);
    eng::read(d, "slapSound", slapSound);
    eng::read(d, "claimSound", claimSound);
    eng::read(d, "wheelTickSound", wheelTickSound);
    eng::read(d, "hornSound", hornSound);
}

void SoundEffectsHelper::awake() {
    // The scene context binds one helper: a second is a fault of the scene, told once.
    std::vector<SoundEffectsHelper*> helpers;
    for (eng::GameObject* root : eng::Runtime::get().scene().roots())
        root->getComponentsInChildren<SoundEffectsHelper>(helpers, true);
    for (SoundEffectsHelper* h : helpers)
        if (h != this && h->awoken_) {
            spdlog::error("Multiple instances of SoundEffectsHelper!");
            break;
        }
    awoken_ = true;
}

std::vector<std::string> SoundEffectsHelper::clipNames() const {
    return {ButtonSound, upgradeSound, coinSound,      miniGame1LikeSound, arisanGetSound,
            slapSound,   claimSound,   wheelTickSound, hornSound};
}

void SoundEffectsHelper::MakeSound(const std::string& clipName) {
    if (GameScene::get().ui.soundMute > 0) return;
    if (clipName.empty() || !eng::Runtime::exists()) return;
    auto& audio = eng::Runtime::get().audio();
    // A missing clip is skipped: the sound is a nicety, not a step of the game.
    if (eng::AudioClip* clip = audio.clip(clipName)) audio.playOneShot(clip);
}

void SoundEffectsHelper::vibrate(int milliseconds) {
    if (GameScene::get().ui.vibrateMute != 0 || !eng::Runtime::exists()) return;
    eng::Runtime::get().haptics().vibrate(milliseconds);
}

}  // namespace game
