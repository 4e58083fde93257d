#include "game/core/DatabaseScript.h"

namespace game {

void DatabaseScript::saveDataGold() {}
void DatabaseScript::loadDataGold() {}
void DatabaseScript::saveDataWait() {}
void DatabaseScript::loadDataWait() {}
void DatabaseScript::saveDataTime() {}
double DatabaseScript::loadDataTime() { return 0; }
void DatabaseScript::saveAllData() {}

}  // namespace game
