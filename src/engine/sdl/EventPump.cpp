/*
 * Translates SDL's queued events into the game's Input, once per pump call. A call first delivers
 * releases held back by the previous one, then settles the window size and point scale, drains the
 * queue, and finally merges the virtual and real accelerometers into one acceleration. The left
 * mouse button and the fingers share one touch path through begin and end. State carries finger
 * numbers, held buttons, open devices and the last sensor reading from call to call. The result
 * turns false when the window or the application is asked to close.
 */
#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlBackend.h"

namespace eng::sdl {

namespace {
constexpr float kStandardGravity = 9.80665f;
// SDL reports gravity as +y for a device at rest; the game expects (0, -1, 0).
Vec3 toGameG(const float* ms2) {
    // A device lying still reports about (0, 9.80665, 0), which becomes (0, -1, 0).
    return {-ms2[0] / kStandardGravity, -ms2[1] / kStandardGravity, -ms2[2] / kStandardGravity};
}
}  // namespace

struct EventPump::State {
    struct Release {
        int finger;
        Vec2 pos;
    };
    // Touches begun in the current pump call; end looks here to decide whether a release must
    // wait.
    std::vector<int> begunThisFrame;
    std::vector<Release> heldBack;  // releases of touches that began in the same frame
    std::map<SDL_FingerID, int> fingers;
    Vec2 dragDelta{};
    // Set only by presses handled here, so a release whose press was not seen is ignored for the
    // left button.
    bool leftHeld = false, rightHeld = false;

    std::vector<SDL_GameController*> controllers;
    std::vector<SDL_Sensor*> sensors;
    // The latest reading of whichever device reported last; it counts only while haveReal is set.
    Vec3 real{0, -1, 0};
    bool haveReal = false;

    bool begun(int finger) const {
        return std::find(begunThisFrame.begin(), begunThisFrame.end(), finger) != begunThisFrame.end();
    }
    // Numbers are reused: with 1 and 2 down, lifting 1 makes the next new finger 1 again. An id
    // not yet known gets a number whatever event brings it.
    int fingerId(SDL_FingerID id) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        // The lowest free number from 1: finger 0 is the mouse.
        int n = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [n](const auto& kv) { return kv.second == n; })) ++n;
        fingers[id] = n;
        return n;
    }
};

EventPump::EventPump(Window* window) : window_(window), s_(std::make_unique<State>()) {
    // Sensors can be listed only when the program has started SDL's sensor subsystem; otherwise
    // none are opened.
    if (SDL_WasInit(SDL_INIT_SENSOR)) {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                if (SDL_Sensor* s = SDL_SensorOpen(i)) {
                    s_->sensors.push_back(s);
                    spdlog::info("accelerometer: {}", SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "sensor");
                }
    }
}

EventPump::~EventPump() {
    // Closing needs SDL still running, so the pump must be destroyed before SDL is shut down.
    for (SDL_GameController* c : s_->controllers) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : s_->sensors) SDL_SensorClose(s);
}

bool EventPump::hasRealAccelerometer() const { return s_->haveReal; }

bool EventPump::pump(Runtime& rt, float dt) {
    Input& in = rt.input();
    State& s = *s_;
    // Releases held back from the last frame, now that the game has seen the touch begin.
    for (const auto& r : s.heldBack) {
        if (r.finger == 0) in.releaseMouse();
        in.endTouch(r.finger, r.pos);
    }
    s.heldBack.clear();
    // Cleared only between calls, so a touch begun earlier can now end at once.
    s.begunThisFrame.clear();
    s.dragDelta = {};

    // Without a window the screen size stands in, which makes the scale 1.
    int winW = rt.screenWidth(), winH = rt.screenHeight();
    if (window_ && window_->sdl()) {
        window_->size(winW, winH);
        if (winW > 0 && winH > 0 && (winW != rt.screenWidth() || winH != rt.screenHeight()))
            rt.setScreenSize(winW, winH);
    }
    // Window points to screen points (the same unless the game keeps a fixed size).
    float kx = winW > 0 ? static_cast<float>(rt.screenWidth()) / winW : 1.0f;
    float ky = winH > 0 ? static_cast<float>(rt.screenHeight()) / winH : 1.0f;
    // With a window 1600 wide and a screen 800 wide, kx is 0.5 and mouse x 1000 becomes 500.
    auto mousePoint = [&](int x, int y) { return Vec2{x * kx, y * ky}; };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the screen
    // size and not by kx and ky.
    auto touchPoint = [&](float x, float y) {
        return Vec2{x * static_cast<float>(rt.screenWidth()), y * static_cast<float>(rt.screenHeight())};
    };
    auto begin = [&](int finger, Vec2 p) {
        // For press, release, press within one call, the first release must be dropped, or the
        // next call would end the touch that is still down.
        std::erase_if(s.heldBack, [finger](const State::Release& r) { return r.finger == finger; });
        in.beginTouch(finger, p);
        s.begunThisFrame.push_back(finger);
    };
    // Returns false when the release is held back. A tap that starts and ends in one call would
    // otherwise be over before the game saw it; the loop at the top of the next call finishes it.
    auto end = [&](int finger, Vec2 p) {
        if (s.begun(finger)) {
            s.heldBack.push_back({finger, p});
            return false;
        }
        in.endTouch(finger, p);
        return true;
    };

    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                // A key let go in another window never comes back up here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.releaseSpace();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
                    rt.setScreenSize(e.window.data1, e.window.data2);
                    winW = e.window.data1;
                    winH = e.window.data2;
                    kx = ky = 1.0f;
                }
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                // Key repeat is ignored for F11, back and Space, but let through for Backspace and
                // Enter, so holding Backspace keeps deleting.
                bool first = e.key.repeat == 0;
                if (k == SDLK_F11 && first && window_) window_->toggleFullscreen();
                else if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && first) in.pressBack();
                else if (k == SDLK_SPACE && first) {
                    // Space does two things: it jolts the virtual accelerometer and counts as a
                    // key press.
                    virtual_.jerk();
                    in.pressSpace();
                } else if (k == SDLK_BACKSPACE) in.pressBackspace();
                else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) in.pressEnter();
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_SPACE) in.releaseSpace();
                break;
            case SDL_TEXTINPUT: in.addTypedText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches. Those fingers arrive as finger
                // events too, so without this test one touch would be counted twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = mousePoint(e.button.x, e.button.y);
                    in.setMousePosition(p);
                    in.pressMouse();
                    begin(0, p);
                    s.leftHeld = true;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    s.rightHeld = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT && s.leftHeld) {
                    Vec2 p = mousePoint(e.button.x, e.button.y);
                    // When the release is held back, the mouse button stays down in Input as well,
                    // so that both end together in the next call.
                    if (end(0, p)) in.releaseMouse();
                    s.leftHeld = false;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    s.rightHeld = false;
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // SDL reverses the values under a flipped wheel direction; the sign undoes that.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                in.addMouseScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Vec2 p = mousePoint(e.motion.x, e.motion.y);
                in.setMousePosition(p);
                if (s.leftHeld) in.moveTouch(0, p);
                // Either button drags the virtual accelerometer, but only the left one also moves
                // a touch. Several motions in one call add up.
                if (s.leftHeld || s.rightHeld) s.dragDelta = s.dragDelta + Vec2{e.motion.xrel * kx, e.motion.yrel * ky};
                break;
            }
            case SDL_FINGERDOWN: begin(s.fingerId(e.tfinger.fingerId), touchPoint(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERMOTION:
                in.moveTouch(s.fingerId(e.tfinger.fingerId), touchPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP: {
                // The number is read before the id is forgotten; a held-back release keeps the
                // number and no longer needs the SDL id.
                int id = s.fingerId(e.tfinger.fingerId);
                end(id, touchPoint(e.tfinger.x, e.tfinger.y));
                s.fingers.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event which is a device index, while in the removal event it is an
                // instance id, hence the lookup through the joystick there.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    s.controllers.push_back(c);
                    // Controller sensors send nothing until enabled, and SDL returns 0 on success.
                    if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
                        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
                        spdlog::info("accelerometer: controller \"{}\"",
                                     SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(s.controllers, [&](SDL_GameController* c) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                    SDL_GameControllerClose(c);
                    return true;
                });
                // With the last device gone the stored reading would stay frozen, so the virtual
                // one takes over alone.
                if (s.controllers.empty() && s.sensors.empty()) s.haveReal = false;
                break;
            case SDL_CONTROLLERSENSORUPDATE:
                if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                    s.real = toGameG(e.csensor.data);
                    s.haveReal = true;
                }
                break;
            case SDL_SENSORUPDATE:
                // The lookup gives null for a sensor that is not open, and other sensor types are
                // passed over.
                if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
                    sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                    s.real = toGameG(e.sensor.data);
                    s.haveReal = true;
                }
                break;
            default: break;
        }
    }
    // The drag is handed over as one sum for the frame, and before the reading is taken.
    virtual_.mouseMoved(s.dragDelta, dt);
    Vec3 v = virtual_.reading(dt);
    // The virtual jolts add to a real sensor, so Space works with a controller too.
    Vec3 rest{0, -1, 0};
    // Subtracting rest keeps gravity from counting twice: real (0.1, -1, 0) with virtual (0.3, -1,
    // 0) gives (0.4, -1, 0), and a virtual device at rest adds nothing.
    in.setAcceleration(s.haveReal ? s.real + (v - rest) : v);
    return open;
}

}  // namespace eng::sdl
