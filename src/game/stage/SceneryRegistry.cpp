#include "engine/Registry.h"
#include "game/stage/StageRegistry.h"

namespace game {

void registerSceneryComponents(eng::ComponentRegistry&) {}

}  // namespace game
