/*
 * Keeps a process-wide list of awake cameras and converts between world points, view space and
 * screen pixels. The conversions share focalPixels and an unscaled position and rotation matrix,
 * so worldToScreen and screenToWorld undo each other for points in front of the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"

namespace eng {

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::awake() { cameras().push_back(this); }
// The list holds raw pointers, so a camera must leave it before its memory goes.
void Camera::onDestroy() { std::erase(cameras(), this); }

Camera* Camera::main() {
    // The list spans every runtime of the process (tests make several): keep to the running scene.
    const Scene* running = Runtime::exists() ? &Runtime::get().scene() : nullptr;
    Camera* any = nullptr;
    for (Camera* c : cameras()) {
        if (!c->isActiveAndEnabled() || c->gameObject()->scene() != running) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        // Remembers the first usable camera in awake order as the fallback, while the search for a
        // tagged one goes on.
        if (!any) any = c;
    }
    return any;
}

void Camera::load(const nlohmann::json& d, SceneLoader&) {
    read(d, "fieldOfView", fieldOfView);
    read(d, "nearPlane", nearPlane);
    read(d, "farPlane", farPlane);
    read(d, "background", background);
}

float Camera::focalPixels() const {
    float h = static_cast<float>(Runtime::get().screenHeight());
    // A 90 degree view on a screen 1000 pixels high gives 500 / tan(45) = 500.
    return 0.5f * h / std::tan(0.5f * fieldOfView * kDeg2Rad);
}

Vec3 Camera::worldToView(Vec3 world) const {
    // The scale is fixed at one so that scaling the camera's object does not distort the view.
    Mat4 view = Mat4::trs(gameObject()->position(), gameObject()->eulerAngles(), Vec3::one()).inverse();
    return view.transformPoint(world);
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec3 v = worldToView(world);
    auto& rt = Runtime::get();
    float f = focalPixels();
    float z = v.z;
    float safe = std::fabs(z) < 1e-6f ? 1e-6f : z;
    // With a focal length of 500 on an 800x1000 screen, view point (1, 2, 10) lands at (450, 400).
    // Depths near zero are replaced to avoid dividing by zero, but the true z is returned for the
    // caller to check.
    return {0.5f * rt.screenWidth() + v.x * f / safe, 0.5f * rt.screenHeight() - v.y * f / safe, z};
}

Vec3 Camera::screenToWorld(Vec2 s, float depth) const {
    auto& rt = Runtime::get();
    float f = focalPixels();
    Vec3 v{(s.x - 0.5f * rt.screenWidth()) * depth / f, (0.5f * rt.screenHeight() - s.y) * depth / f, depth};
    return Mat4::trs(gameObject()->position(), gameObject()->eulerAngles(), Vec3::one()).transformPoint(v);
}

Ray Camera::screenPointToRay(Vec2 s) const {
    Vec3 origin = gameObject()->position();
    Vec3 p = screenToWorld(s, 1.0f);
    return {origin, normalize(p - origin)};
}

}  // namespace eng
