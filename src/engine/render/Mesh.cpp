/*
 * Generates the unit shapes as indexed triangle lists and caches them. A build function adds
 * vertices to a Builder, which hands back 16-bit indices, and then joins them through tri or quad.
 * Vertices must exist before a triangle uses them, since tri reads their positions and normals to
 * choose the winding. unitMesh is the cached way in; buildMesh makes a fresh copy.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace eng {

namespace {

struct Builder {
    Mesh m;

    std::uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        // The index fits 16 bits because segments are clamped to 64: the largest sphere has 33
        // rows of 65 vertices, 2145 in all.
        return static_cast<std::uint16_t>(m.vertices.size() - 1);
    }
    // Winds the triangle outwards, judged by its vertices' normals.
    void tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& va = m.vertices[a];
        const auto& vb = m.vertices[b];
        const auto& vc = m.vertices[c];
        Vec3 face = cross(vb.position - va.position, vc.position - va.position);
        // Swapping two corners reverses the winding, so callers may pass corners in either order
        // as long as the normals point outwards.
        if (dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners must follow the outline, because the quad is split along the diagonal from a to c.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// A face of the box: outward normal and the "up" seen from outside.
void boxFace(Builder& b, Vec3 n, Vec3 up) {
    // For n = -z and up = +y this gives +x. Both vectors must be unit length and perpendicular, or
    // the face is skewed or missized.
    Vec3 right = cross(n, up);
    Vec3 c = n * 0.5f;
    Vec3 r = right * 0.5f, u = up * 0.5f;
    auto tl = b.vertex(c - r + u, n, {0, 0});
    auto tr = b.vertex(c + r + u, n, {1, 0});
    auto br = b.vertex(c + r - u, n, {1, 1});
    auto bl = b.vertex(c - r - u, n, {0, 1});
    b.quad(tl, tr, br, bl);
}

// Each face gets four vertices of its own, 24 in total, so that normals stay flat and do not blend
// across edges.
void buildBox(Builder& b) {
    boxFace(b, {0, 0, -1}, {0, 1, 0});
    boxFace(b, {0, 0, 1}, {0, 1, 0});
    boxFace(b, {1, 0, 0}, {0, 1, 0});
    boxFace(b, {-1, 0, 0}, {0, 1, 0});
    boxFace(b, {0, 1, 0}, {0, 0, 1});
    boxFace(b, {0, -1, 0}, {0, 0, -1});
}

void buildQuad(Builder& b) {
    Vec3 n{0, 0, -1};
    auto tl = b.vertex({-0.5f, 0.5f, 0}, n, {0, 0});
    auto tr = b.vertex({0.5f, 0.5f, 0}, n, {1, 0});
    auto br = b.vertex({0.5f, -0.5f, 0}, n, {1, 1});
    auto bl = b.vertex({-0.5f, -0.5f, 0}, n, {0, 1});
    b.quad(tl, tr, br, bl);
}

// Angle i of n around y, starting at -z (the side facing a default camera), so
// that the texture's middle faces the viewer.
Vec3 around(int i, int n) {
    // With n = 12, i = 0 gives -z, i = 3 gives -x and i = 6 gives +z.
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    return {-std::sin(a), 0, -std::cos(a)};
}

void buildSphere(Builder& b, int seg) {
    // 9 segments give 5 rings, raised to 6 by the next line; 12 give 6 and stay.
    int rings = std::max(2, (seg + 1) / 2);
    rings += rings & 1;  // an even count puts a ring on the equator: the full width
    std::uint16_t first = static_cast<std::uint16_t>(b.m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        float y = std::cos(theta), s = std::sin(theta);
        // The loop includes i = seg, which repeats the first column's position with u = 1. Without
        // it the last segment would run its texture backwards to u = 0.
        for (int i = 0; i <= seg; ++i) {
            Vec3 d = around(i, seg);
            Vec3 n{d.x * s, y, d.z * s};
            b.vertex(n * 0.5f, n, {static_cast<float>(i) / seg, static_cast<float>(r) / rings});
        }
    }
    auto at = [&](int r, int i) { return static_cast<std::uint16_t>(first + r * (seg + 1) + i); };
    for (int r = 0; r < rings; ++r)
        for (int i = 0; i < seg; ++i) {
            // Next to a pole one triangle of each cell has two corners at the same point, so it is
            // left out. 12 segments and 6 rings give 2 * 12 * 5 = 120 triangles.
            if (r > 0) b.tri(at(r, i), at(r, i + 1), at(r + 1, i + 1));
            if (r < rings - 1) b.tri(at(r, i), at(r + 1, i + 1), at(r + 1, i));
        }
}

// A flat round cap at height y (radius 0.5), normal up or down.
void cap(Builder& b, int seg, float y, Vec3 n) {
    // The cap has its own rim vertices because its normal differs from the side's. The texture is
    // laid flat, with the rim on a circle of radius 0.5 around the image centre, so the rim can
    // wrap with a modulo and needs no repeated column.
    auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint16_t first = static_cast<std::uint16_t>(b.m.vertices.size());
    for (int i = 0; i < seg; ++i) {
        Vec3 d = around(i, seg);
        b.vertex({d.x * 0.5f, y, d.z * 0.5f}, n, {0.5f + d.x * 0.5f, 0.5f + (n.y > 0 ? d.z : -d.z) * 0.5f});
    }
    for (int i = 0; i < seg; ++i)
        b.tri(centre, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + (i + 1) % seg));
}

void buildCylinder(Builder& b, int seg) {
    std::uint16_t first = static_cast<std::uint16_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        Vec3 d = around(i, seg);
        float u = static_cast<float>(i) / seg;
        b.vertex({d.x * 0.5f, 0.5f, d.z * 0.5f}, d, {u, 0});
        b.vertex({d.x * 0.5f, -0.5f, d.z * 0.5f}, d, {u, 1});
    }
    for (int i = 0; i < seg; ++i) {
        // Top and bottom vertices alternate, so column 2 has its top at first + 4 and its bottom
        // at first + 5, followed by the next column's pair.
        auto t0 = static_cast<std::uint16_t>(first + 2 * i), b0 = static_cast<std::uint16_t>(t0 + 1);
        auto t1 = static_cast<std::uint16_t>(t0 + 2), b1 = static_cast<std::uint16_t>(t0 + 3);
        b.quad(t0, t1, b1, b0);
    }
    cap(b, seg, 0.5f, {0, 1, 0});
    cap(b, seg, -0.5f, {0, -1, 0});
}

void buildCone(Builder& b, int seg) {
    // Side normals lean up by the slope (radius 0.5 over height 1).
    auto sideNormal = [](Vec3 d) { return normalize(Vec3{d.x, 0.5f, d.z}); };
    std::uint16_t first = static_cast<std::uint16_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        Vec3 d = around(i, seg);
        b.vertex({d.x * 0.5f, -0.5f, d.z * 0.5f}, sideNormal(d), {static_cast<float>(i) / seg, 1});
    }
    for (int i = 0; i < seg; ++i) {
        // One apex per segment, with the normal of the segment's middle.
        Vec3 mid = normalize(around(i, seg) + around(i + 1, seg));
        // The apex needs a separate normal and u per segment, as a single shared vertex could hold
        // just one of each. The middle direction relies on at least 3 segments: with 2,
        // neighbouring directions would cancel out.
        auto apex = b.vertex({0, 0.5f, 0}, sideNormal(mid), {(i + 0.5f) / seg, 0});
        b.tri(apex, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + i + 1));
    }
    cap(b, seg, -0.5f, {0, -1, 0});
}

void buildDisc(Builder& b, int seg) {
    Vec3 n{0, 0, -1};
    auto centre = b.vertex({0, 0, 0}, n, {0.5f, 0.5f});
    std::uint16_t first = static_cast<std::uint16_t>(b.m.vertices.size());
    for (int i = 0; i < seg; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        float x = std::cos(a) * 0.5f, y = std::sin(a) * 0.5f;
        // y is subtracted because v grows downwards.
        b.vertex({x, y, 0}, n, {0.5f + x, 0.5f - y});
    }
    for (int i = 0; i < seg; ++i)
        b.tri(centre, static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(first + (i + 1) % seg));
}

}  // namespace

Mesh buildMesh(MeshShape shape, int segments) {
    int seg = std::clamp(segments, 3, 64);
    Builder b;
    switch (shape) {
        case MeshShape::Box: buildBox(b); break;
        case MeshShape::Quad: buildQuad(b); break;
        case MeshShape::Sphere: buildSphere(b, seg); break;
        case MeshShape::Cylinder: buildCylinder(b, seg); break;
        case MeshShape::Cone: buildCone(b, seg); break;
        case MeshShape::Disc: buildDisc(b, seg); break;
    }
    // A member of a local is not moved implicitly, so without std::move the vertex and index
    // arrays would be copied.
    return std::move(b.m);
}

const Mesh& unitMesh(MeshShape shape, int segments) {
    static std::map<std::pair<int, int>, std::unique_ptr<Mesh>> cache;
    int seg = std::clamp(segments, 3, 64);
    // Box and Quad ignore the segment count, so they share one key instead of caching equal
    // meshes. Entries are never removed, which keeps returned references valid.
    if (shape == MeshShape::Box || shape == MeshShape::Quad) seg = 0;
    auto& slot = cache[{static_cast<int>(shape), seg}];
    if (!slot) slot = std::make_unique<Mesh>(buildMesh(shape, segments));
    return *slot;
}

}  // namespace eng
