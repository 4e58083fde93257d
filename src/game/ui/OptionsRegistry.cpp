/*
 * Enters the components and button methods of these popups into the registry, each method under a
 * string name.
 */
#include "game/ui/OptionsRegistry.h"

#include "engine/Registry.h"
#include "game/ui/GoldChart.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/PlayRecord.h"
#include "game/ui/PopupStats.h"
#include "game/ui/UIManager.h"

namespace game {

void registerOptionsComponents(eng::ComponentRegistry& r) {
    r.add<OptionsPopup>();
    r.add<PopupStats>();
    r.add<GoldChart>();
    r.add<PlayRecord>();
    // Scene buttons find a method by its string, so a changed string breaks the button, while a
    // renamed C++ method only needs its pointer changed here.
    r.method<UIManager>("showPopupOption", &UIManager::showPopupOption);
    r.method<UIManager>("showPopupStats", &UIManager::showPopupStats);
    r.method<UIManager>("showPopupCredits", &UIManager::showPopupCredits);
    r.method<UIManager>("toggleAnalytics", &UIManager::toggleAnalytics);
}

}  // namespace game
