/*
 * Moves one camera between a stored normal view and a close view worked out from the stage. Each
 * frame the field of view is fitted to the window, and the close view reads that fitted value, so
 * its distance suits the current shape. A zoom first tries to frame the performer, seats and
 * driver inside the free rectangle, then falls back to the stage's fixed position, then to the
 * normal one. The position is computed when the zoom starts, so a later resize changes the field
 * of view but not the place.
 */
#include "game/stage/CameraControler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/BusScript.h"

namespace game {

// The presence of posDefault alone decides whether awake keeps the loaded normal view or takes
// both position and rotation from the object.
void CameraControler::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    defaultsGiven_ = d.contains("posDefault");
    eng::read(d, "posDefault", posDefault);
    eng::read(d, "rotDefault", rotDefault);
    eng::read(d, "rotZoomPlayer", rotZoomPlayer);
    eng::read(d, "referenceAspect", referenceAspect);
    loader.ref(d, "zoomFrame", zoomFrame);
}

void CameraControler::visitRefs(eng::RefVisitor& v) { v(zoomFrame); }

void CameraControler::awake() {
    // Without scene values the camera's own placement is its normal view.
    if (!defaultsGiven_) {
        posDefault = gameObject()->localPosition();
        rotDefault = gameObject()->localEuler();
    }
    // Taken before applyAspect first writes to the camera. Every later fit starts from this value,
    // so repeated widening cannot build up.
    if (const auto* cam = gameObject()->getComponent<eng::Camera>()) baseFieldOfView_ = cam->fieldOfView;
    applyAspect();
}

float CameraControler::fieldOfViewForWindow() const {
    const auto& rt = eng::Runtime::get();
    if (rt.screenWidth() <= 0 || rt.screenHeight() <= 0 || referenceAspect <= 0) return baseFieldOfView_;
    const float aspect = static_cast<float>(rt.screenWidth()) / static_cast<float>(rt.screenHeight());
    // With a 60 degree base, a 16:9 reference and a 4:3 window, the half-angle tangent grows from
    // 0.577 to 0.770, which gives about 75.2 degrees.
    if (aspect >= referenceAspect) return baseFieldOfView_;
    // Narrower than the reference: keep the reference's horizontal extent.
    const float halfTan = std::tan(0.5f * baseFieldOfView_ * eng::kDeg2Rad) * referenceAspect / aspect;
    return 2.0f * std::atan(halfTan) / eng::kDeg2Rad;
}

void CameraControler::applyAspect() {
    auto* cam = gameObject()->getComponent<eng::Camera>();
    if (!cam || baseFieldOfView_ <= 0) return;
    const float fov = fieldOfViewForWindow();
    if (cam->fieldOfView != fov) cam->fieldOfView = fov;
}

// Returns false and leaves out untouched when the performer, camera, frame or a usable screen
// rectangle is missing, so the caller can fall back.
bool CameraControler::framedPosition(eng::Vec3& out) const {
    const MainScript* ms = &GameScene::get().hub;
    const auto* cam = gameObject()->getComponent<eng::Camera>();
    const eng::RectTransform* frame = zoomFrame ? zoomFrame->rect() : nullptr;
    if (!ms->mainChar || !cam || !frame) return false;
    const auto& rt = eng::Runtime::get();
    const float w = static_cast<float>(rt.screenWidth()), h = static_cast<float>(rt.screenHeight());
    eng::Vec2 q[4];
    if (w <= 0 || h <= 0 || !eng::ui::screenQuad(*frame, q)) return false;
    // The free part of the screen in normalised device units (-1 … 1, y up).
    const float left = 2 * std::min(q[0].x, q[1].x) / w - 1, right = 2 * std::max(q[2].x, q[3].x) / w - 1;
    // Screen y grows downwards, hence the flip: a y of 0 becomes 1 and a y of h becomes -1.
    const float top = 1 - 2 * std::min(q[1].y, q[2].y) / h, bottom = 1 - 2 * std::max(q[0].y, q[3].y) / h;
    if (right - left <= 0.05f || top - bottom <= 0.05f) return false;

    // What must show: the performer from the feet to the hat, every seat of the stage and the driver.
    const eng::Vec3 feet = ms->mainChar->position();
    float x0 = feet.x - 0.5f, x1 = feet.x + 0.5f;
    std::vector<const eng::GameObject*> around(ms->arraySeat.begin(), ms->arraySeat.end());
    if (ms->pakSupir && ms->pakSupir->activeInHierarchy()) around.push_back(ms->pakSupir);
    for (const eng::GameObject* s : around) {
        if (!s) continue;
        x0 = std::min(x0, s->position().x - kSeatMargin);
        x1 = std::max(x1, s->position().x + kSeatMargin);
    }
    const float y0 = feet.y, y1 = feet.y + kPerformerHeight + kHeadMargin;
    const eng::Vec3 centre{0.5f * (x0 + x1), 0.5f * (y0 + y1), feet.z};

    const float tanV = std::tan(0.5f * cam->fieldOfView * eng::kDeg2Rad);
    const float tanH = tanV * w / h;
    // At distance d the free part shows (top - bottom) * tanV * d units of height, and likewise
    // for width. The larger of the two distances is taken so that both extents fit.
    const float depth = std::max((y1 - y0) / ((top - bottom) * tanV), (x1 - x0) / ((right - left) * tanH));
    // The subject's middle goes to the middle of the free part.
    const eng::Vec3 view{0.5f * (left + right) * depth * tanH, 0.5f * (top + bottom) * depth * tanV, depth};
    const eng::Mat4 turn = eng::Mat4::rotationEuler(rotZoomPlayer);
    // view is the subject's middle as seen from the camera, so going back by the turned vector
    // gives the camera's place. With the left half free (-1 to 0), view.x is -0.5 * depth * tanH
    // and the subject appears left of centre.
    out = centre - turn.transformVector(view);
    return true;
}

eng::Vec3 CameraControler::zoomPosition() const {
    eng::Vec3 framed;
    if (framedPosition(framed)) return framed;
    eng::GameObject* stage = GameScene::get().hub.mainBus;
    const BusScript* bus = stage ? stage->getComponent<BusScript>() : nullptr;
    // Without a stage there is nothing to come close to: the normal view.
    return bus ? bus->posZoomPlayer : posDefault;
}

void CameraControler::moveTo(eng::Vec3 pos, eng::Vec3 rot) {
    auto& tw = eng::Runtime::get().tweens();
    eng::GameObject* cam = gameObject();
    // Running tweens are dropped first, otherwise an unfinished zoom would pull the camera against
    // the new one.
    tw.cancelObject(cam);
    tw.moveLocal(cam, pos, kMoveSeconds).ease(eng::Ease::InOutCirc);
    tw.rotateLocal(cam, rot, kTurnSeconds).ease(eng::Ease::InOutSine);
}

void CameraControler::zoomToPlayer() { moveTo(zoomPosition(), rotZoomPlayer); }

void CameraControler::zoomToDefault() { moveTo(posDefault, rotDefault); }

}  // namespace game
