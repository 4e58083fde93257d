#include "game/ui/OptionsRegistry.h"

#include "engine/Registry.h"
#include "game/ui/UIManager.h"

namespace game {

void registerOptionsComponents(eng::ComponentRegistry& r) {
    r.method<UIManager>("toggleAnalytics", &UIManager::toggleAnalytics);
}

}  // namespace game
