// The credits popup: who made the game, and the version of this build.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/online/OnlineSettings.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

void UIManager::showPopupCredits() {
    if (!UIPopupCredits) return;
    UIPopupCredits->setActive(true);
    if (eng::GameObject* ver = UIPopupCredits->find("txt_ver"))
        if (auto* t = ver->getComponent<eng::Text>()) t->text = "ver." + online::applicationVersion();
    GameScene::get().hub.giveBounceEffect(UIPopupCredits, 1.1f);
    platform::logAnalyticsEvent("click_credits");
}

}  // namespace game
