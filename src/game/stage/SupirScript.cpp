#include "game/stage/SupirScript.h"

#include <nlohmann/json.hpp>

namespace game {

void SupirScript::showTextKomentarUI() {}
void SupirScript::start() {}
void SupirScript::load(const nlohmann::json&, eng::SceneLoader&) {}
void SupirScript::visitRefs(eng::RefVisitor&) {}

}  // namespace game
