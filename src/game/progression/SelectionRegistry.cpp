#include "engine/Registry.h"
#include "game/progression/ProgressionRegistry.h"

namespace game {

void registerSelectionComponents(eng::ComponentRegistry&) {}

}  // namespace game
