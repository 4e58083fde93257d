#include "game/core/MainScript.h"

namespace game {

void MainScript::refreshCurrentStage() {}
void MainScript::refreshKucingKeberuntunganPos() {}

}  // namespace game
