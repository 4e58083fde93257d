#include "engine/Registry.h"
#include "game/progression/ProgressionRegistry.h"

namespace game {

void registerUpgradePanelComponents(eng::ComponentRegistry&) {}

}  // namespace game
