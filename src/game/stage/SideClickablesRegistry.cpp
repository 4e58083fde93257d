/*
 * Adds three components to the registry the caller passes in and binds hitAndGetMoney on
 * KecoaManager under its name as a string.
 */
#include "engine/Registry.h"
#include "game/stage/ClickToSetUnactive.h"
#include "game/stage/KecoaManager.h"
#include "game/stage/KecoaWiggle.h"
#include "game/stage/StageRegistry.h"

namespace game {

void registerSideClickableComponents(eng::ComponentRegistry& r) {
    r.add<KecoaManager>();
    r.method<KecoaManager>("hitAndGetMoney", &KecoaManager::hitAndGetMoney);
    r.add<KecoaWiggle>();
    r.add<ClickToSetUnactive>();
}

}  // namespace game
