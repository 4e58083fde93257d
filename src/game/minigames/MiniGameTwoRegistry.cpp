/*
 * Hands the game, its button and its child figure to the registry the caller passes in.
 */
#include "game/minigames/MiniGameTwoRegistry.h"

#include "engine/Registry.h"
#include "game/minigames/MiniGameTwo.h"
#include "game/minigames/MiniGameTwoButton.h"
#include "game/minigames/MiniGameTwoKid.h"

namespace game {

void registerMiniGameTwoComponents(eng::ComponentRegistry& r) {
    r.add<MiniGame2>();
    r.add<MiniGame2Button>();
    r.add<MiniGameTwoKid>();
}

}  // namespace game
