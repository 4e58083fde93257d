#include "engine/sdl/WorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureCamera.h"
#include "engine/sdl/TextureCache.h"

namespace eng::sdl {

namespace {

// The look: a warm sun from the upper left, behind the viewer, over a cool
// sky-coloured ambient; surfaces seen edge-on darken a little, which draws
// soft outlines around round shapes.
const Vec3 kSunDirection = normalize(Vec3{-0.35f, 0.85f, -0.45f});  // towards the sun
constexpr Color kAmbient{0.60f, 0.60f, 0.66f, 1};
constexpr Color kSun{0.48f, 0.44f, 0.36f, 1};
constexpr float kRimDarkening = 0.22f;

constexpr float kGuardBand = 4.0f;   // clip only what reaches this far outside the view
constexpr float kDepthSplit = 0.3f;  // split triangles deeper than this share of their distance
constexpr int kMaxSplitLevel = 3;
constexpr int kMaxTiles = 16;  // a texture repeated more often than this is not tiled
constexpr float kAffineErrorPixels = 6.0f;
constexpr std::size_t kMaxPieces = 48;  // shapes are cut and lit in this many parts at most
constexpr std::size_t kMaxPieceTris = std::size_t{1} << 24;
constexpr std::size_t kMaxRanges = 16;       // the drawing order is merged in this many shares at most
constexpr std::size_t kTrisPerRange = 1024;  // and not in shares smaller than this
constexpr std::size_t kSampleStep = 32;      // every 32nd key of a piece helps to choose the shares
static_assert(kMaxPieces + 1 < 256, "the sort keys number the pieces in 8 bits");

std::uint32_t flipSign(int v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; }

std::uint32_t nearFirst(float d) {
    if (d == 0) d = 0;  // -0 and 0 are the same depth
    std::uint32_t u;
    std::memcpy(&u, &d, sizeof u);
    std::uint32_t ascending = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return ~ascending;  // far ones first
}

float det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Rotation part of the inverse transpose: turns object normals into world normals.
struct NormalMatrix {
    float a[3][3];
    explicit NormalMatrix(const Mat4& m) {
        Mat4 inv = m.inverse();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) a[r][c] = inv.at(c, r);
    }
    Vec3 operator()(Vec3 n) const {
        return {a[0][0] * n.x + a[0][1] * n.y + a[0][2] * n.z, a[1][0] * n.x + a[1][1] * n.y + a[1][2] * n.z,
                a[2][0] * n.x + a[2][1] * n.y + a[2][2] * n.z};
    }
};

Color shade(Color albedo, Vec3 worldNormal, Vec3 viewNormal, Vec3 viewPos) {
    float ndl = dot(worldNormal, kSunDirection);
    float k = 0.5f + 0.5f * ndl;  // wrapped light: soft terminator, no black sides
    float diffuse = k * k;
    Vec3 toEye = normalize(-viewPos);
    float facing = std::clamp(dot(viewNormal, toEye), 0.0f, 1.0f);
    float rim = 1.0f - facing;
    float edge = 1.0f - kRimDarkening * rim * rim;
    return {albedo.r * (kAmbient.r + kSun.r * diffuse) * edge, albedo.g * (kAmbient.g + kSun.g * diffuse) * edge,
            albedo.b * (kAmbient.b + kSun.b * diffuse) * edge, albedo.a};
}

}  // namespace

void WorldGeometry::collect(Scene& scene) {
    meshes.clear();
    systems.clear();
    stack.clear();
    for (auto& root : scene.sceneRoot()->children()) stack.push_back(root.get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->isDestroyed()) continue;  // the whole subtree is hidden
        for (auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) meshes.push_back(m);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) systems.push_back(p);
        }
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

// A picture shows the subject's shapes; particles are left out, being moments of it.
void WorldGeometry::collectSubject(GameObject& root) {
    meshes.clear();
    systems.clear();
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if ((o != &root && !o->activeSelf()) || o->isDestroyed()) continue;
        for (auto& c : o->components())
            if (auto* m = c->enabled() ? dynamic_cast<MeshRenderer*>(c.get()) : nullptr) meshes.push_back(m);
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

Vec2 WorldGeometry::projectPoint(Vec3 v) const {
    return {(cx + v.x * focal / v.z) * sx, (cy - v.y * focal / v.z) * sy};
}

void WorldGeometry::pushTri(Out& o, const SVert& a, const SVert& b, const SVert& c, const Style& st) const {
    // A broken transform (a scale of NaN) draws nothing rather than garbage.
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y + a.u + a.v + b.u + b.v + c.u + c.v)) return;
    if (o.tris.size() >= kMaxPieceTris) return;  // the sort keys number them in 24 bits
    Tri t;
    t.depth = st.fixedDepth ? st.depth : (a.z + b.z + c.z) * (1.0f / 3.0f);
    t.layer = st.layer;
    t.order = st.order;
    t.tex = st.tex;
    t.blend = st.blend;
    t.wrap = false;
    t.first = static_cast<std::uint32_t>(o.verts.size());
    for (const SVert* s : {&a, &b, &c}) {
        if (st.tex && (s->u < -1e-4f || s->u > 1.0001f || s->v < -1e-4f || s->v > 1.0001f)) t.wrap = true;
        o.verts.push_back({s->x, s->y, 1.0f / std::max(s->z, 1e-6f), s->u, s->v, s->c.r, s->c.g, s->c.b, s->c.a});
    }
    o.tris.push_back(t);
}

// Repeats a texture outside 0..1 by cutting the polygon at whole texture
// coordinates (SDL clamps them) and shifting each piece into 0..1.
void WorldGeometry::tile(Out& o, const SVert* poly, int n, const Style& st) const {
    float umin = poly[0].u, umax = umin, vmin = poly[0].v, vmax = vmin;
    for (int i = 1; i < n; ++i) {
        umin = std::min(umin, poly[i].u);
        umax = std::max(umax, poly[i].u);
        vmin = std::min(vmin, poly[i].v);
        vmax = std::max(vmax, poly[i].v);
    }
    float ku = std::floor(umin + 1e-4f), kv = std::floor(vmin + 1e-4f);
    bool cutU = umax > ku + 1.0f + 1e-4f, cutV = vmax > kv + 1.0f + 1e-4f;
    if (cutU || cutV) {
        bool alongU = cutU;
        float k = alongU ? ku + 1.0f : kv + 1.0f;
        SVert lo[16], hi[16];
        int nl = 0, nh = 0;
        for (int i = 0; i < n && nl < 15 && nh < 15; ++i) {
            const SVert& a = poly[i];
            const SVert& b = poly[(i + 1) % n];
            float da = (alongU ? a.u : a.v) - k, db = (alongU ? b.u : b.v) - k;
            if (da <= 0) lo[nl++] = a;
            if (da >= 0) hi[nh++] = a;
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                float t = da / (da - db);
                SVert m{
                    a.x + (b.x - a.x) * t,
                    a.y + (b.y - a.y) * t,
                    a.z + (b.z - a.z) * t,
                    {static_cast<Uint8>(a.c.r + (b.c.r - a.c.r) * t), static_cast<Uint8>(a.c.g + (b.c.g - a.c.g) * t),
                     static_cast<Uint8>(a.c.b + (b.c.b - a.c.b) * t), static_cast<Uint8>(a.c.a + (b.c.a - a.c.a) * t)},
                    a.u + (b.u - a.u) * t,
                    a.v + (b.v - a.v) * t};
                if (alongU) m.u = k;
                else m.v = k;
                lo[nl++] = m;
                hi[nh++] = m;
            }
        }
        if (nl >= 3) tile(o, lo, nl, st);
        if (nh >= 3) tile(o, hi, nh, st);
        return;
    }
    SVert shifted[16];
    for (int i = 0; i < n; ++i) {
        shifted[i] = poly[i];
        shifted[i].u = std::clamp(poly[i].u - ku, 0.0f, 1.0f);
        shifted[i].v = std::clamp(poly[i].v - kv, 0.0f, 1.0f);
    }
    for (int i = 1; i + 1 < n; ++i) pushTri(o, shifted[0], shifted[i], shifted[i + 1], st);
}

void WorldGeometry::emitProjected(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st) const {
    SVert s[3];
    const VVert* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        Vec2 p = projectPoint(v[i]->p);
        s[i] = {p.x,
                p.y,
                v[i]->p.z,
                toSdl(v[i]->c),
                v[i]->uv.x * st.uvScale.x + st.uvOffset.x,
                v[i]->uv.y * st.uvScale.y + st.uvOffset.y};
    }
    if (st.tex && !soft) {
        // SDL clamps texture coordinates: repeat by cutting.
        float umin = std::min({s[0].u, s[1].u, s[2].u}), umax = std::max({s[0].u, s[1].u, s[2].u});
        float vmin = std::min({s[0].v, s[1].v, s[2].v}), vmax = std::max({s[0].v, s[1].v, s[2].v});
        bool inside = umin >= -1e-4f && umax <= 1.0001f && vmin >= -1e-4f && vmax <= 1.0001f;
        if (!inside && umax - umin <= kMaxTiles && vmax - vmin <= kMaxTiles) {
            tile(o, s, 3, st);
            return;
        }
    }
    pushTri(o, s[0], s[1], s[2], st);
}

WorldGeometry::VVert WorldGeometry::mid(const VVert& a, const VVert& b) {
    return {(a.p + b.p) * 0.5f,
            {(a.c.r + b.c.r) * 0.5f, (a.c.g + b.c.g) * 0.5f, (a.c.b + b.c.b) * 0.5f, (a.c.a + b.c.a) * 0.5f},
            {(a.uv.x + b.uv.x) * 0.5f, (a.uv.y + b.uv.y) * 0.5f}};
}

// Deep triangles (a floor, a long wall) are cut smaller, so that the
// back-to-front order holds against the shapes standing on them and the
// texture follows the perspective.
void WorldGeometry::subdivide(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st,
                              int level) const {
    float zmin = std::min({a.p.z, b.p.z, c.p.z}), zmax = std::max({a.p.z, b.p.z, c.p.z});
    bool split = zmax - zmin > kDepthSplit * zmin + 0.05f;
    if (!split && st.tex && !soft && level < kMaxSplitLevel + 1) {
        // Without perspective correction the texture bends by about the
        // depth ratio times the size on screen.
        float edge = std::max({length(a.p - b.p), length(b.p - c.p), length(c.p - a.p)});
        split = (zmax - zmin) / zmin * edge * focal / zmin > kAffineErrorPixels;
        if (split && level >= kMaxSplitLevel + 1) split = false;
    }
    if (split && level < kMaxSplitLevel + (st.tex && !soft ? 1 : 0)) {
        VVert ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        subdivide(o, a, ab, ca, st, level + 1);
        subdivide(o, ab, b, bc, st, level + 1);
        subdivide(o, ca, bc, c, st, level + 1);
        subdivide(o, ab, bc, ca, st, level + 1);
        return;
    }
    emitProjected(o, a, b, c, st);
}

// Clips against the near plane and a wide guard band around the view.
void WorldGeometry::clipAndEmit(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st) const {
    const VVert* v[3] = {&a, &b, &c};
    // Whole triangle outside one side of the view: nothing to draw.
    auto outside = [&](auto f) { return f(*v[0]) && f(*v[1]) && f(*v[2]); };
    if (outside([&](const VVert& p) { return p.p.z < nearZ; })) return;
    if (outside([&](const VVert& p) { return p.p.z > farZ; })) return;
    if (outside([&](const VVert& p) { return p.p.x > fx * p.p.z; })) return;
    if (outside([&](const VVert& p) { return p.p.x < -fx * p.p.z; })) return;
    if (outside([&](const VVert& p) { return p.p.y > fy * p.p.z; })) return;
    if (outside([&](const VVert& p) { return p.p.y < -fy * p.p.z; })) return;
    float gx = fx * kGuardBand, gy = fy * kGuardBand;
    auto planes = [&](const VVert& p, int i) {
        switch (i) {
            case 0: return p.p.z - nearZ;
            case 1: return gx * p.p.z - p.p.x;
            case 2: return gx * p.p.z + p.p.x;
            case 3: return gy * p.p.z - p.p.y;
            default: return gy * p.p.z + p.p.y;
        }
    };
    bool needs = false;
    for (int i = 0; i < 5 && !needs; ++i)
        for (const VVert* p : v)
            if (planes(*p, i) < 0) needs = true;
    if (!needs) {
        subdivide(o, a, b, c, st, 0);
        return;
    }
    VVert poly[12] = {a, b, c}, next[12];
    int n = 3;
    for (int i = 0; i < 5 && n >= 3; ++i) {
        int m = 0;
        for (int k = 0; k < n && m < 11; ++k) {
            const VVert& p = poly[k];
            const VVert& q = poly[(k + 1) % n];
            float dp = planes(p, i), dq = planes(q, i);
            if (dp >= 0) next[m++] = p;
            if ((dp >= 0) != (dq >= 0)) {
                float t = dp / (dp - dq);
                next[m++] = {
                    lerp(p.p, q.p, t),
                    {lerp(p.c.r, q.c.r, t), lerp(p.c.g, q.c.g, t), lerp(p.c.b, q.c.b, t), lerp(p.c.a, q.c.a, t)},
                    {lerp(p.uv.x, q.uv.x, t), lerp(p.uv.y, q.uv.y, t)}};
            }
        }
        std::copy(next, next + m, poly);
        n = m;
    }
    for (int k = 1; k + 1 < n; ++k) subdivide(o, poly[0], poly[k], poly[k + 1], st, 0);
}

// Transforms, lights and culls one mesh. hull: the outline shell (front
// faces culled instead of back faces, unless the shape is flat).
void WorldGeometry::emitMesh(Out& out, const Mesh& mesh, const Mat4& objToView, const Mat4& objToWorld, Color base,
                             bool unlit, bool cullFront, const Style& st) const {
    float det = det3(objToWorld);
    if (std::fabs(det) < 1e-12f) return;  // scaled to nothing
    float sign = det < 0 ? -1.0f : 1.0f;
    NormalMatrix toWorld(objToWorld);
    NormalMatrix toView(view);  // the view has no scale: its normal matrix is its rotation
    std::vector<VVert>& scratch = out.scratch;
    scratch.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& mv = mesh.vertices[i];
        VVert& o = scratch[i];
        o.p = objToView.transformPoint(mv.position);
        o.uv = mv.uv;
        if (unlit) {
            o.c = base;
        } else {
            Vec3 nw = normalize(toWorld(mv.normal));
            o.c = shade(base, nw, normalize(toView(nw)), o.p);
        }
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const VVert& a = scratch[mesh.indices[i]];
        const VVert& b = scratch[mesh.indices[i + 1]];
        const VVert& c = scratch[mesh.indices[i + 2]];
        Vec3 nf = cross(b.p - a.p, c.p - a.p) * sign;
        bool front = dot(nf, a.p) < 0;
        if (front == cullFront) continue;
        clipAndEmit(out, a, b, c, st);
    }
}

void WorldGeometry::drawMeshRenderer(const Prepared& pm, Out& o) const {
    MeshRenderer& mr = *pm.renderer;
    const Mesh& mesh = *pm.mesh;
    const Material& mat = mr.material;
    if (mat.color.a <= 0.002f) return;
    Mat4 world = mr.gameObject()->worldMatrix();
    Style st;
    st.layer = sortingLayerRank(mr.sortingLayer);
    st.order = mr.sortingOrder;
    const TextureInfo* ti = pm.texture;
    st.tex = ti;
    st.blend = mat.color.a < 0.999f || (ti && !ti->opaque);
    st.uvScale = mat.textureScale;
    st.uvOffset = mat.textureOffset;
    bool flat = mr.shape == MeshShape::Quad || mr.shape == MeshShape::Disc;
    if (mat.outline > 0) {
        // The shell: the shape grown by the outline on every side, drawn in
        // the outline colour behind the shape.
        Vec3 s{length(world.transformVector({1, 0, 0})), length(world.transformVector({0, 1, 0})),
               length(world.transformVector({0, 0, 1}))};
        auto grow = [&](float axis) { return axis > 1e-6f ? 1.0f + 2.0f * mat.outline / axis : 1.0f; };
        Mat4 hullWorld = world * Mat4::scaling({grow(s.x), grow(s.y), flat ? 1.0f : grow(s.z)});
        Style hs = st;
        hs.tex = nullptr;
        Color oc = mat.outlineColor;
        oc.a *= mat.color.a;
        hs.blend = oc.a < 0.999f;
        // Sorted as one piece just behind the shape's farthest point:
        // triangle by triangle, the shell's sides would poke through the
        // shape's own faces near its silhouette.
        Mat4 hullView = view * hullWorld;
        float far = -1e30f;
        for (int k = 0; k < 8; ++k) {
            Vec3 corner{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, flat ? 0.0f : ((k & 4) ? 0.5f : -0.5f)};
            far = std::max(far, hullView.transformPoint(corner).z);
        }
        hs.fixedDepth = true;
        hs.depth = far + 1e-4f;
        emitMesh(o, mesh, hullView, hullWorld, oc, true, !flat, hs);
    }
    emitMesh(o, mesh, view * world, world, mat.color, mat.unlit, false, st);
    if (const Material* ov = mr.overlay.get(); ov && ov->color.a > 0.002f) {
        // Same depths as the shape's own triangles, made later: each sorts
        // right after the one it covers.
        Style os = st;
        os.tex = nullptr;
        os.blend = ov->color.a < 0.999f;
        emitMesh(o, mesh, view * world, world, ov->color, ov->unlit, false, os);
    }
}

void WorldGeometry::drawParticles(Out& o, ParticleSystem& ps) {
    if (ps.particleCount() == 0) return;
    Style st;
    st.layer = sortingLayerRank(ps.sortingLayer);
    st.order = ps.sortingOrder;
    st.blend = true;
    const TextureInfo* ti = ps.material.mainTexture.empty() ? nullptr
                                                            : textures.get(ps.material.mainTexture, "Textures");
    st.tex = ti ? static_cast<const DrawImage*>(ti) : &textures.softDot();
    Mat4 toView = ps.worldSpace ? view : view * ps.gameObject()->worldMatrix();
    for (const Particle& p : ps.particles()) {
        Vec3 c = toView.transformPoint(p.position);
        if (c.z < nearZ || c.z > farZ) continue;
        float h = 0.5f * ps.sizeOf(p);
        if (h <= 0) continue;
        if (std::fabs(c.x) - h > fx * c.z || std::fabs(c.y) - h > fy * c.z) continue;
        Color col = ps.colorOf(p);
        if (col.a <= 0.002f) continue;
        SDL_Color sc = toSdl(col);
        float ca = std::cos(p.rotation * kDeg2Rad) * h, sa = std::sin(p.rotation * kDeg2Rad) * h;
        // Corners top-left, top-right, bottom-right, bottom-left in view space.
        const Vec2 off[4] = {{-ca - sa, -sa + ca}, {ca - sa, sa + ca}, {ca + sa, sa - ca}, {-ca + sa, -sa - ca}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SVert q[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 s = projectPoint({c.x + off[i].x, c.y + off[i].y, c.z});
            q[i] = {s.x, s.y, c.z, sc, uv[i].x, uv[i].y};
        }
        pushTri(o, q[0], q[1], q[2], st);
        pushTri(o, q[0], q[2], q[3], st);
    }
}

// Layer, then order, then far to near, then as emitted: packed into two
// numbers per triangle, which sort much faster than the triangles do.
void WorldGeometry::sortPiece(Out& o, std::uint32_t piece) const {
    o.keys.resize(o.tris.size());
    o.over = 0;
    for (std::size_t i = 0; i < o.tris.size(); ++i) {
        const Tri& t = o.tris[i];
        if (t.layer >= kUiSortingLayerRank) ++o.over;
        o.keys[i] = {
            (static_cast<std::uint64_t>(flipSign(t.layer)) << 32) | flipSign(t.order),
            (static_cast<std::uint64_t>(nearFirst(t.depth)) << 32) | (piece << 24) | static_cast<std::uint32_t>(i)};
    }
    std::sort(o.keys.begin(), o.keys.end());
}

void WorldGeometry::buildWorld(Runtime& rt) {
    styles.clear();
    below = 0;
    Camera* cam = Camera::main();
    haveCamera = cam && cam->gameObject()->scene() == &rt.scene();
    if (!haveCamera) return;
    const GameObject* co = cam->gameObject();
    view = Mat4::trs(co->position(), co->eulerAngles(), Vec3::one()).inverse();
    focal = cam->focalPixels();
    nearZ = std::max(1e-3f, cam->nearPlane);
    farZ = std::max(nearZ + 1e-3f, cam->farPlane);
    fx = cx / focal;
    fy = cy / focal;
    collect(rt.scene());
    sortCollected();
}

void WorldGeometry::buildPicture(const PictureCamera& cam, float targetHeight) {
    styles.clear();
    below = 0;
    haveCamera = cam.subject && !cam.subject->isDestroyed();
    if (!haveCamera) return;
    view = cam.viewMatrix();
    focal = 0.5f * targetHeight / std::tan(0.5f * std::clamp(cam.fieldOfView, 1.0f, 179.0f) * kDeg2Rad);
    nearZ = std::max(1e-3f, cam.nearPlane);
    farZ = std::max(nearZ + 1e-3f, cam.farPlane);
    fx = cx / focal;
    fy = cy / focal;
    collectSubject(*cam.subject);
    sortCollected();
}

void WorldGeometry::sortCollected() {
    // The shared caches (meshes, textures) are asked here, in order; the
    // shapes are then cut, lit and sorted in pieces on the filler's threads,
    // each into its own buffers, and merged in shares of the drawing order:
    // the same triangles in the same order as one thread would make.
    prepared.clear();
    for (MeshRenderer* m : meshes) {
        if (m->material.color.a <= 0.002f) continue;
        const Material& mat = m->material;
        prepared.push_back({m, &unitMesh(m->shape, m->segments),
                            mat.mainTexture.empty() ? nullptr : textures.get(mat.mainTexture, "Textures")});
    }
    int pieces = static_cast<int>(std::min<std::size_t>(prepared.size(), parallel ? kMaxPieces : 1));
    if (static_cast<int>(outs.size()) < pieces + 1) outs.resize(static_cast<std::size_t>(pieces) + 1);
    // Pieces of about equal work: the shapes' corners and faces (twice for an outline).
    work.resize(prepared.size() + 1);
    work[0] = 0;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const Prepared& pm = prepared[i];
        std::size_t w = pm.mesh->vertices.size() + pm.mesh->indices.size();
        std::size_t times = 1 + (pm.renderer->material.outline > 0) + (pm.renderer->overlay != nullptr);
        work[i + 1] = work[i] + times * w + 1;
    }
    auto piece = [&](int k) {
        Out& o = outs[static_cast<std::size_t>(k)];
        o.verts.clear();
        o.tris.clear();
        // The shapes whose work starts in this piece's share.
        auto at = [&](int j) {
            std::size_t share = work.back() * static_cast<std::size_t>(j) / static_cast<std::size_t>(pieces);
            return j == pieces
                       ? prepared.size()
                       : static_cast<std::size_t>(std::lower_bound(work.begin(), work.end() - 1, share) - work.begin());
        };
        std::size_t from = at(k), to = at(k + 1);
        for (std::size_t i = from; i < to; ++i) drawMeshRenderer(prepared[i], o);
        sortPiece(o, static_cast<std::uint32_t>(k));
    };
    if (pieces > 1) parallel(pieces, piece);
    else if (pieces == 1) piece(0);
    const std::size_t nOuts = static_cast<std::size_t>(pieces) + 1;
    Out& last = outs[nOuts - 1];
    last.verts.clear();
    last.tris.clear();
    for (ParticleSystem* p : systems) drawParticles(last, *p);
    sortPiece(last, static_cast<std::uint32_t>(pieces));
    std::size_t total = 0, over = 0;
    for (std::size_t k = 0; k < nOuts; ++k) {
        total += outs[k].keys.size();
        over += outs[k].over;
    }
    below = total - over;
    stats.triangles = static_cast<int>(total);
    // Shares of about equal size, split at keys sampled from the pieces.
    std::size_t nRanges = parallel ? std::clamp<std::size_t>(total / kTrisPerRange, 1, kMaxRanges) : 1;
    samples.clear();
    if (nRanges > 1) {
        for (std::size_t k = 0; k < nOuts; ++k)
            for (std::size_t i = kSampleStep / 2; i < outs[k].keys.size(); i += kSampleStep)
                samples.push_back(outs[k].keys[i]);
        std::sort(samples.begin(), samples.end());
        nRanges = std::clamp<std::size_t>(std::min(nRanges, samples.size()), 1, kMaxRanges);
    }
    if (ranges.size() < nRanges) ranges.resize(nRanges);
    // bounds[k * (nRanges + 1) + r]: the first key of piece k in share r.
    bounds.assign(nOuts * (nRanges + 1), 0);
    for (std::size_t k = 0; k < nOuts; ++k) {
        const std::vector<SortKey>& keys = outs[k].keys;
        std::size_t* b = &bounds[k * (nRanges + 1)];
        for (std::size_t r = 1; r < nRanges; ++r)
            b[r] = static_cast<std::size_t>(
                std::lower_bound(keys.begin(), keys.end(), samples[r * samples.size() / nRanges]) - keys.begin());
        b[nRanges] = keys.size();
    }
    std::size_t start = 0;
    for (std::size_t r = 0; r < nRanges; ++r) {
        ranges[r].start = start;
        for (std::size_t k = 0; k < nOuts; ++k)
            start += bounds[k * (nRanges + 1) + r + 1] - bounds[k * (nRanges + 1) + r];
    }
    worldVerts.resize(below * 3);
    overVerts.resize(over * 3);
    styles.resize(total);
    auto merge = [&](int ri) {
        auto r = static_cast<std::size_t>(ri);
        Range& range = ranges[r];
        range.keys.clear();
        for (std::size_t k = 0; k < nOuts; ++k) {
            const std::vector<SortKey>& keys = outs[k].keys;
            const std::size_t* b = &bounds[k * (nRanges + 1)];
            range.keys.insert(range.keys.end(), keys.begin() + static_cast<std::ptrdiff_t>(b[r]),
                              keys.begin() + static_cast<std::ptrdiff_t>(b[r + 1]));
        }
        std::sort(range.keys.begin(), range.keys.end());
        std::size_t j = range.start;
        for (const SortKey& key : range.keys) {
            const Out& o = outs[(key.lo >> 24) & 0xffu];
            const Tri& t = o.tris[key.lo & 0xffffffu];
            RasterVertex* to = j < below ? &worldVerts[j * 3] : &overVerts[(j - below) * 3];
            std::copy(&o.verts[t.first], &o.verts[t.first] + 3, to);
            styles[j] = {t.tex, t.blend, t.wrap};
            ++j;
        }
    };
    if (nRanges > 1) parallel(static_cast<int>(nRanges), merge);
    else merge(0);
}

// Draws the sorted world triangles of layers below (or, with over, at) the interface's.
void WorldGeometry::drawWorld(bool over) {
    const std::size_t from = over ? below : 0, to = over ? styles.size() : below;
    if (from >= to) return;
    std::uint32_t base;
    if (!over && list.verts.empty()) {
        // The list's buffer comes back as next frame's.
        list.verts.swap(worldVerts);
        base = 0;
    } else {
        std::vector<RasterVertex>& src = over ? overVerts : worldVerts;
        base = static_cast<std::uint32_t>(list.verts.size());
        list.verts.insert(list.verts.end(), src.begin(), src.begin() + static_cast<std::ptrdiff_t>((to - from) * 3));
    }
    for (std::size_t i = from; i < to;) {
        std::size_t j = i + 1;
        while (j < to && styles[j] == styles[i]) ++j;
        list.useAt(styles[i].tex, styles[i].blend, true, styles[i].wrap,
                   base + static_cast<std::uint32_t>((i - from) * 3));
        list.cmds.back().count += static_cast<std::uint32_t>((j - i) * 3);
        i = j;
    }
}

}  // namespace eng::sdl
