#include "game/ui/UIManager.h"

namespace game {

void UIManager::reloadUpgradeUICharacter() {}
void UIManager::reloadUpgradeUIStage() {}
void UIManager::hideUpgradeUI() {}
void UIManager::hidePopupUIPlaylistMusic() {}
void UIManager::showPopupQuit() {}
void UIManager::hidePopupQuit() {}
void UIManager::showPopupTutorialKendang() {}
void UIManager::showPopupTutorialArisan() {}
void UIManager::showPopupHasilKendang(bool) {}
void UIManager::showPopupGeneric(const std::string&, const std::string&) {}
void UIManager::showPopupDuitKurang(std::int64_t, bool) {}
void UIManager::showBalloonText(eng::GameObject*, const std::string&) {}
void UIManager::updateBalloonPosition() {}

}  // namespace game
