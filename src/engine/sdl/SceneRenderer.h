#pragma once
// Draws a Runtime's scene with an SDL_Renderer: the world seen by the main
// camera (shapes and particles, lit by a warm sun and sorted back to front),
// then the interface, then world renderers of the "UILayer" over it. The same
// code draws into a window and into an OffscreenTarget (headless screenshots).
//
// Coordinates: the Runtime's screen size is in points; when the renderer's
// output has more pixels (a high-density display) everything is scaled up and
// text is rendered at the output's pixel size.
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Renderer;

namespace eng {
class Runtime;
class Resources;
}  // namespace eng

namespace eng::sdl {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Resources& resources);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears with the camera's background and draws the frame. Does not present.
    void render(Runtime& rt);
    // Writes the pixels of the last render (read back before present) to a PNG,
    // with an opaque alpha channel or, with rgb, as three channels.
    bool saveScreenshot(const std::string& pngPath, bool rgb = false);
    // Software targets smooth the world's hard edges (on by default; about a
    // third of the frame's cost). Accelerated windows multisample instead.
    void setEdgeSmoothing(bool on);

    struct Stats {
        int triangles = 0;  // world triangles drawn, particles included
        int graphics = 0;   // interface graphics drawn
        int textCacheHits = 0;
        int textCacheMisses = 0;
        int drawCalls = 0;
        // Where the frame's time went, milliseconds: building and sorting the
        // world's triangles, the interface's, and filling (software targets).
        double worldMs = 0, interfaceMs = 0, fillMs = 0;
    };
    Stats lastStats() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
