#pragma once
// A simple shape drawn by the scene renderer, sized by its object's transform
// (a unit shape scaled by the world scale). The material's main texture can be
// swapped at run time, and its offset scrolled.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

enum class MeshShape { Box, Quad, Sphere, Cylinder, Cone, Disc };

struct Material {
    Color color{1, 1, 1, 1};
    std::string mainTexture;  // image name (generated or assets/Textures/NAME.png); empty: none
    Vec2 textureOffset{};
    Vec2 textureScale{1, 1};
    bool unlit = false;       // no shading (screens, emissive lights)
};

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshShape shape = MeshShape::Box;
    Material material;
    std::string sortingLayer = "Default";
    int segments = 12;  // round shapes

    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
