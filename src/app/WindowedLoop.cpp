/*
 * Runs the game in a window: it starts SDL, opens the window, builds the game around it and
 * repeats one pass per frame until the window, a signal or the game asks to stop. A pass measures
 * the elapsed time, handles events, advances the game, draws, serves a waiting screenshot,
 * presents and sleeps off the rest of the frame's time. Teardown runs in reverse, and the nested
 * blocks enforce it: renderer, then game and window, then SDL.
 */
#include "app/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/ScriptRunner.h"
#include "app/SdlClipboard.h"
#include "app/Signals.h"
#include "engine/Runtime.h"
#include "engine/ScreenCapture.h"
#include "engine/Haptics.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Share.h"

namespace app {

int runWindowed(const Options& o, const std::filesystem::path& dataDir) {
    if (!eng::sdl::initSdl(false)) {
        spdlog::error("Cannot start the window system: {}", SDL_GetError());
        return kExitStartFailed;
    }
    int code = 0;
    {
        eng::sdl::Window window("Lintar Paruvel", o.width, o.height);
        if (!window.ok()) {
            spdlog::error("Cannot open the window: {}", SDL_GetError());
            eng::sdl::shutdownSdl();
            return kExitStartFailed;
        }
        // A simulated clock starts at the given ticks but still takes the UTC offset of this
        // machine.
        eng::Clock clock = o.clockTicks ? eng::Clock::simulated(*o.clockTicks, eng::Clock::system().utcOffsetMinutes())
                                        : eng::Clock::system();
        GameConfig cfg = gameConfig(o, dataDir);
        // Overwrites the configured size with the one the window really has, before the game is
        // built from it.
        window.size(cfg.width, cfg.height);
        GameApp game(cfg, clock, [](eng::Runtime& rt) {
            rt.audio().setBackend(eng::sdl::makeAudioBackend());
            rt.setHaptics(eng::sdl::makeHaptics());
            rt.setDeterministicLoads(false);  // the window never waits for the loader's worker
        });
        // Comes after SDL has started, so these handlers replace any that SDL set for the same
        // signals.
        installQuitSignals();
        platform::setClipboardWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        SdlClipboard desktopClipboard;
        platform::setClipboard(&desktopClipboard);
        if (game.start()) {
            {  // the renderer holds the game's resources: it goes first
                eng::sdl::SceneRenderer renderer(window.renderer(), game.runtime().resources());
                eng::sdl::EventPump pump(&window);
                using SteadyClock = std::chrono::steady_clock;
                // At 50 frames per second this is 20 ms. A pass that took 12 ms sleeps for 8, and
                // one that took longer does not sleep.
                const auto frameBudget = std::chrono::duration<double>(1.0 / o.fps);
                auto last = SteadyClock::now();
                eng::Runtime& rt = game.runtime();
                std::string markedScene;  // --mark-scenes: the scene whose first frame was printed last
                for (;;) {
                    auto frameStart = SteadyClock::now();
                    // A long stall (a dragged window, a debugger) must not become one giant step.
                    float dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, 0.1f);
                    last = frameStart;
                    int w = 0, h = 0;
                    window.size(w, h);
                    // A size of zero is not passed on; the game keeps its last usable one.
                    if (w > 0 && h > 0) rt.setScreenSize(w, h);
                    if (!pump.pump(rt, dt)) break;
                    if (int sig = quitSignal()) {
                        spdlog::info("Signal {}: quitting", sig);
                        break;
                    }
                    rt.frame(dt);
                    renderer.render(rt);
                    // Has to happen between render and present: SDL does not keep the drawn
                    // picture intact once it has been presented.
                    if (rt.screenCapture().pending())
                        rt.screenCapture().serve([&](const std::filesystem::path& png) {
                            return renderer.saveScreenshot(png.string(), true);
                        });
                    window.present();
                    if (rt.time().frameCount == 1) spdlog::info("First frame shown");
                    // markedScene starts empty, so the first named scene is printed too, and
                    // afterwards one line appears for each change of scene.
                    if (o.markScenes && rt.sceneName() != markedScene) {
                        markedScene = rt.sceneName();
                        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
                        std::printf("first frame of %s at %lld\n", markedScene.c_str(), static_cast<long long>(ms));
                        std::fflush(stdout);
                    }
                    if (rt.quitRequested()) break;
                    auto spent = SteadyClock::now() - frameStart;
                    if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
                }
            }
            // Reached by every way out of the loop, once the renderer is gone and while the window
            // still exists.
            game.quit();
        } else {
            code = kExitStartFailed;
        }
        // desktopClipboard is a local of this block, so the pointer to it is withdrawn before it
        // is destroyed.
        platform::setClipboard(nullptr);
    }
    // The writer calls SDL, so it is removed before SDL shuts down.
    platform::setClipboardWriter({});
    eng::sdl::shutdownSdl();
    return code;
}

}  // namespace app
