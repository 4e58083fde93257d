#include "game/progression/UpgradeGOManager.h"

namespace game {

std::int32_t UpgradeGOManager::bonus() const { return 0; }
void UpgradeGOManager::init() {}
void UpgradeGOManager::loadFromDatabase() {}
void UpgradeGOManager::saveToDatabase() {}
void UpgradeGOManager::resetMyData(bool) {}
void UpgradeGOManager::load(const nlohmann::json&, eng::SceneLoader&) {}

}  // namespace game
