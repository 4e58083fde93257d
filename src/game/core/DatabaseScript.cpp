#include "game/core/DatabaseScript.h"

namespace game {

void DatabaseScript::awake() {}
void DatabaseScript::start() {}
void DatabaseScript::load(const nlohmann::json&, eng::SceneLoader&) {}

}  // namespace game
