#include "game/localisation/LEManager.h"

namespace game {

LEManager* LEManager::instance = nullptr;

std::string LEManager::GetLocString(const std::string& key) const { return key; }
std::string LEManager::text(const std::string& key) { return instance ? instance->GetLocString(key) : key; }
void LEManager::loadTexts() {}
void LEManager::awake() { instance = this; }

}  // namespace game
