#include "engine/Resources.h"
#include "game/art/GameArt.h"

namespace game {

void registerStageArt(eng::Resources&) {}

}  // namespace game
