#pragma once
// The world pass of the scene renderer: the shapes and particles seen by the
// main camera, in view space, lit by a warm sun, clipped to the near plane,
// cut where they are deep and sorted back to front. drawWorld appends the
// sorted triangles to the frame's draw list.
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SceneRenderer.h"

namespace eng {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class PictureCamera;
class Runtime;
class Scene;
struct Mesh;
}  // namespace eng

namespace eng::sdl {

struct WorldGeometry {
    TextureCache& textures;
    bool soft;  // our own filler maps textures with perspective and repeats them itself
    DrawList& list;
    SceneRenderer::Stats& stats;

    // --- this frame
    float sx = 1, sy = 1;  // output pixels per screen point
    float cx = 0, cy = 0;  // screen centre, points
    float focal = 1, nearZ = 0.3f, farZ = 1000;
    float fx = 1, fy = 1;  // half the view's width and height at distance 1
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
        const DrawImage* tex;
        bool blend, wrap;
        std::uint32_t first;
    };
    // Layer and order; depth (far first), then the piece and the triangle's
    // place in it (the order they were made in).
    struct SortKey {
        std::uint64_t hi, lo;
        bool operator<(const SortKey& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
    };
    struct TriStyle {
        TriStyle() {}  // left unset: the buffer is sized, then written
        TriStyle(const DrawImage* t, bool b, bool w) : tex(t), blend(b), wrap(w) {}
        const DrawImage* tex;
        bool blend, wrap;
        bool operator==(const TriStyle& o) const { return tex == o.tex && blend == o.blend && wrap == o.wrap; }
    };
    struct Style {
        int layer = 1, order = 0;
        const DrawImage* tex = nullptr;
        bool blend = false;
        Vec2 uvScale{1, 1}, uvOffset{};
        bool fixedDepth = false;
        float depth = 0;
    };
    // One piece of the world's triangles, made on one thread.
    struct Out {
        std::vector<VVert> scratch;
        std::vector<RasterVertex> verts;
        std::vector<Tri> tris;
        std::vector<SortKey> keys;  // tris in drawing order
        std::size_t over = 0;       // tris of the layers over the interface
    };
    // A share of the drawing order, merged from the pieces on one thread.
    struct Range {
        std::vector<SortKey> keys;
        std::size_t start = 0;  // its first place in the drawing order
    };
    struct Prepared {
        MeshRenderer* renderer;
        const Mesh* mesh;
        const TextureInfo* texture;
    };
    // Runs f(0..n-1), on several threads if it can (set by the owner).
    std::function<void(int n, const std::function<void(int)>& f)> parallel;
    std::vector<Prepared> prepared;
    std::vector<std::size_t> work;  // the shapes' work before each, summed
    std::vector<Out> outs;
    std::vector<Range> ranges;
    std::vector<SortKey> samples;
    std::vector<std::size_t> bounds;  // for each piece, where each range starts in it
    // The sorted triangles: the world's below the interface, those over it,
    // and the look of each (both parts, in order).
    std::vector<RasterVertex> worldVerts, overVerts;
    std::vector<TriStyle> styles;
    std::size_t below = 0;  // triangles of the world below the interface
    std::vector<GameObject*> stack;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> systems;

    WorldGeometry(TextureCache& textureCache, bool software, DrawList& drawList, SceneRenderer::Stats& frameStats)
        : textures(textureCache), soft(software), list(drawList), stats(frameStats) {}

    // Sorts the world's triangles for this frame (sx, sy, cx, cy set first).
    void buildWorld(Runtime& rt);
    // The same for a picture camera's subject, into a target targetHeight pixels high (cx, cy, sx, sy set first).
    void buildPicture(const PictureCamera& cam, float targetHeight);
    // Draws the sorted world triangles of layers below (or, with over, at) the interface's.
    void drawWorld(bool over);

    void collect(Scene& scene);
    void collectSubject(GameObject& root);
    void sortCollected();  // cuts, lights and sorts what was collected
    Vec2 projectPoint(Vec3 v) const;
    // These only read the frame's settings and write into o: safe on several threads.
    void sortPiece(Out& o, std::uint32_t piece) const;
    void pushTri(Out& o, const SVert& a, const SVert& b, const SVert& c, const Style& st) const;
    void tile(Out& o, const SVert* poly, int n, const Style& st) const;
    void emitProjected(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st) const;
    static VVert mid(const VVert& a, const VVert& b);
    void subdivide(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st, int level) const;
    void clipAndEmit(Out& o, const VVert& a, const VVert& b, const VVert& c, const Style& st) const;
    void emitMesh(Out& o, const Mesh& mesh, const Mat4& objToView, const Mat4& objToWorld, Color base, bool unlit,
                  bool cullFront, const Style& st) const;
    void drawMeshRenderer(const Prepared& pm, Out& o) const;
    void drawParticles(Out& o, ParticleSystem& ps);
};

}  // namespace eng::sdl
