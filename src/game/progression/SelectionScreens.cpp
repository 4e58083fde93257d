// The character and stage selection popups, opened from the shop page of the upgrade panel.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

namespace {

void openSelection(eng::GameObject* popup, const char* event) {
    if (!popup) {
        spdlog::warn("No selection popup in the scene for {}", event);
        return;
    }
    popup->setActive(true);
    if (auto* s = popup->getComponent<PopupSelectionScript>()) s->init();
    // A popup opened again while it still bounces starts from full size.
    eng::Runtime::get().tweens().cancelObject(popup);
    popup->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(popup, 1.1f);
    platform::logAnalyticsEvent(event);
}

}  // namespace

void UIManager::showPopupCharSelect() { openSelection(UIPopupCharacterSelect, "click_char_selection"); }

void UIManager::showPopupStageSelect() { openSelection(UIPopupStageSelect, "click_stage_selection"); }

}  // namespace game
