#include "game/ui/PopupRegistry.h"

#include "engine/Registry.h"
#include "game/ui/UIManager.h"

namespace game {

void registerPopupMethods(eng::ComponentRegistry& r) {
    r.method<UIManager>("showPopupQuit", &UIManager::showPopupQuit);
    r.method<UIManager>("hidePopupQuit", &UIManager::hidePopupQuit);
    r.method<UIManager>("hideUpgradeUI", &UIManager::hideUpgradeUI);
    r.method<UIManager>("hidePopupUIPlaylistMusic", &UIManager::hidePopupUIPlaylistMusic);
    r.method<UIManager>("quitGame", &UIManager::quitGame);
    r.method<UIManager, const std::string&>("changeLanguage", &UIManager::changeLanguage);
}

}  // namespace game
