#include "game/media/MediaRegistry.h"

#include "engine/Registry.h"
#include "game/ui/UIManager.h"

namespace game {

void registerMediaComponents(eng::ComponentRegistry& r) {
    r.method<UIManager>("requestPermissionBeforeCapture", &UIManager::requestPermissionBeforeCapture);
    r.method<UIManager>("prepareCapture", &UIManager::prepareCapture);
    r.method<UIManager>("clickCapture", &UIManager::clickCapture);
}

}  // namespace game
