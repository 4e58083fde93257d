#include "game/ui/UIManager.h"

namespace game {

void UIManager::UpdatePerSecond() {}
void UIManager::pauseUpdatePerSecond() {}
void UIManager::resumeUpdatePerSecond() {}
bool UIManager::clockSetBack() { return false; }

}  // namespace game
