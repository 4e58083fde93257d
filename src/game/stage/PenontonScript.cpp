#include "game/stage/PenontonScript.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"

namespace game {

void PenontonScript::init() {}
void PenontonScript::addKepuasan(float _value) {
    kepuasanBonusTemp += _value;
    updateGoldGetUI();
    showMultiplierGoldGetUI(_value);
}
void PenontonScript::updateGoldValueDefault() {}
void PenontonScript::showGoldGetUI() {}
void PenontonScript::updateGoldGetUI() {}
void PenontonScript::removeGoldGetUI() {}
void PenontonScript::showMultiplierGoldGetUI(float) {}
void PenontonScript::fungsiSelesai() {}
void PenontonScript::fungsiSelesaiForceRemove(bool) {}
void PenontonScript::showLikeForMoney() {}
void PenontonScript::showUpgradeEffect() {}
void PenontonScript::changeTexture(int) {}
void PenontonScript::pauseWaiting() {}
void PenontonScript::resumeWaiting() {}
std::int64_t PenontonScript::payout() const {
    return std::int64_t(goldValueDefault) + std::int64_t(std::floor(kepuasanBonusTemp));
}
void PenontonScript::load(const nlohmann::json&, eng::SceneLoader&) {}
void PenontonScript::visitRefs(eng::RefVisitor&) {}
void PenontonScript::danceLikeMyKind() {}
void PenontonScript::chooseLook() {}
void PenontonScript::clearSeat() {}

}  // namespace game
