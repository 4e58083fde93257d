#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"

namespace game {

void MainScript::addGold(std::int64_t) {}
void MainScript::addGoldRaw(std::int64_t) {}
void MainScript::addStars(std::int32_t) {}

bool DatabaseScript::checkDuitCukup(std::int64_t) { return false; }
bool DatabaseScript::checkStarsCukup(std::int32_t) { return false; }
void DatabaseScript::updateCharacterStats() {}
void DatabaseScript::updatePenumpangMax() {}
std::int32_t DatabaseScript::getGoldTotalTarif() { return 1; }
std::int32_t DatabaseScript::getGoldPerMinute() { return 12; }
std::int32_t DatabaseScript::getGoldTotalAllTarif() { return 1; }
std::int32_t DatabaseScript::getGoldPerMinuteAll() { return 12; }
std::int32_t DatabaseScript::getGoldRata2Penumpang() { return 1; }
void DatabaseScript::refreshCharacterDataArray() {}
void DatabaseScript::refreshStageDataArray() {}
void DatabaseScript::refreshPenontonDataArray() {}
std::string DatabaseScript::formatNumber(std::int64_t n) const { return std::to_string(n); }
void DatabaseScript::checkGoldAchievements() {}
std::int32_t DatabaseScript::fareSum() const { return 0; }
std::vector<UpgradeGOManager*> DatabaseScript::loadItems(const std::string&) { return {}; }
std::string formatOneDecimal(double x) { return std::to_string(x); }

}  // namespace game
