/*
 * Adds the mini-game component types to a registry, along with one MiniGameManager method
 * registered by name.
 */
#include "game/minigames/MiniGameRegistry.h"

#include "engine/Registry.h"
#include "game/events/MiniGameManager.h"
#include "game/minigames/LikeBurst.h"
#include "game/minigames/MiniGameArt.h"
#include "game/minigames/MiniGameOne.h"
#include "game/minigames/MiniGameOneLike.h"
#include "game/minigames/TriggerIconPulse.h"

namespace game {

void registerMiniGameComponents(eng::ComponentRegistry& r) {
    r.add<MiniGame1>();
    r.add<MiniGame1Like>();
    r.add<LikeBurst>();
    r.add<MiniGameArt>();
    r.add<TriggerIconPulse>();
    // The text is the name the method is registered under, so its spelling must stay as it is.
    r.method<MiniGameManager>("showConfirmBeforMinigame", &MiniGameManager::showConfirmBeforMinigame);
}

}  // namespace game
