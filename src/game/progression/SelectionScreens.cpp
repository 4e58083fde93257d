// The character and stage selection popups, opened from the shop page of the upgrade panel.
#include "engine/GameObject.h"
#include "game/ui/UIManager.h"

namespace game {

void UIManager::showPopupCharSelect() {
    if (UIPopupCharacterSelect) UIPopupCharacterSelect->setActive(true);
}

void UIManager::showPopupStageSelect() {
    if (UIPopupStageSelect) UIPopupStageSelect->setActive(true);
}

}  // namespace game
