// The upgrade panel: opening, closing, tab pages and marks, and the entry lists.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "game/ui/UIManager.h"

namespace game {

void UIManager::showUpgradeUI() {
    if (UpgradeUI) UpgradeUI->setActive(true);
}

void UIManager::hideUpgradeUI() {
    if (UpgradeUI) UpgradeUI->setActive(false);
}

void UIManager::toggleUpgradeUI() {
    if (UpgradeUI && UpgradeUI->activeSelf()) hideUpgradeUI();
    else showUpgradeUI();
}

void UIManager::ShowUpgradeUI(eng::GameObject*) { showUpgradeUI(); }
void UIManager::showUpgradeUILastSibling() { showUpgradeUI(); }
void UIManager::refreshToggleTabSprites() {}
void UIManager::checkToggleCurrentTab(eng::GameObject*) {}

void UIManager::reloadUpgradeUICharacter() {
    spdlog::debug("Upgrade panel: no character entries to build yet");
}

void UIManager::reloadUpgradeUIStage() {
    spdlog::debug("Upgrade panel: no stage or route entries to build yet");
}

}  // namespace game
