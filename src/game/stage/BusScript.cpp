#include "game/stage/BusScript.h"

#include <nlohmann/json.hpp>

namespace game {

void BusScript::updateTextureFeverMode() { feverLook_ = true; }
void BusScript::updateTextureLevel() { feverLook_ = false; }
void BusScript::awake() {}
void BusScript::update() {}
void BusScript::load(const nlohmann::json&, eng::SceneLoader&) {}
void BusScript::visitRefs(eng::RefVisitor&) {}

}  // namespace game
