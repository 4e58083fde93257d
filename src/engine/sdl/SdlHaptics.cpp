// Vibration on a desktop: a haptic device that can rumble, else a game
// controller's rumble motors.
#include <SDL.h>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/Haptics.h"
#include "engine/sdl/SdlBackend.h"

namespace eng::sdl {

namespace {

// Owns both handles, either of which may be null, and closes them when destroyed.
class SdlHaptics : public Haptics {
public:
    SdlHaptics(SDL_Haptic* haptic, SDL_GameController* pad) : haptic_(haptic), pad_(pad) {}
    ~SdlHaptics() override {
        if (haptic_) SDL_HapticClose(haptic_);
        if (pad_) SDL_GameControllerClose(pad_);
    }
    void vibrate(int milliseconds) override {
        // Clamped before the cast: a negative count would turn into a huge unsigned one. 15000
        // becomes 10000, -5 becomes 0.
        Uint32 ms = static_cast<Uint32>(std::clamp(milliseconds, 0, 10000));
        if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.75f, ms) == 0) return;
        // 0xC000 is 49152 of 65535, about the same three quarters as the 0.75 above.
        if (pad_ && SDL_GameControllerRumble(pad_, 0xC000, 0xC000, ms) == 0) return;
        // Logged once for each object; later failures stay quiet.
        if (!failed_) {
            failed_ = true;
            spdlog::info("vibration failed: {}", SDL_GetError());
        }
    }

private:
    SDL_Haptic* haptic_;
    SDL_GameController* pad_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Haptics> makeHaptics() {
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* pad = nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC) || SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // A device is kept only when its rumble is ready, which SDL_HapticRumblePlay requires;
            // others are closed at once and the search goes on.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic = h;
            else if (h) SDL_HapticClose(h);
        }
    }
    // Controllers are tried only when no haptic device was found, so at most one handle is set.
    if (!haptic && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) pad = c;
            else if (c) SDL_GameControllerClose(c);
        }
    }
    if (haptic || pad) {
        spdlog::info("vibration: {}", haptic ? "haptic device" : "game controller rumble");
        return std::make_unique<SdlHaptics>(haptic, pad);
    }
    return std::make_unique<NullHaptics>();
}

}  // namespace eng::sdl
