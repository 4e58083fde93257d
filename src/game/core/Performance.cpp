#include "game/core/MainScript.h"

namespace game {

void MainScript::fungsiShaking(float) {}
void MainScript::feverCountdown() {}

}  // namespace game
