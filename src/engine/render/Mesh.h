#pragma once
// The unit shapes of MeshRenderer as indexed triangles with normals and texture
// coordinates. Sizes: Box 1x1x1 centred; Quad 1x1 in the XY plane facing -z;
// Sphere radius 0.5; Cylinder and Cone height 1 (y from -0.5 to 0.5), radius
// 0.5; Disc radius 0.5 in the XY plane facing -z. Texture v grows downwards
// like image rows. Every triangle winds so that cross(b - a, c - a) points out
// of the shape.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

Mesh buildMesh(MeshShape shape, int segments);
// Built once per shape and segment count (3..64), then shared.
const Mesh& unitMesh(MeshShape shape, int segments);

}  // namespace eng
