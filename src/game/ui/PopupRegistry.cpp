/*
 * Makes UIManager methods callable by string name and adds three components, so that scene data
 * can refer to them.
 */
#include "game/ui/PopupRegistry.h"

#include "engine/Registry.h"
#include "game/ui/FeverBanner.h"
#include "game/ui/NoticePlacement.h"
#include "game/ui/Popups.h"
#include "game/ui/UIManager.h"

namespace game {

void registerPopupMethods(eng::ComponentRegistry& r) {
    r.method<UIManager>("showPopupQuit", &UIManager::showPopupQuit);
    r.method<UIManager>("hidePopupQuit", &UIManager::hidePopupQuit);
    r.method<UIManager>("hideUpgradeUI", &UIManager::hideUpgradeUI);
    r.method<UIManager>("hidePopupUIPlaylistMusic", &UIManager::hidePopupUIPlaylistMusic);
    r.method<UIManager>("quitGame", &UIManager::quitGame);
    r.method<UIManager>("showPopupLanguage", &UIManager::showPopupLanguage);
    r.method<UIManager>("showPopupInput", &UIManager::showPopupInput);
    r.method<UIManager>("showPopupLoadGame", &UIManager::showPopupLoadGame);
    r.method<UIManager>("hideNotifGeneric", &UIManager::hideNotifGeneric);
    r.add<PopupFit>();
    r.add<FeverBanner>();
    r.add<NoticePlacement>();
    // The only method here with an argument, so its parameter type is named. The argument is the
    // language identifier: "indonesia" or "english" sets the language, while another text leaves
    // it as it was and only refreshes what is shown.
    r.method<UIManager, const std::string&>("changeLanguage", &UIManager::changeLanguage);
}

}  // namespace game
