#include "game/stage/CameraControler.h"

#include <algorithm>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "game/core/MainScript.h"
#include "game/stage/BusScript.h"

namespace game {

namespace {

// A stage may name its own close view (a position, or an object standing there);
// a zero position or no object means it does not.
template <class Bus>
bool stageZoomPosition(const Bus& bus, eng::Vec3& out) {
    if constexpr (requires { bus.posZoomPlayer; }) {
        using Field = std::remove_cvref_t<decltype(bus.posZoomPlayer)>;
        if constexpr (std::is_same_v<Field, eng::Vec3>) {
            const eng::Vec3 p = bus.posZoomPlayer;
            if (p.x == 0 && p.y == 0 && p.z == 0) return false;
            out = p;
            return true;
        } else if constexpr (std::is_pointer_v<Field>) {
            if (!bus.posZoomPlayer) return false;
            out = bus.posZoomPlayer->position();
            return true;
        } else {
            return false;
        }
    } else {
        (void)bus;
        (void)out;
        return false;
    }
}

}  // namespace

void CameraControler::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    defaultsGiven_ = d.contains("posDefault");
    eng::read(d, "posDefault", posDefault);
    eng::read(d, "rotDefault", rotDefault);
    eng::read(d, "rotZoomPlayer", rotZoomPlayer);
    eng::read(d, "posZoomPlayerPerStage", posZoomPlayerPerStage);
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
    if (const BusScript* bus = stage ? stage->getComponent<BusScript>() : nullptr) {
        eng::Vec3 p;
        if (stageZoomPosition(*bus, p)) return p;
    }
    int index = 0;
    if (ms && stage) {
        auto it = std::find(ms->mainStageArray.begin(), ms->mainStageArray.end(), stage);
        if (it != ms->mainStageArray.end()) index = static_cast<int>(it - ms->mainStageArray.begin());
    }
    if (index < static_cast<int>(posZoomPlayerPerStage.size())) return posZoomPlayerPerStage[static_cast<std::size_t>(index)];
    if (!posZoomPlayerPerStage.empty()) return posZoomPlayerPerStage.front();
    return posDefault;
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
