#include "game/core/ShakeControler.h"

namespace game {

void ShakeControlerRaw::awake() {}
void ShakeControlerRaw::update() {}

}  // namespace game
