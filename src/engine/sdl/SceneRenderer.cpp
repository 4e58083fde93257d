#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdl/SoftRaster.h"
#include "engine/sdl/Targets.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace eng::sdl {

namespace {

// The look: a warm sun from the upper left, behind the viewer, over a cool
// sky-coloured ambient; surfaces seen edge-on darken a little, which draws
// soft outlines around round shapes.
const Vec3 kSunDirection = normalize(Vec3{-0.35f, 0.85f, -0.45f});  // towards the sun
constexpr Color kAmbient{0.60f, 0.60f, 0.66f, 1};
constexpr Color kSun{0.48f, 0.44f, 0.36f, 1};
constexpr float kRimDarkening = 0.22f;
constexpr Color kNoCameraBackground{0.12f, 0.13f, 0.2f, 1};

constexpr float kGuardBand = 4.0f;    // clip only what reaches this far outside the view
constexpr float kDepthSplit = 0.3f;   // split triangles deeper than this share of their distance
constexpr int kMaxSplitLevel = 3;
constexpr int kMaxTiles = 16;         // a texture repeated more often than this is not tiled
constexpr float kAffineErrorPixels = 6.0f;  // SDL's own filler maps textures without perspective

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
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

Vec2 lerp2(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float dist2(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* r;
    Resources& res;
    // Software renderers are filled by our own rasterizer; the others draw
    // the same list with SDL_RenderGeometry.
    bool soft = false;
    TextureCache textures;
    TextCache text;
    std::unique_ptr<SoftRaster> raster;
    std::vector<std::uint32_t> buffer;  // soft drawing for a renderer that is not off-screen
    SDL_Texture* stream = nullptr;
    int streamW = 0, streamH = 0;
    Stats stats;

    // --- this frame
    float sx = 1, sy = 1;           // output pixels per screen point
    float cx = 0, cy = 0;           // screen centre, points
    float focal = 1, nearZ = 0.3f, farZ = 1000;
    float fx = 1, fy = 1;           // half the view's width and height at distance 1
    Mat4 view;
    bool haveCamera = false;

    // --- world buffers (kept between frames)
    struct VVert {
        Vec3 p;  // view space
        Color c;
        Vec2 uv;
    };
    struct SVert {
        float x, y, z;  // output pixels and view depth
        SDL_Color c;
        float u, v;
    };
    struct Tri {
        float depth;
        int layer, order;
        std::uint32_t seq;
        const DrawImage* tex;
        bool blend, wrap;
        std::uint32_t first;
    };
    struct Style {
        int layer = 1, order = 0;
        const DrawImage* tex = nullptr;
        bool blend = false;
        Vec2 uvScale{1, 1}, uvOffset{};
        bool fixedDepth = false;
        float depth = 0;
    };
    std::vector<VVert> scratch;
    std::vector<RasterVertex> triVerts;
    std::vector<Tri> tris;
    std::vector<GameObject*> stack;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> systems;
    std::vector<Graphic*> graphics;
    std::uint32_t seq = 0;

    // --- the frame's draw list
    std::vector<RasterVertex> verts;
    std::vector<RasterCommand> cmds;
    std::vector<SDL_Texture*> cmdTextures;
    std::vector<SDL_Vertex> sdlVerts;
    bool clipOn = false;
    SDL_Rect clip{};
    std::size_t worldCommands = 0;  // the world's commands come first; their edges are smoothed
    bool smoothing = true;

    static bool isSoftware(SDL_Renderer* renderer) {
        SDL_RendererInfo info;
        return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    Impl(SDL_Renderer* renderer, Resources& resources)
        : r(renderer),
          res(resources),
          soft(isSoftware(renderer)),
          textures(renderer, resources, !soft),
          text(renderer, !soft) {
        if (soft) raster = std::make_unique<SoftRaster>();
    }
    ~Impl() {
        if (stream) SDL_DestroyTexture(stream);
    }

    // ---------------------------------------------------------------- draw list
    void use(const DrawImage* img, bool blend, bool filter, bool wrap) {
        if (img && !img->ready()) img = nullptr;
        if (!cmds.empty()) {
            const RasterCommand& c = cmds.back();
            bool sameClip = c.clipped == clipOn &&
                            (!clipOn || (c.clipX == clip.x && c.clipY == clip.y && c.clipW == clip.w && c.clipH == clip.h));
            if (sameClip && c.texture.pixels == (img ? img->pixels.data() : nullptr) && c.blend == blend &&
                c.filter == filter && c.wrap == wrap)
                return;
        }
        RasterCommand c;
        if (img) c.texture = img->raster();
        c.blend = blend;
        c.filter = filter;
        c.wrap = wrap;
        c.clipped = clipOn;
        c.clipX = clip.x;
        c.clipY = clip.y;
        c.clipW = clip.w;
        c.clipH = clip.h;
        c.first = static_cast<std::uint32_t>(verts.size());
        cmds.push_back(c);
        cmdTextures.push_back(img ? img->texture : nullptr);
    }
    void put(const RasterVertex& v) {
        verts.push_back(v);
        ++cmds.back().count;
    }

    // ---------------------------------------------------------------- world
    void collect(Scene& scene) {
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
                if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
                    meshes.push_back(m);
                else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
                    systems.push_back(p);
            }
            for (auto& ch : o->children()) stack.push_back(ch.get());
        }
    }

    Vec2 projectPoint(Vec3 v) const { return {(cx + v.x * focal / v.z) * sx, (cy - v.y * focal / v.z) * sy}; }

    void pushTri(const SVert& a, const SVert& b, const SVert& c, const Style& st) {
        // A broken transform (a scale of NaN) draws nothing rather than garbage.
        if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y + a.u + a.v + b.u + b.v + c.u + c.v)) return;
        Tri t;
        t.depth = st.fixedDepth ? st.depth : (a.z + b.z + c.z) * (1.0f / 3.0f);
        t.layer = st.layer;
        t.order = st.order;
        t.seq = seq++;
        t.tex = st.tex;
        t.blend = st.blend;
        t.wrap = false;
        t.first = static_cast<std::uint32_t>(triVerts.size());
        for (const SVert* s : {&a, &b, &c}) {
            if (st.tex && (s->u < -1e-4f || s->u > 1.0001f || s->v < -1e-4f || s->v > 1.0001f)) t.wrap = true;
            triVerts.push_back({s->x, s->y, 1.0f / std::max(s->z, 1e-6f), s->u, s->v, s->c.r, s->c.g, s->c.b, s->c.a});
        }
        tris.push_back(t);
    }

    // Repeats a texture outside 0..1 by cutting the polygon at whole texture
    // coordinates (SDL clamps them) and shifting each piece into 0..1.
    void tile(const SVert* poly, int n, const Style& st) {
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
                    SVert m{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                            {static_cast<Uint8>(a.c.r + (b.c.r - a.c.r) * t), static_cast<Uint8>(a.c.g + (b.c.g - a.c.g) * t),
                             static_cast<Uint8>(a.c.b + (b.c.b - a.c.b) * t), static_cast<Uint8>(a.c.a + (b.c.a - a.c.a) * t)},
                            a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
                    if (alongU) m.u = k; else m.v = k;
                    lo[nl++] = m;
                    hi[nh++] = m;
                }
            }
            if (nl >= 3) tile(lo, nl, st);
            if (nh >= 3) tile(hi, nh, st);
            return;
        }
        SVert shifted[16];
        for (int i = 0; i < n; ++i) {
            shifted[i] = poly[i];
            shifted[i].u = std::clamp(poly[i].u - ku, 0.0f, 1.0f);
            shifted[i].v = std::clamp(poly[i].v - kv, 0.0f, 1.0f);
        }
        for (int i = 1; i + 1 < n; ++i) pushTri(shifted[0], shifted[i], shifted[i + 1], st);
    }

    void emitProjected(const VVert& a, const VVert& b, const VVert& c, const Style& st) {
        SVert s[3];
        const VVert* v[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            Vec2 p = projectPoint(v[i]->p);
            s[i] = {p.x, p.y, v[i]->p.z, toSdl(v[i]->c), v[i]->uv.x * st.uvScale.x + st.uvOffset.x,
                    v[i]->uv.y * st.uvScale.y + st.uvOffset.y};
        }
        if (st.tex && !soft) {
            // SDL clamps texture coordinates: repeat by cutting.
            float umin = std::min({s[0].u, s[1].u, s[2].u}), umax = std::max({s[0].u, s[1].u, s[2].u});
            float vmin = std::min({s[0].v, s[1].v, s[2].v}), vmax = std::max({s[0].v, s[1].v, s[2].v});
            bool inside = umin >= -1e-4f && umax <= 1.0001f && vmin >= -1e-4f && vmax <= 1.0001f;
            if (!inside && umax - umin <= kMaxTiles && vmax - vmin <= kMaxTiles) {
                tile(s, 3, st);
                return;
            }
        }
        pushTri(s[0], s[1], s[2], st);
    }

    static VVert mid(const VVert& a, const VVert& b) {
        return {(a.p + b.p) * 0.5f,
                {(a.c.r + b.c.r) * 0.5f, (a.c.g + b.c.g) * 0.5f, (a.c.b + b.c.b) * 0.5f, (a.c.a + b.c.a) * 0.5f},
                {(a.uv.x + b.uv.x) * 0.5f, (a.uv.y + b.uv.y) * 0.5f}};
    }

    // Deep triangles (a floor, a long wall) are cut smaller, so that the
    // back-to-front order holds against the shapes standing on them and the
    // texture follows the perspective.
    void subdivide(const VVert& a, const VVert& b, const VVert& c, const Style& st, int level) {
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
            subdivide(a, ab, ca, st, level + 1);
            subdivide(ab, b, bc, st, level + 1);
            subdivide(ca, bc, c, st, level + 1);
            subdivide(ab, bc, ca, st, level + 1);
            return;
        }
        emitProjected(a, b, c, st);
    }

    // Clips against the near plane and a wide guard band around the view.
    void clipAndEmit(const VVert& a, const VVert& b, const VVert& c, const Style& st) {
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
            subdivide(a, b, c, st, 0);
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
                    next[m++] = {lerp(p.p, q.p, t),
                                 {lerp(p.c.r, q.c.r, t), lerp(p.c.g, q.c.g, t), lerp(p.c.b, q.c.b, t), lerp(p.c.a, q.c.a, t)},
                                 {lerp(p.uv.x, q.uv.x, t), lerp(p.uv.y, q.uv.y, t)}};
                }
            }
            std::copy(next, next + m, poly);
            n = m;
        }
        for (int k = 1; k + 1 < n; ++k) subdivide(poly[0], poly[k], poly[k + 1], st, 0);
    }

    // Transforms, lights and culls one mesh. hull: the outline shell (front
    // faces culled instead of back faces, unless the shape is flat).
    void emitMesh(const Mesh& mesh, const Mat4& objToView, const Mat4& objToWorld, Color base, bool unlit,
                  bool cullFront, const Style& st) {
        float det = det3(objToWorld);
        if (std::fabs(det) < 1e-12f) return;  // scaled to nothing
        float sign = det < 0 ? -1.0f : 1.0f;
        NormalMatrix toWorld(objToWorld);
        NormalMatrix toView(view);  // the view has no scale: its normal matrix is its rotation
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
            clipAndEmit(a, b, c, st);
        }
    }

    void drawMeshRenderer(MeshRenderer& mr) {
        const Mesh& mesh = unitMesh(mr.shape, mr.segments);
        const Material& mat = mr.material;
        if (mat.color.a <= 0.002f) return;
        Mat4 world = mr.gameObject()->worldMatrix();
        Style st;
        st.layer = sortingLayerRank(mr.sortingLayer);
        st.order = mr.sortingOrder;
        const TextureInfo* ti = mat.mainTexture.empty() ? nullptr : textures.get(mat.mainTexture, "Textures");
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
            emitMesh(mesh, hullView, hullWorld, oc, true, !flat, hs);
        }
        emitMesh(mesh, view * world, world, mat.color, mat.unlit, false, st);
    }

    void drawParticles(ParticleSystem& ps) {
        if (ps.particleCount() == 0) return;
        Style st;
        st.layer = sortingLayerRank(ps.sortingLayer);
        st.order = ps.sortingOrder;
        st.blend = true;
        const TextureInfo* ti =
            ps.material.mainTexture.empty() ? nullptr : textures.get(ps.material.mainTexture, "Textures");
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
            pushTri(q[0], q[1], q[2], st);
            pushTri(q[0], q[2], q[3], st);
        }
    }

    void buildWorld(Runtime& rt) {
        triVerts.clear();
        tris.clear();
        seq = 0;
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
        for (MeshRenderer* m : meshes) drawMeshRenderer(*m);
        for (ParticleSystem* p : systems) drawParticles(*p);
        std::sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.seq < b.seq;
        });
        stats.triangles = static_cast<int>(tris.size());
    }

    // Draws the sorted world triangles of layers below (or, with over, at) the interface's.
    void drawWorld(bool over) {
        for (const Tri& t : tris) {
            bool ui = t.layer >= kUiSortingLayerRank;
            if (ui != over) continue;
            use(t.tex, t.blend, true, t.wrap);
            for (int k = 0; k < 3; ++k) put(triVerts[t.first + k]);
        }
    }

    // ---------------------------------------------------------------- interface
    // Point of the graphic's rectangle: u from left to right, t from top to bottom.
    struct QuadMap {
        Vec2 ul, ur, ll, lr;
        Vec2 at(float u, float t) const { return lerp2(lerp2(ul, ur, u), lerp2(ll, lr, u), t); }
    };

    void vertex(const QuadMap& q, float u, float t, SDL_Color c, float tu, float tv) {
        Vec2 p = q.at(u, t);
        put({p.x, p.y, 1.0f, tu, tv, c.r, c.g, c.b, c.a});
    }

    // A grid of slices (nine for rounded corners), clipped to [cu0,cu1]x[ct0,ct1].
    void grid(const QuadMap& q, const float* xs, const float* tu, int nx, const float* ys, const float* tv, int ny,
              float cu0, float cu1, float ct0, float ct1, SDL_Color c) {
        auto interp = [](const float* pos, const float* tex, int i, float x) {
            float w = pos[i + 1] - pos[i];
            return w > 1e-6f ? tex[i] + (tex[i + 1] - tex[i]) * (x - pos[i]) / w : tex[i];
        };
        for (int j = 0; j + 1 < ny; ++j) {
            float t0 = std::max(ys[j], ct0), t1 = std::min(ys[j + 1], ct1);
            if (t1 <= t0) continue;
            float v0 = interp(ys, tv, j, t0), v1 = interp(ys, tv, j, t1);
            for (int i = 0; i + 1 < nx; ++i) {
                float u0 = std::max(xs[i], cu0), u1 = std::min(xs[i + 1], cu1);
                if (u1 <= u0) continue;
                float s0 = interp(xs, tu, i, u0), s1 = interp(xs, tu, i, u1);
                vertex(q, u0, t0, c, s0, v0);
                vertex(q, u1, t0, c, s1, v0);
                vertex(q, u1, t1, c, s1, v1);
                vertex(q, u0, t0, c, s0, v0);
                vertex(q, u1, t1, c, s1, v1);
                vertex(q, u0, t1, c, s0, v1);
            }
        }
    }

    // The pie of a radial fill: from the bottom, clockwise, over fill of a
    // turn. Each slice of the pie is cut along the grid (the nine slices of a
    // rounded image), where the texture mapping is linear.
    void radial(const QuadMap& q, float u0, float u1, float t0, float t1, float fill, SDL_Color c, const float* xs,
                const float* tu, int nx, const float* ys, const float* tv, int ny) {
        if (fill <= 0) return;
        auto boundary = [&](float theta) {
            float dx = -std::sin(theta), dy = -std::cos(theta);  // y up, 0 pointing down
            float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            // To (u, t): u across, t from the top.
            return Vec2{u0 + (u1 - u0) * (0.5f + dx * k), t0 + (t1 - t0) * (0.5f - dy * k)};
        };
        float sweep = std::min(fill, 1.0f) * 2 * kPi;
        float angles[8];
        int n = 0;
        angles[n++] = 0;
        for (int k = 0; k < 4; ++k) {
            float corner = (0.25f + 0.5f * k) * kPi;
            if (corner < sweep) angles[n++] = corner;
        }
        angles[n++] = sweep;
        auto interp = [](const float* pos, const float* tex, int cells, float x) {
            int i = 0;
            while (i + 2 < cells + 1 && x > pos[i + 1]) ++i;
            float w = pos[i + 1] - pos[i];
            return w > 1e-6f ? tex[i] + (tex[i + 1] - tex[i]) * (x - pos[i]) / w : tex[i];
        };
        Vec2 centre{0.5f * (u0 + u1), 0.5f * (t0 + t1)};
        for (int i = 0; i + 1 < n; ++i) {
            Vec2 tri[3] = {centre, boundary(angles[i]), boundary(angles[i + 1])};
            for (int cj = 0; cj + 1 < ny; ++cj)
                for (int ci = 0; ci + 1 < nx; ++ci) {
                    // The slice clipped to the cell, edge by edge.
                    Vec2 poly[10], next[10];
                    int m = 3;
                    std::copy(tri, tri + 3, poly);
                    const float lim[4] = {xs[ci], xs[ci + 1], ys[cj], ys[cj + 1]};
                    for (int e = 0; e < 4 && m >= 3; ++e) {
                        auto d = [&](Vec2 p) {
                            switch (e) {
                                case 0: return p.x - lim[0];
                                case 1: return lim[1] - p.x;
                                case 2: return p.y - lim[2];
                                default: return lim[3] - p.y;
                            }
                        };
                        int k = 0;
                        for (int a = 0; a < m && k < 9; ++a) {
                            Vec2 p = poly[a], r2 = poly[(a + 1) % m];
                            float dp = d(p), dr = d(r2);
                            if (dp >= 0) next[k++] = p;
                            if ((dp >= 0) != (dr >= 0)) next[k++] = lerp2(p, r2, dp / (dp - dr));
                        }
                        std::copy(next, next + k, poly);
                        m = k;
                    }
                    for (int a = 1; a + 1 < m; ++a)
                        for (Vec2 p : {poly[0], poly[a], poly[a + 1]})
                            vertex(q, p.x, p.y, c, interp(xs, tu, nx - 1, p.x), interp(ys, tv, ny - 1, p.y));
                }
        }
    }

    bool quadOf(const Graphic& g, QuadMap& q, float& w, float& h) {
        Vec2 s[4];
        if (!ui::screenQuad(g, s)) return false;
        for (Vec2& p : s) {
            p = {p.x * sx, p.y * sy};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
        q = {s[1], s[2], s[0], s[3]};
        w = dist2(q.ul, q.ur);
        h = dist2(q.ul, q.ll);
        return w > 0.01f && h > 0.01f;
    }

    // Output pixels per canvas unit at the graphic.
    static float pixelsPerUnit(const Graphic& g, float wPx, float hPx) {
        Rect rc = g.gameObject()->rect()->rect();
        if (rc.h > 1e-4f) return hPx / rc.h;
        if (rc.w > 1e-4f) return wPx / rc.w;
        return 1.0f;
    }

    void drawImage(const Image& img) {
        Color col = img.drawColor();
        if (col.a <= 0.002f) return;
        QuadMap q;
        float w, h;
        if (!quadOf(img, q, w, h)) return;
        SDL_Color c = toSdl(col);
        const TextureInfo* ti = img.sprite.empty() ? nullptr : textures.get(img.sprite, "Sprites");
        float u0 = 0, u1 = 1, t0 = 0, t1 = 1;
        if (ti && img.preserveAspect && ti->height > 0) {
            float ar = static_cast<float>(ti->width) / ti->height, rr = w / h;
            if (rr > ar) {
                float k = ar / rr;
                u0 = 0.5f - 0.5f * k;
                u1 = 0.5f + 0.5f * k;
            } else {
                float k = rr / ar;
                t0 = 0.5f - 0.5f * k;
                t1 = 0.5f + 0.5f * k;
            }
        }
        float xs[4] = {u0, u1}, tu[4] = {0, 1}, ys[4] = {t0, t1}, tv[4] = {0, 1};
        int nx = 2, ny = 2;
        const DrawImage* tex = ti;
        bool filter = ti != nullptr;
        if (!ti && img.cornerRadius > 0) {
            float rpx = std::min(img.cornerRadius * pixelsPerUnit(img, w, h), 0.5f * std::min(w, h));
            int ri = std::max(1, static_cast<int>(std::lround(rpx)));
            const TextureInfo& mask = textures.roundedMask(ri);
            if (mask.ready()) {
                ri = (mask.width - 2) / 2;
                float S = static_cast<float>(mask.width);
                float a = std::min(0.5f, ri / w), b = std::min(0.5f, ri / h);
                float ta = ri / S, tb = (ri + 2) / S;
                float xs9[4] = {0, a, 1 - a, 1}, ts9[4] = {0, ta, tb, 1};
                float ys9[4] = {0, b, 1 - b, 1};
                std::copy(xs9, xs9 + 4, xs);
                std::copy(ts9, ts9 + 4, tu);
                std::copy(ys9, ys9 + 4, ys);
                std::copy(ts9, ts9 + 4, tv);
                nx = ny = 4;
                tex = &mask;
            }
        }
        use(tex, true, filter, false);
        float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (img.type == ImageType::Filled) {
            switch (img.fillMethod) {
                case FillMethod::Horizontal:
                    grid(q, xs, tu, nx, ys, tv, ny, u0, u0 + (u1 - u0) * fill, t0, t1, c);
                    break;
                case FillMethod::Vertical:
                    grid(q, xs, tu, nx, ys, tv, ny, u0, u1, t1 - (t1 - t0) * fill, t1, c);
                    break;
                case FillMethod::Radial360:
                    radial(q, u0, u1, t0, t1, fill, c, xs, tu, nx, ys, tv, ny);
                    break;
            }
        } else {
            grid(q, xs, tu, nx, ys, tv, ny, u0, u1, t0, t1, c);
        }
        ++stats.graphics;
    }

    void drawText(const Text& t) {
        if (t.text.empty()) return;
        Color col = t.drawColor();
        if (col.a <= 0.002f) return;
        QuadMap q;
        float w, h;
        if (!quadOf(t, q, w, h)) return;
        TextRequest req;
        req.text = &t.text;
        req.pixelSize = static_cast<int>(std::lround(t.fontSize * pixelsPerUnit(t, w, h)));
        if (req.pixelSize < 1) return;
        req.bold = t.bold;
        req.color = toSdl({col.r, col.g, col.b, 1});
        req.outline = t.outlineColor.a > 0 ? toSdl(t.outlineColor) : SDL_Color{0, 0, 0, 0};
        req.boxWidth = static_cast<int>(std::lround(w));
        req.boxHeight = static_cast<int>(std::lround(h));
        req.wrap = t.wrap;
        req.shrinkToFit = t.shrinkToFit;
        int a = static_cast<int>(t.alignment);
        int hAlign = a % 3, vAlign = a / 3;  // UpperLeft..LowerRight, row by row
        req.align = hAlign;
        const TextTexture* tt = text.get(req);
        if (!tt) return;
        float x = hAlign == 0 ? 0 : (hAlign == 1 ? 0.5f * (w - tt->width) : w - tt->width);
        float y = vAlign == 0 ? 0 : (vAlign == 1 ? 0.5f * (h - tt->height) : h - tt->height);
        Vec2 ex{(q.ur.x - q.ul.x) / w, (q.ur.y - q.ul.y) / w}, ey{(q.ll.x - q.ul.x) / h, (q.ll.y - q.ul.y) / h};
        Vec2 o{q.ul.x + ex.x * x + ey.x * y, q.ul.y + ex.y * x + ey.y * y};
        bool upright = std::fabs(ex.x - 1) < 1e-3f && std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f &&
                       std::fabs(ey.y - 1) < 1e-3f;
        if (upright) o = {std::round(o.x), std::round(o.y)};  // whole pixels keep glyphs sharp
        float tw = static_cast<float>(tt->width), th = static_cast<float>(tt->height);
        Vec2 p00 = o, p10{o.x + ex.x * tw, o.y + ex.y * tw}, p01{o.x + ey.x * th, o.y + ey.y * th},
             p11{p10.x + ey.x * th, p10.y + ey.y * th};
        Uint8 alpha = toSdl(col).a;
        use(tt, true, !upright, false);
        auto v = [&](Vec2 p, float u, float t) { put({p.x, p.y, 1.0f, u, t, 255, 255, 255, alpha}); };
        v(p00, 0, 0);
        v(p10, 1, 0);
        v(p11, 1, 1);
        v(p00, 0, 0);
        v(p11, 1, 1);
        v(p01, 0, 1);
        ++stats.graphics;
    }

    void drawInterface(Runtime& rt) {
        ui::graphicsInDrawOrder(rt.scene(), graphics);
        for (Graphic* g : graphics) {
            clipOn = g->clipped();
            if (clipOn) {
                const Rect& cr = g->clipRect();
                clip = {static_cast<int>(std::floor(cr.x * sx)), static_cast<int>(std::floor(cr.y * sy)),
                        static_cast<int>(std::ceil(cr.w * sx)), static_cast<int>(std::ceil(cr.h * sy))};
                if (clip.w <= 0 || clip.h <= 0) continue;
            }
            if (auto* img = dynamic_cast<Image*>(g))
                drawImage(*img);
            else if (auto* txt = dynamic_cast<Text*>(g))
                drawText(*txt);
        }
        clipOn = false;
    }

    // ---------------------------------------------------------------- back ends
    void submitSdl(Color bg) {
        SDL_Color b = toSdl(bg);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, b.r, b.g, b.b, 255);
        SDL_RenderClear(r);
        bool clipped = false;
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            const RasterCommand& c = cmds[i];
            if (c.count == 0) continue;
            if (c.clipped) {
                SDL_Rect rc{c.clipX, c.clipY, c.clipW, c.clipH};
                SDL_RenderSetClipRect(r, &rc);
                clipped = true;
            } else if (clipped) {
                SDL_RenderSetClipRect(r, nullptr);
                clipped = false;
            }
            SDL_Texture* tex = cmdTextures[i];
            SDL_BlendMode mode = c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            if (tex)
                SDL_SetTextureBlendMode(tex, mode);
            else
                SDL_SetRenderDrawBlendMode(r, mode);
            sdlVerts.clear();
            for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
                const RasterVertex& v = verts[k];
                sdlVerts.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
            }
            SDL_RenderGeometry(r, tex, sdlVerts.data(), static_cast<int>(sdlVerts.size()), nullptr, 0);
        }
        if (clipped) SDL_RenderSetClipRect(r, nullptr);
    }

    void submitSoft(Color bg, int ow, int oh) {
        SDL_Color b = toSdl(bg);
        std::uint32_t background = 0xff000000u | (b.r << 16) | (b.g << 8) | b.b;
        SDL_Surface* target = offscreenSurfaceOf(r);
        if (target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && target->w == ow && target->h == oh) {
            SDL_LockSurface(target);
            raster->draw(static_cast<std::uint32_t*>(target->pixels), ow, oh, target->pitch, background, verts, cmds,
                         smoothing ? worldCommands : 0);
            SDL_UnlockSurface(target);
            return;
        }
        // A software window: fill our own image and copy it over.
        buffer.resize(static_cast<std::size_t>(ow) * oh);
        raster->draw(buffer.data(), ow, oh, ow * 4, background, verts, cmds, smoothing ? worldCommands : 0);
        if (!stream || streamW != ow || streamH != oh) {
            if (stream) SDL_DestroyTexture(stream);
            stream = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ow, oh);
            streamW = ow;
            streamH = oh;
        }
        if (!stream) return;
        SDL_UpdateTexture(stream, nullptr, buffer.data(), ow * 4);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, stream, nullptr, nullptr);
    }

    void render(Runtime& rt) {
        int hitsBefore = text.hits, missesBefore = text.misses;
        stats = {};
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        if (ow <= 0 || oh <= 0) return;
        int w = std::max(1, rt.screenWidth()), h = std::max(1, rt.screenHeight());
        sx = static_cast<float>(ow) / w;
        sy = static_cast<float>(oh) / h;
        cx = 0.5f * w;
        cy = 0.5f * h;
        verts.clear();
        cmds.clear();
        cmdTextures.clear();
        clipOn = false;
        buildWorld(rt);
        drawWorld(false);
        worldCommands = cmds.size();
        drawInterface(rt);
        drawWorld(true);
        Color bg = haveCamera ? Camera::main()->background : kNoCameraBackground;
        if (soft)
            submitSoft(bg, ow, oh);
        else
            submitSdl(bg);
        stats.drawCalls = static_cast<int>(cmds.size());
        text.endFrame();
        stats.textCacheHits = text.hits - hitsBefore;
        stats.textCacheMisses = text.misses - missesBefore;
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources)
    : impl_(std::make_unique<Impl>(renderer, resources)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render(Runtime& rt) {
    if (!impl_->r) return;
    impl_->render(rt);
}

SceneRenderer::Stats SceneRenderer::lastStats() const { return impl_->stats; }

void SceneRenderer::setEdgeSmoothing(bool on) { impl_->smoothing = on; }

bool SceneRenderer::saveScreenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    if (!impl_->r || SDL_GetRendererOutputSize(impl_->r, &w, &h) != 0 || w <= 0 || h <= 0) {
        spdlog::error("screenshot: no renderer to read from");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        spdlog::error("screenshot: cannot make a {}x{} image: {}", w, h, SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) {
        spdlog::error("screenshot: cannot read the frame: {}", SDL_GetError());
    } else {
        // The frame is opaque; some targets leave the alpha byte undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
        if (!ok) spdlog::error("screenshot: cannot write {}: {}", pngPath, IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng::sdl
