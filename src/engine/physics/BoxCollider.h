#pragma once
// A box-shaped tap target: an oriented box in its object's space (position,
// rotation and scale of the object apply). Ray casts see it while the
// component is enabled and its object is active in the hierarchy.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class BoxCollider : public ComponentT<BoxCollider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    Vec3 center{};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;  // kept for scene data; ray casts hit triggers too

    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
