#include "game/localisation/LocalisationRegistry.h"

#include "engine/Registry.h"
#include "game/localisation/LEManager.h"

namespace game {

void registerLocalisationComponents(eng::ComponentRegistry& r) { r.add<LEManager>(); }

}  // namespace game
