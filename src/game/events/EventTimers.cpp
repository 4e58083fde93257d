#include "game/core/MainScript.h"

namespace game {

void MainScript::startTukangKendang() {}
void MainScript::setupTukangKendang(float, bool) {}
void MainScript::waitNextTukangKendang() {}
void MainScript::resetTimerArisan() { timerArisan = 90; }

}  // namespace game
