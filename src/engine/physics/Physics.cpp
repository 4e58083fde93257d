/*
 * Casts rays against box colliders by walking the scene tree from its roots. The public casts
 * normalize the ray and pass it to castInto, which filters by active state and layer and asks
 * rayBoxDistance for a distance and normal per box. raycast keeps just the nearest hit, while
 * raycastAll gathers them and sorts afterwards. Hits carry raw collider pointers, so they are
 * usable only while the collider lives.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"

namespace eng {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

void BoxCollider::load(const Json& d, SceneLoader&) {
    read(d, "center", center);
    read(d, "size", size);
    read(d, "isTrigger", isTrigger);
}

std::optional<float> rayBoxDistance(const Ray& ray, const Mat4& world, Vec3 center, Vec3 size, Vec3* normalOut) {
    Mat4 inv = world.inverse();
    for (float v : inv.m)
        if (!std::isfinite(v)) return std::nullopt;  // a box squashed flat by a zero scale
    // The ray in the box's space; distances along it stay world distances.
    Vec3 o = inv.transformPoint(ray.origin) - center;
    // The direction is not normalized again. With a world scale of 2, a ray from z = -5 along +z
    // gets origin -2.5 and direction 0.5, and a unit box is entered at (-0.5 + 2.5) / 0.5 = 4, the
    // world distance.
    Vec3 d = inv.transformVector(ray.direction);
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    const float hh[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them: it misses if it starts outside
        // that slab, otherwise the axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (std::fabs(oo[i]) > hh[i]) return std::nullopt;
            continue;
        }
        float t1 = (-hh[i] - oo[i]) / dd[i];
        float t2 = (hh[i] - oo[i]) / dd[i];
        float s = -1;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The ray is inside the box once it has entered the last slab and until it leaves the
        // first, so tmin takes the largest entry and tmax the smallest exit. On a tie the earlier
        // axis gives the normal.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // A ray that starts inside a box does not hit it (it only leaves).
    if (tmin < 0 || axis < 0) return std::nullopt;
    if (normalOut) {
        float n[3] = {0, 0, 0};
        n[axis] = sign;
        // Normals go through the inverse transpose.
        Vec3 w{inv.at(0, 0) * n[0] + inv.at(1, 0) * n[1] + inv.at(2, 0) * n[2],
               inv.at(0, 1) * n[0] + inv.at(1, 1) * n[1] + inv.at(2, 1) * n[2],
               inv.at(0, 2) * n[0] + inv.at(1, 2) * n[1] + inv.at(2, 2) * n[2]};
        *normalOut = normalize(w);
    }
    return tmin;
}

namespace {

void castInto(GameObject* o, const Ray& ray, float maxDistance, int mask, std::vector<RaycastHit>& out,
              bool nearestOnly) {
    // Returning here skips the children too, so an inactive parent hides its whole subtree.
    if (!o->activeSelf() || o->isDestroyed()) return;
    // The range is checked before the shift, because shifting an int by a negative count or by 32
    // is undefined.
    bool layerOn = o->layer() >= 0 && o->layer() < 32 && (mask & (1 << o->layer())) != 0;
    if (layerOn) {
        bool haveWorld = false;
        Mat4 world;
        for (auto& c : o->components()) {
            auto* box = dynamic_cast<BoxCollider*>(c.get());
            if (!box || !box->enabled()) continue;
            if (!haveWorld) {
                world = o->worldMatrix();
                haveWorld = true;
            }
            Vec3 n;
            auto t = rayBoxDistance(ray, world, box->center, box->size, &n);
            if (!t || *t > maxDistance) continue;
            RaycastHit h{box, ray.origin + ray.direction * *t, n, *t};
            // In this mode out holds at most one entry. The strict comparison keeps the first box
            // met when distances are equal.
            if (nearestOnly && !out.empty()) {
                if (h.distance < out.front().distance) out.front() = h;
            } else {
                out.push_back(h);
            }
        }
    }
    // Children are visited even when this object's layer is masked out, since each is tested
    // against its own layer.
    for (auto& ch : o->children()) castInto(ch.get(), ray, maxDistance, mask, out, nearestOnly);
}

Ray unitRay(const Ray& r) { return {r.origin, normalize(r.direction)}; }

}  // namespace

std::optional<RaycastHit> Physics::raycast(Scene& scene, const Ray& ray, float maxDistance, int mask) {
    std::vector<RaycastHit> hits;
    Ray r = unitRay(ray);
    if (length(r.direction) == 0) return std::nullopt;
    for (GameObject* root : scene.roots()) castInto(root, r, maxDistance, mask, hits, true);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, int mask) {
    if (!Runtime::exists()) return std::nullopt;
    return raycast(Runtime::get().scene(), ray, maxDistance, mask);
}

std::vector<RaycastHit> Physics::raycastAll(Scene& scene, const Ray& ray, float maxDistance, int mask) {
    std::vector<RaycastHit> hits;
    Ray r = unitRay(ray);
    if (length(r.direction) == 0) return hits;
    for (GameObject* root : scene.roots()) castInto(root, r, maxDistance, mask, hits, false);
    // The stable sort leaves hits at equal distance in walking order, parents before their
    // children.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

int Physics::layerMaskOf(const std::string& name) {
    try {
        int layer = layerFromName(name);
        // Layer 5 gives 32. A mask of 0 matches no layer, so a cast with it finds nothing.
        return layer >= 0 && layer < 32 ? 1 << layer : 0;
    } catch (const std::exception& e) {
        spdlog::warn("ray cast: {}", e.what());
        return 0;
    }
}

}  // namespace eng
