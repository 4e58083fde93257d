#include "game/audio/SoundEffectsHelper.h"

namespace game {

SoundEffectsHelper* SoundEffectsHelper::instance = nullptr;

void SoundEffectsHelper::MakeSound(const std::string&) {}
void SoundEffectsHelper::load(const nlohmann::json&, eng::SceneLoader&) {}

}  // namespace game
