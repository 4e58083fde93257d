#include "game/events/MiniGameManager.h"

#include <nlohmann/json.hpp>

#include "engine/SceneData.h"

namespace game {

void MiniGameManager::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "isMiniGameMode", isMiniGameMode);
}

}  // namespace game
