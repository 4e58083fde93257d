#pragma once
// A simple shape drawn by the scene renderer, sized by its object's transform
// (a unit shape scaled by the world scale). The material's main texture can be
// swapped at run time, and its offset scrolled.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

enum class MeshShape { Box, Quad, Sphere, Cylinder, Cone, Disc };

struct Material {
    Color color{1, 1, 1, 1};
    std::string mainTexture;  // image name (generated or assets/Textures/NAME.png); empty: none
    Vec2 textureOffset{};
    Vec2 textureScale{1, 1};
    bool unlit = false;  // no shading (screens, emissive lights)
    // A cartoon outline drawn around the shape (world units; 0: none).
    float outline = 0.0f;
    Color outlineColor{0.16f, 0.12f, 0.18f, 1};
};

// Drawing layers back to front: "Background", "Default", "Foreground", then
// "UILayer", which draws over the interface. Unknown names draw as "Default".
int sortingLayerRank(const std::string& layer);
constexpr int kUiSortingLayerRank = 3;

// Reads a material from scene data: "color", "mainTexture", "textureOffset",
// "textureScale", "unlit", "outline", "outlineColor".
void readMaterial(const nlohmann::json& data, Material& m);
bool parseMeshShape(const std::string& name, MeshShape& out);

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshShape shape = MeshShape::Box;
    Material material;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;  // within a layer, higher draws later (over nearer shapes)
    int segments = 12;     // round shapes
    // A second material laid over the shape: the same triangles in its
    // colour (its texture is not drawn), right after the shape's own. Shared,
    // so one flash can pulse over several parts; null: none.
    std::shared_ptr<Material> overlay;

    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
