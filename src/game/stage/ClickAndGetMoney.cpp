#include "game/stage/ClickAndGetMoney.h"

#include <nlohmann/json.hpp>

namespace game {

void ClickAndGetMoney::clicked() {}
void ClickAndGetMoney::getMoney() {}
void ClickAndGetMoney::showGoldGetUI() {}
void ClickAndGetMoney::updateGoldGetUI() {}
void ClickAndGetMoney::removeGoldGetUI() {}
void ClickAndGetMoney::awake() {}
void ClickAndGetMoney::load(const nlohmann::json&, eng::SceneLoader&) {}
void ClickAndGetMoney::visitRefs(eng::RefVisitor&) {}

}  // namespace game
