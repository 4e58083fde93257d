#include "game/stage/CameraControler.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "game/core/MainScript.h"
#include "game/stage/BusScript.h"

namespace game {

void CameraControler::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    defaultsGiven_ = d.contains("posDefault");
    eng::read(d, "posDefault", posDefault);
    eng::read(d, "rotDefault", rotDefault);
    eng::read(d, "rotZoomPlayer", rotZoomPlayer);
    loader.ref(d, "mainScript", mainScript);
}

void CameraControler::visitRefs(eng::RefVisitor& v) { v(mainScript); }

void CameraControler::awake() {
    // Without scene values the camera's own placement is its normal view.
    if (!defaultsGiven_) {
        posDefault = gameObject()->localPosition();
        rotDefault = gameObject()->localEuler();
    }
    if (!mainScript) mainScript = MainScript::instance;
}

eng::Vec3 CameraControler::zoomPosition() const {
    const MainScript* ms = mainScript ? mainScript : MainScript::instance;
    eng::GameObject* stage = ms ? ms->mainBus : nullptr;
    const BusScript* bus = stage ? stage->getComponent<BusScript>() : nullptr;
    // Without a stage there is nothing to come close to: the normal view.
    return bus ? bus->posZoomPlayer : posDefault;
}

void CameraControler::moveTo(eng::Vec3 pos, eng::Vec3 rot) {
    auto& tw = eng::Runtime::get().tweens();
    eng::GameObject* cam = gameObject();
    tw.cancelObject(cam);
    tw.moveLocal(cam, pos, kMoveSeconds).ease(eng::Ease::InOutCirc);
    tw.rotateLocal(cam, rot, kTurnSeconds).ease(eng::Ease::InOutSine);
}

void CameraControler::zoomToPlayer() { moveTo(zoomPosition(), rotZoomPlayer); }

void CameraControler::zoomToDefault() { moveTo(posDefault, rotDefault); }

}  // namespace game
