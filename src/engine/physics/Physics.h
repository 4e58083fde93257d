#pragma once
// Ray casts against the box colliders of the running scene. The scene is
// walked on each cast (casts come from taps, a few per frame at most), so
// several runtimes can live side by side without a shared registry.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Camera.h"

namespace eng {

class BoxCollider;
class GameObject;
class Scene;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    Vec3 normal;         // world space, facing the ray
    float distance = 0;  // along the ray from its origin
    GameObject* gameObject() const;
};

struct Physics {
    static constexpr int kAllLayers = ~0;

    // The nearest hit within maxDistance of an enabled collider on an object
    // active in the hierarchy whose layer's bit is set in layerMask.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, int layerMask = kAllLayers);
    static std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray, float maxDistance,
                                             int layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(Scene& scene, const Ray& ray, float maxDistance,
                                              int layerMask = kAllLayers);
    // The bit of a named layer ("Clickable Objects"); 0 (and a log line) for an unknown name.
    static int layerMaskOf(const std::string& layerName);
};

// The ray's distance to an oriented box given by a world matrix and the box in
// its local space; nullopt when it misses. Exposed for tests.
std::optional<float> rayBoxDistance(const Ray& ray, const Mat4& world, Vec3 center, Vec3 size,
                                    Vec3* normalOut = nullptr);

}  // namespace eng
