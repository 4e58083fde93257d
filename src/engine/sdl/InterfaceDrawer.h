#pragma once
// The interface pass of the scene renderer: the canvases' graphics in draw
// order (images with their fills and rounded corners, text), appended to the
// frame's draw list over the world.
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SceneRenderer.h"

namespace eng {
class Graphic;
class Image;
class Runtime;
class Text;
}  // namespace eng

namespace eng::sdl {

class TextCache;

struct InterfaceDrawer {
    TextureCache& textures;
    TextCache& text;
    DrawList& list;
    SceneRenderer::Stats& stats;

    // --- this frame
    float sx = 1, sy = 1;  // output pixels per screen point
    std::vector<Graphic*> graphics;

    InterfaceDrawer(TextureCache& textureCache, TextCache& textCache, DrawList& drawList,
                    SceneRenderer::Stats& frameStats)
        : textures(textureCache), text(textCache), list(drawList), stats(frameStats) {}

    // Point of the graphic's rectangle: u from left to right, t from top to bottom.
    struct QuadMap {
        Vec2 ul, ur, ll, lr;
        Vec2 at(float u, float t) const;
    };

    // Draws the scene's graphics (sx, sy set first).
    void drawInterface(Runtime& rt);

    void vertex(const QuadMap& q, float u, float t, SDL_Color c, float tu, float tv);
    void grid(const QuadMap& q, const float* xs, const float* tu, int nx, const float* ys, const float* tv, int ny,
              float cu0, float cu1, float ct0, float ct1, SDL_Color c);
    void radial(const QuadMap& q, float u0, float u1, float t0, float t1, float fill, SDL_Color c, const float* xs,
                const float* tu, int nx, const float* ys, const float* tv, int ny);
    bool quadOf(const Graphic& g, QuadMap& q, float& w, float& h);
    static float pixelsPerUnit(const Graphic& g, float wPx, float hPx);
    void drawImage(const Image& img);
    void drawText(const Text& t);
    static int stepSize(int px);

    // Rendered text sizes of this frame and the last, by text.
    static constexpr int kMinStepPixels = 8;
    std::unordered_map<const Text*, int> sizesNow_, sizesBefore_;
};

}  // namespace eng::sdl
