#pragma once
// A perspective camera. It looks along its object's local +z with y up; screen
// points are pixels with the origin at the top-left corner.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public ComponentT<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    float fieldOfView = 50.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color background = Color::rgb(0x87ceeb);

    // The first active, enabled camera tagged "MainCamera" (or any camera).
    static Camera* main();

    // World point to screen: x, y in pixels, z the distance along the view axis
    // (negative or below nearPlane means behind the camera).
    Vec3 worldToScreen(Vec3 world) const;
    Vec3 worldToView(Vec3 world) const;  // camera space: x right, y up, z forward
    Ray screenPointToRay(Vec2 screen) const;
    // The point of the screen at a distance along the view axis.
    Vec3 screenToWorld(Vec2 screen, float depth) const;
    float focalPixels() const;  // pixels per world unit at distance 1

    void awake() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
