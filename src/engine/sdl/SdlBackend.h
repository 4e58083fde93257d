#pragma once
// The SDL2 back end: start-up, the window, an off-screen target, the event
// pump (mouse, touches, keys, accelerometer), SDL_mixer audio and vibration.
// The scene renderer is in SceneRenderer.h, the desktop accelerometer in
// VirtualAccelerometer.h.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/VirtualAccelerometer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {
class Runtime;
class AudioBackend;
class Haptics;
}  // namespace eng

namespace eng::sdl {

// SDL video and events (the dummy video driver when headless and no driver is
// named in SDL_VIDEODRIVER), game controllers and sensors, SDL_ttf and
// SDL_image. Logs and returns false on failure. Safe to call more than once.
bool initSdl(bool headless);
void shutdownSdl();

// A resizable window with its renderer (accelerated when there is one, else software).
class Window {
public:
    Window(const std::string& title, int w = 1280, int h = 720);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return window_ && renderer_; }
    SDL_Window* sdl() { return window_; }
    SDL_Renderer* renderer() { return renderer_; }
    void toggleFullscreen();
    // Size in window points (the Runtime's screen size); the renderer's output
    // may have more pixels on a high-density display.
    void size(int& w, int& h) const;
    void present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A software renderer drawing into a memory surface: no display needed.
class OffscreenTarget {
public:
    OffscreenTarget(int w, int h);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Surface* surface() { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int w_ = 0, h_ = 0;
};

// Turns SDL events into the Runtime's input, once per frame before the frame.
// The left mouse button is touch finger 0 and the mouse button; real touches
// are fingers 1..n. A press and release within one frame deliver the release
// in the next frame, so the game sees the touch begin. F11 toggles full
// screen, Escape is the back key, a resize sets the screen size. The
// accelerometer reading is a game controller's motion sensor or a sensor of
// the device when SDL has one, plus the virtual accelerometer (Space, quick
// back-and-forth drags with a mouse button held).
class EventPump {
public:
    explicit EventPump(Window* window);  // window may be null (tests, headless)
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // False once the window was closed (or SDL asked to quit).
    bool pump(Runtime& rt, float dt);
    VirtualAccelerometer& virtualAccelerometer() { return virtual_; }
    bool hasRealAccelerometer() const;

private:
    struct State;
    Window* window_;
    VirtualAccelerometer virtual_;
    std::unique_ptr<State> s_;
};

// SDL_mixer; when the audio device cannot open, logs once and returns the silent back end.
std::unique_ptr<AudioBackend> makeAudioBackend();
// SDL haptic device or game controller rumble; else NullHaptics (which logs once).
std::unique_ptr<Haptics> makeHaptics();

}  // namespace eng::sdl
