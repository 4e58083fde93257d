/*
 * Keeps a list of the awake canvases and fits each one to the screen. The scale factor relates
 * screen pixels to canvas units, and the canvas size follows from it. layout uses both to place a
 * screen-space canvas on a plane in front of the main camera, then lays out its active children. A
 * world-space canvas keeps its own place and size and gets only the last step.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// A static inside the function is built on first use, so it doesn't depend on the start-up order
// of other globals.
std::vector<Canvas*>& canvasList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// registered_ is left out, so the source's place in the list isn't taken for the copy's own.
Canvas::Canvas(const Canvas& o)
    : ComponentT<Canvas>(o),
      referenceWidth(o.referenceWidth),
      referenceHeight(o.referenceHeight),
      planeDistance(o.planeDistance),
      sortingOrder(o.sortingOrder),
      renderMode(o.renderMode),
      scaleMode(o.scaleMode) {}

// This is the live list: waking or destroying a canvas while looping over it invalidates the loop.
const std::vector<Canvas*>& Canvas::all() { return canvasList(); }

void Canvas::awake() {
    if (!registered_) {
        canvasList().push_back(this);
        registered_ = true;
    }
    // Must come before layout, which does nothing without a rect.
    if (!gameObject()->rect()) gameObject()->addComponent<RectTransform>();
    layout();
}

void Canvas::onDestroy() {
    if (registered_) std::erase(canvasList(), this);
    registered_ = false;
}

// Pixels per canvas unit. With a 1280x720 reference, a 1920x1080 screen gives 1.5. On an 800x720
// screen MatchHeight gives 1, while Expand takes the smaller 800/1280 = 0.625 so that the full
// reference width still fits.
float Canvas::scaleFactor() const {
    const int w = Runtime::exists() ? Runtime::get().screenWidth() : 1280;
    const int h = Runtime::exists() ? Runtime::get().screenHeight() : 720;
    if (referenceHeight <= 0 || h <= 0) return 1.0f;
    const float byHeight = static_cast<float>(h) / referenceHeight;
    if (scaleMode == CanvasScaleMode::Expand && referenceWidth > 0 && w > 0)
        return std::min(byHeight, static_cast<float>(w) / referenceWidth);
    return byHeight;
}

float Canvas::canvasWidth() const {
    if (!Runtime::exists()) return referenceWidth;
    auto& rt = Runtime::get();
    if (rt.screenWidth() <= 0 || rt.screenHeight() <= 0) return referenceWidth;
    return static_cast<float>(rt.screenWidth()) / scaleFactor();
}

float Canvas::canvasHeight() const {
    if (!Runtime::exists()) return referenceHeight;
    auto& rt = Runtime::get();
    if (rt.screenWidth() <= 0 || rt.screenHeight() <= 0) return referenceHeight;
    return static_cast<float>(rt.screenHeight()) / scaleFactor();
}

void Canvas::layout() {
    GameObject* o = gameObject();
    RectTransform* r = o ? o->rect() : nullptr;
    if (!r) return;
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        // Centred anchors and pivot make the position set below the middle of the plane.
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->sizeDelta = {canvasWidth(), canvasHeight()};
        Vec3 pos, euler;
        float s;
        if (Camera* cam = Camera::main()) {
            GameObject* co = cam->gameObject();
            euler = co->eulerAngles();
            // Unit scale keeps planeDistance true even if the camera's object is scaled.
            pos = Mat4::trs(co->position(), euler, Vec3::one()).transformPoint({0, 0, planeDistance});
            // One canvas unit covers scaleFactor() pixels at the plane.
            s = 2.0f * planeDistance * std::tan(0.5f * cam->fieldOfView * kDeg2Rad) / canvasHeight();
        } else {
            // With no camera the canvas sits unrotated at the origin, one world unit to a pixel.
            pos = {};
            euler = {};
            s = scaleFactor();
        }
        Vec3 parentScale = o->parent() ? o->parent()->lossyScale() : Vec3::one();
        // s is the wanted world scale, so the parent's is divided out: 1.5 under a parent of 3
        // gives a local 0.5. An axis with zero parent scale takes s as it is, avoiding a division
        // by zero.
        o->setLocalScale({parentScale.x ? s / parentScale.x : s, parentScale.y ? s / parentScale.y : s,
                          parentScale.z ? s / parentScale.z : s});
        o->setEulerAngles(euler);
        o->setPosition(pos);
    }
    // Closed popups and hidden panels wait: each lays itself out when it is shown.
    r->layoutActiveSubtree();
}

void Canvas::load(const Json& d, SceneLoader&) {
    read(d, "referenceWidth", referenceWidth);
    read(d, "referenceHeight", referenceHeight);
    read(d, "planeDistance", planeDistance);
    read(d, "sortingOrder", sortingOrder);
    if (auto it = d.find("renderMode"); it != d.end() && it->is_string()) {
        std::string m = it->get<std::string>();
        // Both screen-space names lead to the same mode.
        if (m == "ScreenSpaceCamera" || m == "ScreenSpaceOverlay") renderMode = CanvasRenderMode::ScreenSpaceCamera;
        else if (m == "WorldSpace") renderMode = CanvasRenderMode::WorldSpace;
        else spdlog::warn("Canvas \"{}\": unknown render mode \"{}\"", gameObject()->path(), m);
    }
    if (auto it = d.find("scaleMode"); it != d.end() && it->is_string()) {
        std::string m = it->get<std::string>();
        if (m == "MatchHeight") scaleMode = CanvasScaleMode::MatchHeight;
        else if (m == "Expand") scaleMode = CanvasScaleMode::Expand;
        else spdlog::warn("Canvas \"{}\": unknown scale mode \"{}\"", gameObject()->path(), m);
    }
    // Checked after reading because layout divides by canvasHeight, which can be referenceHeight
    // itself.
    if (referenceHeight <= 0) {
        spdlog::warn("Canvas \"{}\": reference height must be positive; using 720", gameObject()->path());
        referenceHeight = 720;
    }
}

}  // namespace eng
