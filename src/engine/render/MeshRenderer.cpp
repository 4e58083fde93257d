/*
 * Turns scene data into the renderer's shape, material and sorting settings. load looks the shape
 * name up through parseMeshShape and fills the material through readMaterial, which particle
 * systems use as well.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/SceneData.h"

namespace eng {

int sortingLayerRank(const std::string& layer) {
    if (layer == "Background") return 0;
    if (layer == "Foreground") return 2;
    if (layer == "UILayer") return kUiSortingLayerRank;
    return 1;
}

bool parseMeshShape(const std::string& name, MeshShape& out) {
    static constexpr std::pair<const char*, MeshShape> kShapes[] = {
        {"Box", MeshShape::Box},       {"Cube", MeshShape::Box},          {"Quad", MeshShape::Quad},
        {"Sphere", MeshShape::Sphere}, {"Cylinder", MeshShape::Cylinder}, {"Cone", MeshShape::Cone},
        {"Disc", MeshShape::Disc}};
    // Names match exactly, including case. On failure out is left untouched, so the caller keeps
    // the shape it had.
    for (auto& [n, s] : kShapes)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

void readMaterial(const Json& d, Material& m) {
    read(d, "color", m.color);
    read(d, "mainTexture", m.mainTexture);
    read(d, "textureOffset", m.textureOffset);
    read(d, "textureScale", m.textureScale);
    read(d, "unlit", m.unlit);
    read(d, "outline", m.outline);
    read(d, "outlineColor", m.outlineColor);
    // A negative outline width counts as no outline.
    m.outline = std::max(0.0f, m.outline);
}

void MeshRenderer::load(const Json& d, SceneLoader&) {
    if (auto it = d.find("shape"); it != d.end() && it->is_string()) {
        std::string name = it->get<std::string>();
        if (!parseMeshShape(name, shape))
            spdlog::warn("MeshRenderer \"{}\": unknown shape \"{}\", drawing a box", gameObject()->path(), name);
    }
    // The material may be an object of its own or written inline.
    readMaterial(d, material);
    // Read after the inline fields, so a value in the nested object wins when both are given.
    if (auto it = d.find("material"); it != d.end() && it->is_object()) readMaterial(*it, material);
    read(d, "sortingLayer", sortingLayer);
    read(d, "sortingOrder", sortingOrder);
    read(d, "segments", segments);
    // The same range buildMesh clamps to, so the stored count is the one that would be built.
    segments = std::clamp(segments, 3, 64);
}

}  // namespace eng
