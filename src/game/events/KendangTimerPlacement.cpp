/*
 * Recomputes the label's position from the drummer's on each interface pass, through the same
 * kendangTimerPoint that first places it when the countdown appears.
 */
#include "game/events/KendangTimerPlacement.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/TukangKendang.h"

namespace game {

void KendangTimerPlacement::onGUI() {
    // A hidden label or drummer is left alone; setupTukangKendang places the label itself before
    // showing it.
    if (!label || !label->activeInHierarchy()) return;
    GameScene* scene = GameScene::current();
    eng::GameObject* drummer = scene ? scene->hub.tukangKendang : nullptr;
    if (!drummer || !drummer->activeInHierarchy()) return;
    label->setPosition(kendangTimerPoint(drummer->position()));
}

void KendangTimerPlacement::load(const nlohmann::json& d, eng::SceneLoader& loader) { loader.ref(d, "label", label); }

void KendangTimerPlacement::visitRefs(eng::RefVisitor& v) { v(label); }

}  // namespace game
