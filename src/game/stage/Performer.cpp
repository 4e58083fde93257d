#include "game/core/MainScript.h"

namespace game {

void MainScript::refreshCurrentCharacter() {}
void MainScript::fungsiGantiKarakter(int) {}

}  // namespace game
