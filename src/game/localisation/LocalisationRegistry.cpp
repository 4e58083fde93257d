/*
 * Adds LEManager and the five Localize components to the component registry it is given; a new
 * language component needs its own line here.
 */
#include "game/localisation/LocalisationRegistry.h"

#include "engine/Registry.h"
#include "game/localisation/LEManager.h"
#include "game/localisation/LocalizeComponents.h"

namespace game {

void registerLocalisationComponents(eng::ComponentRegistry& r) {
    r.add<LEManager>();
    r.add<LocalizeGOChild>();
    r.add<LocalizeImage>();
    r.add<LocalizeTexture>();
    r.add<LocalizeURL>();
    r.add<LocalizeText>();
}

}  // namespace game
