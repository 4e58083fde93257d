#include "game/stage/FigurePose.h"

#include <nlohmann/json.hpp>

namespace game {

void FigurePose::apply(float) {}
void FigurePose::awake() {}
void FigurePose::update() {}
void FigurePose::load(const nlohmann::json&, eng::SceneLoader&) {}
void FigurePose::visitRefs(eng::RefVisitor&) {}
void FigurePose::capture() {}
void FigurePose::readState() {}

}  // namespace game
