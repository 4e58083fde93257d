#include "game/stage/CharacterScript.h"

#include <nlohmann/json.hpp>

namespace game {

void CharacterScript::dancingFunction() {}
void CharacterScript::idleFunction() {}
void CharacterScript::dancingHebohFunction() {}
void CharacterScript::randomizeDanceMove() {}
void CharacterScript::playSound(int) {}
void CharacterScript::refreshUpgradeVisuals() {}
void CharacterScript::showUpgradeEffect() {}
void CharacterScript::start() {}
void CharacterScript::load(const nlohmann::json&, eng::SceneLoader&) {}
void CharacterScript::visitRefs(eng::RefVisitor&) {}

}  // namespace game
