/*
 * Answers where interface elements appear on screen and which graphics lie under a point.
 * collect() walks the scene's root canvases in sorting order, parents before children, and lists
 * the enabled graphics in draw order, storing on each the clip rectangle of the masks above it.
 * raycastInto() runs that list backwards, so the topmost hit comes first, and reads the clip state
 * collect() has just written. Both share one projector, cached per thread and rebuilt when the
 * camera or screen changes. The working lists are also per thread and keep their memory between
 * calls.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Lets the collecting pass write the clip state of a Graphic it holds as const; the cast is
// confined to this one place.
struct UiQueryAccess {
    static void setClip(const Graphic& g, bool clipped, const Rect& r) {
        auto& m = const_cast<Graphic&>(g);
        m.clipped_ = clipped;
        m.clipRect_ = r;
    }
};

namespace ui {
namespace {

// Screen projection of one moment: the main camera's view, or the overlay mapping.
struct Projector {
    bool camera = false;
    Mat4 view;
    float focal = 1, cx = 0, cy = 0;

    Vec3 operator()(Vec3 w) const {
        // Without a camera the world origin is the screen's centre and y is flipped: on a 1280x720
        // screen (100, 50) lands on (740, 310). The depth of 1 makes every such point count as in
        // front.
        if (!camera) return {cx + w.x, cy - w.y, 1.0f};
        Vec3 v = view.transformPoint(w);
        // Keeps the division finite near the camera plane. The true depth is still what gets
        // returned, so quadOf can tell that the point is not in front.
        float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
        return {cx + v.x * focal / z, cy - v.y * focal / z, v.z};
    }
};

// The renderer asks for hundreds of quads a frame: the projection is rebuilt only
// when one of its inputs changed (camera, its transform chain, field of view, screen).
struct ProjectorCache {
    const Camera* cam = nullptr;
    int w = -1, h = -1;
    float fov = 0;
    std::vector<Vec3> chain;  // local position, Euler angles and scale up the camera's chain
    Projector proj;
    bool valid = false;
};

bool sameChain(const GameObject* o, const std::vector<Vec3>& chain) {
    std::size_t i = 0;
    for (; o; o = o->parent(), i += 3) {
        // The chain holds three entries per object; running out of them means the camera has
        // gained a parent.
        if (i + 3 > chain.size()) return false;
        if (!(o->localPosition() == chain[i] && o->localEuler() == chain[i + 1] && o->localScale() == chain[i + 2]))
            return false;
    }
    // Entries left over mean the camera now has fewer ancestors than when the chain was stored.
    return i == chain.size();
}

// The reference points into the thread's cache, so a later call that rebuilds the cache changes
// what it shows.
const Projector& currentProjector() {
    thread_local ProjectorCache cache;
    auto& rt = Runtime::get();
    const Camera* cam = Camera::main();
    const GameObject* co = cam ? cam->gameObject() : nullptr;
    // Field of view and chain are compared only when there is a camera; without one, the screen
    // size alone decides the mapping.
    if (cache.valid && cache.cam == cam && cache.w == rt.screenWidth() && cache.h == rt.screenHeight() &&
        (!cam || (cache.fov == cam->fieldOfView && sameChain(co, cache.chain))))
        return cache.proj;
    // Starts from an empty chain and an invalid entry; valid is set only after everything has been
    // filled in.
    cache = {};
    cache.cam = cam;
    cache.w = rt.screenWidth();
    cache.h = rt.screenHeight();
    Projector& p = cache.proj;
    p.cx = 0.5f * static_cast<float>(cache.w);
    p.cy = 0.5f * static_cast<float>(cache.h);
    if (cam) {
        cache.fov = cam->fieldOfView;
        for (const GameObject* o = co; o; o = o->parent()) {
            cache.chain.push_back(o->localPosition());
            cache.chain.push_back(o->localEuler());
            cache.chain.push_back(o->localScale());
        }
        p.camera = true;
        // Built with a scale of one, so the camera object's own scale does not stretch the view.
        p.view = Mat4::trs(co->position(), co->eulerAngles(), Vec3::one()).inverse();
        p.focal = cam->focalPixels();
    }
    cache.valid = true;
    return cache.proj;
}

// Most interface objects are unrotated: skip the trigonometry for them.
Mat4 localOf(const GameObject* o) {
    Vec3 e = o->localEuler();
    if (e.x == 0 && e.y == 0 && e.z == 0) {
        Vec3 t = o->localPosition(), s = o->localScale();
        Mat4 m;
        // Without rotation only the diagonal (scale) and elements 12 to 14 (translation) need
        // setting; the rest stays as Mat4 starts out.
        m.m[0] = s.x;
        m.m[5] = s.y;
        m.m[10] = s.z;
        m.m[12] = t.x;
        m.m[13] = t.y;
        m.m[14] = t.z;
        return m;
    }
    return o->localMatrix();
}

Mat4 worldOf(const GameObject* o) {
    Mat4 m = localOf(o);
    // Each parent multiplies from the left, so a point goes through the object's own transform
    // first and the root's last.
    for (const GameObject* p = o->parent(); p; p = p->parent()) m = localOf(p) * m;
    return m;
}

bool quadOf(const RectTransform& r, const Projector& proj, Vec2 out[4]) {
    Rect rc = r.rect();
    Mat4 m = worldOf(r.gameObject());
    const Vec3 corners[4] = {
        {rc.x, rc.y, 0}, {rc.x, rc.y + rc.h, 0}, {rc.x + rc.w, rc.y + rc.h, 0}, {rc.x + rc.w, rc.y, 0}};
    bool front = true;
    for (int i = 0; i < 4; ++i) {
        Vec3 s = proj(m.transformPoint(corners[i]));
        out[i] = {s.x, s.y};
        // One corner at or behind the camera plane makes the whole quad count as not in front,
        // though all four points are still written.
        if (s.z <= 0) front = false;
    }
    return front;
}

Rect boundsOf(const Vec2 q[4]) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].x);
        x1 = std::max(x1, q[i].x);
        y0 = std::min(y0, q[i].y);
        y1 = std::max(y1, q[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not overlap give a size of zero instead of a negative one: x ranges 0 to
    // 10 and 20 to 30 yield x = 20, w = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool insideQuad(const Vec2 q[4], Vec2 p) {
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    // A collapsed quad has to be rejected here: with all corners on one point, every cross product
    // below is zero and any point would pass as inside.
    if (std::fabs(area) < 1e-6f) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], b = q[(i + 1) % 4];
        float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
    }
    // A point inside lies on the same side of all four edges. Only mixed signs reject it, so
    // either winding works and a point on an edge counts as inside.
    return !(pos && neg);
}

struct Clip {
    bool on = false;
    Rect rect;
};

struct Collector {
    const Projector& proj;
    std::vector<Graphic*>& out;
    std::vector<Canvas*>* owners;
    Canvas* canvas = nullptr;

    // clip is passed by value, so a mask met here narrows this object and its descendants but not
    // its siblings. An inactive or destroyed object drops its whole branch.
    void visit(GameObject* o, Clip clip) {
        if (!o->activeSelf() || o->isDestroyed()) return;
        // Marks where this object's own graphics begin, so the clip written after the loop leaves
        // earlier objects' entries alone.
        std::size_t first = out.size();
        bool hasRect = o->rect() != nullptr;
        for (auto& c : o->components()) {
            Component* comp = c.get();
            // Compares the exact type; a class derived from RectMask2D would not count as a mask
            // here.
            if (typeid(*comp) == typeid(RectMask2D)) {
                if (comp->enabled() && hasRect) {
                    Vec2 q[4];
                    quadOf(*o->rect(), proj, q);
                    Rect r = boundsOf(q);
                    // Nested masks intersect: a graphic shows only where every enabled mask above
                    // it overlaps.
                    clip = {true, clip.on ? intersect(clip.rect, r) : r};
                }
            } else if (auto* g = dynamic_cast<Graphic*>(comp); g && g->enabled() && hasRect) {
                out.push_back(g);
                // Kept in step with out, so owners[i] is the root canvas of out[i].
                if (owners) owners->push_back(canvas);
            }
        }
        // Set after the loop: a mask clips the graphics of its own object too.
        for (std::size_t i = first; i < out.size(); ++i) UiQueryAccess::setClip(*out[i], clip.on, clip.rect);
        for (auto& ch : o->children()) visit(ch.get(), clip);
    }
};

bool isNestedCanvas(const Canvas* c) {
    // Nested canvases are not roots of their own: the walk from the outer canvas reaches their
    // graphics, and starting there as well would list them twice.
    for (const GameObject* p = c->gameObject()->parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

void collect(Scene& scene, std::vector<Graphic*>& out, std::vector<Canvas*>* owners) {
    out.clear();
    if (owners) owners->clear();
    thread_local std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : Canvas::all())
        if (c->gameObject()->scene() == &scene && c->isActiveAndEnabled() && !isNestedCanvas(c)) roots.push_back(c);
    // Lower sortingOrder comes first and is drawn underneath. The stable sort keeps canvases of
    // equal order in the sequence Canvas::all() gives.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Projector& proj = currentProjector();
    Collector col{proj, out, owners};
    for (Canvas* c : roots) {
        col.canvas = c;
        col.visit(c->gameObject(), {});
    }
}

bool raycasterOn(const Canvas* c) {
    auto* r = c->gameObject()->getComponent<GraphicRaycaster>();
    // A canvas without a raycaster still takes hits; only a disabled one turns them off.
    return !r || r->enabled();
}

}  // namespace

void graphicsInDrawOrder(Scene& scene, std::vector<Graphic*>& out) { collect(scene, out, nullptr); }

bool screenQuad(const RectTransform& r, Vec2 out[4]) { return quadOf(r, currentProjector(), out); }

bool screenQuad(const Graphic& g, Vec2 out[4]) {
    const RectTransform* r = g.gameObject() ? g.gameObject()->rect() : nullptr;
    if (!r) {
        // Clears the corners so that a caller who ignores the result does not read leftover
        // values.
        for (int i = 0; i < 4; ++i) out[i] = {};
        return false;
    }
    return screenQuad(*r, out);
}

Vec3 projectToScreen(Vec3 world) { return currentProjector()(world); }

namespace {
void raycastInto(Vec2 screen, std::vector<Graphic*>& out, bool firstOnly) {
    out.clear();
    if (!Runtime::exists()) return;
    thread_local std::vector<Graphic*> list;
    thread_local std::vector<Canvas*> owners;
    collect(Runtime::get().scene(), list, &owners);
    const Projector& proj = currentProjector();
    const Canvas* lastCanvas = nullptr;
    bool lastOn = true;
    // The condition tests i and then lowers it, so the unsigned index goes from the last entry to
    // 0 without wrapping below zero.
    for (std::size_t i = list.size(); i-- > 0;) {
        Graphic* g = list[i];
        if (!g->raycastTarget) continue;
        // Graphics of one root canvas lie next to each other in the list, so the raycaster is
        // looked up once per canvas, not per graphic.
        if (owners[i] != lastCanvas) {
            lastCanvas = owners[i];
            lastOn = raycasterOn(lastCanvas);
        }
        if (!lastOn) continue;
        // Discards points outside the mask before the costlier work of projecting the quad.
        if (g->clipped() && !g->clipRect().contains(screen)) continue;
        Vec2 q[4];
        if (!quadOf(*g->gameObject()->rect(), proj, q)) continue;
        if (insideQuad(q, screen)) {
            out.push_back(g);
            // Walking from the top down, the first hit is the topmost one and the rest need no
            // test.
            if (firstOnly) return;
        }
    }
}
}  // namespace

void raycastAll(Vec2 screen, std::vector<Graphic*>& out) { raycastInto(screen, out, false); }

std::vector<Graphic*> raycastAll(Vec2 screen) {
    std::vector<Graphic*> out;
    raycastAll(screen, out);
    return out;
}

Graphic* raycastTop(Vec2 screen) {
    // Refilled on every call, since raycastInto clears it first; only the memory is reused.
    thread_local std::vector<Graphic*> hits;
    raycastInto(screen, hits, true);
    return hits.empty() ? nullptr : hits.front();
}

bool isPointerOverUI(Vec2 screen) { return raycastTop(screen) != nullptr; }

bool isPointerOverUI() {
    if (!Runtime::exists()) return false;
    const Input& in = Runtime::get().input();
    // The first touch takes precedence; the mouse position counts only while nothing touches the
    // screen.
    Vec2 p = in.touchCount() > 0 ? in.touches().front().position : in.mousePosition();
    return isPointerOverUI(p);
}

Canvas* canvasOf(const GameObject* obj) {
    Canvas* found = nullptr;
    // Goes on to the root and overwrites earlier finds, so the outermost canvas wins, starting
    // with obj itself. A null obj gives null.
    for (const GameObject* o = obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

}  // namespace ui
}  // namespace eng
