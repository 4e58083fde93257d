#include "game/core/ShakeControler.h"

namespace game {

void ShakeControler::strongStroke() {}
void ShakeControler::lightStroke() {}
void ShakeControler::animateDanceAllPenumpang(bool) {}
void ShakeControler::awake() {}
void ShakeControler::update() {}
void ShakeControler::load(const nlohmann::json&, eng::SceneLoader&) {}
void ShakeControler::detectShake() {}
void ShakeControler::detectTap() {}
bool ShakeControler::burstFrame() { return true; }
void ShakeControler::strokeCommon() {}

}  // namespace game
