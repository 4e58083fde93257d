#include "game/events/MiniGameManager.h"

namespace game {

MiniGameManager* MiniGameManager::instance = nullptr;

void MiniGameManager::load(const nlohmann::json&, eng::SceneLoader&) {}

}  // namespace game
