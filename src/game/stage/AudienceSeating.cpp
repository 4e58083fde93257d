#include "game/core/MainScript.h"

namespace game {

void MainScript::addPenonton(int) {}
void MainScript::fillAudience() {}
void MainScript::updateArrayKomentarPenonton() {}
void MainScript::stopAllPenontonAnimations() {}
void MainScript::playAllPenontonAnimations() {}
void MainScript::toggleAllPenontonAnimation() {}

}  // namespace game
