/*
 * Starts and stops SDL with its font and image libraries, and makes the two things a scene can be
 * drawn into: a window and a memory surface. initSdl comes first and shutdownSdl last, after
 * windows and targets are gone. Their constructors report failure by logging and leaving null
 * pointers, so callers ask ok(). An off-screen target records its surface under its renderer in a
 * locked map, where the scene renderer finds it and fills the pixels directly.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "engine/sdl/Targets.h"

namespace eng::sdl {

namespace {
// Set only once every required step has succeeded, so a failed initSdl can be tried again.
bool g_started = false;

std::mutex g_targetsLock;
std::map<SDL_Renderer*, SDL_Surface*>& targets() {
    static std::map<SDL_Renderer*, SDL_Surface*> m;
    return m;
}
}  // namespace

void registerOffscreenSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    std::lock_guard<std::mutex> lock(g_targetsLock);
    targets()[renderer] = surface;
}

// Must come before the renderer is destroyed: a later renderer could get the same address and find
// a stale surface under it.
void forgetOffscreenSurface(SDL_Renderer* renderer) {
    std::lock_guard<std::mutex> lock(g_targetsLock);
    targets().erase(renderer);
}

// Null for a renderer that is not registered. The lock covers the map, not the surface, which its
// target still owns.
SDL_Surface* offscreenSurfaceOf(SDL_Renderer* renderer) {
    std::lock_guard<std::mutex> lock(g_targetsLock);
    auto it = targets().find(renderer);
    return it == targets().end() ? nullptr : it->second;
}

bool initSdl(bool headless) {
    if (g_started) return true;
    // A driver named in the environment wins over the dummy one. Hints are set before SDL_Init,
    // which picks the driver.
    if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Touches are read as touches; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("SDL cannot start its video: {}", SDL_GetError());
        return false;
    }
    // Controllers carry the motion sensors and rumble of a desktop; neither is required.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        spdlog::info("SDL: no game controllers or sensors ({})", SDL_GetError());
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
        SDL_Quit();
        return false;
    }
    // IMG_Init returns the formats that are ready, so the PNG bit is tested. A failure here undoes
    // the earlier steps in reverse.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        spdlog::error("SDL_image cannot read PNG: {}", IMG_GetError());
        TTF_Quit();
        SDL_Quit();
        return false;
    }
    g_started = true;
    spdlog::info("SDL started (video driver {})", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
    return true;
}

void shutdownSdl() {
    if (!g_started) return;
    IMG_Quit();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    g_started = false;
}

// ------------------------------------------------------------------ window

Window::Window(const std::string& title, int w, int h) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Smooth edges where the renderer is OpenGL; other renderers ignore it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        // The attributes count for windows created after they are set, so they are cleared before
        // the second try.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        spdlog::error("cannot open a window: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // Multisampling may be what the driver refused.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        spdlog::info("no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        spdlog::error("cannot make a renderer for the window: {}", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) spdlog::info("renderer: {}", info.name);
}

Window::~Window() {
    // The renderer draws into the window and goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::toggleFullscreen() {
    if (!window_) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so either kind of full
    // screen counts and is switched back to a window.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        spdlog::warn("cannot switch full screen: {}", SDL_GetError());
}

void Window::size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Window::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

// ------------------------------------------------------------------ off-screen

OffscreenTarget::OffscreenTarget(int w, int h) : w_(w), h_(h) {
    // At least one pixel each way, so a size of 0 still asks for a valid surface. ARGB8888 is the
    // format the scene renderer checks for before it writes into the surface itself.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        spdlog::error("cannot make a {}x{} off-screen image: {}", w, h, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        spdlog::error("cannot make an off-screen renderer: {}", SDL_GetError());
        return;
    }
    registerOffscreenSurface(renderer_, surface_);
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) {
        forgetOffscreenSurface(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace eng::sdl
