#include "game/core/MainScript.h"

#include <nlohmann/json.hpp>

namespace game {

MainScript* MainScript::instance = nullptr;

void MainScript::giveBounceEffect(eng::GameObject*, float) {}
void MainScript::hideWithBounceEffect(eng::GameObject*) {}
void MainScript::showTextDebugger(const std::string&) {}
void MainScript::init() {}
void MainScript::functionAfterLoaded() {}
void MainScript::setDailySharingBonus() {}
void MainScript::setDailyVideoAdsBonus() {}
void MainScript::SettingThings() {}
void MainScript::loadData() {}
void MainScript::checkVersionTerbaru() {}
void MainScript::awake() { instance = this; }
void MainScript::start() {}
void MainScript::update() {}
void MainScript::onApplicationQuit() {}
void MainScript::onDestroy() { if (instance == this) instance = nullptr; }
void MainScript::load(const nlohmann::json&, eng::SceneLoader&) {}
void MainScript::visitRefs(eng::RefVisitor&) {}

}  // namespace game
