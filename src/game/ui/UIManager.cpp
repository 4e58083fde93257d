#include "game/ui/UIManager.h"

#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"

namespace game {

void UIManager::awake() {}
void UIManager::start() {}
void UIManager::update() {}
void UIManager::onDestroy() {}
void UIManager::load(const nlohmann::json&, eng::SceneLoader&) {}
void UIManager::visitRefs(eng::RefVisitor&) {}
void UIManager::init() {}
void UIManager::updateUI() {}
void UIManager::updateUIGold() {}
std::string UIManager::formatToHHMMSS(float) { return {}; }
void UIManager::updateUIFeverTimer() {}
void UIManager::togglePopupFeverUI() {}
void UIManager::updateSortingGoldGetUI() {}
bool UIManager::IsPointerOverUIObject() const { return false; }
void UIManager::updateUITimerKendang() {}
void UIManager::handleBackKey() {}
void UIManager::dispatchClick(eng::Vec2) {}

}  // namespace game
