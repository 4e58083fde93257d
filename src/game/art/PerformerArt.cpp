#include "engine/Resources.h"
#include "game/art/GameArt.h"

namespace game {

void registerPerformerArt(eng::Resources&) {}

}  // namespace game
