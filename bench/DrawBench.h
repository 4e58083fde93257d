#pragma once
// Benchmarks of what a screen costs over a full bus: the real game with every
// seat taken and SDL started for drawing off screen at the game's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "BenchGame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"

namespace bench {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds since t0.
inline double msSince(SteadyClock::time_point t0) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

// The game of a drawing benchmark; SDL stops when it goes (after the renderers made from it).
class FullBusDrawing {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kFillFrames = 180;  // three seconds: every seat is taken

    explicit FullBusDrawing(const std::string& name) : game(name) {}
    ~FullBusDrawing() {
        if (sdl_) eng::sdl::shutdownSdl();
    }
    FullBusDrawing(const FullBusDrawing&) = delete;
    FullBusDrawing& operator=(const FullBusDrawing&) = delete;

    // Starts the game, fills the bus and starts SDL; false (the benchmark skipped with the reason) when one fails.
    bool start(benchmark::State& state) {
        if (!game.start(true)) {
            state.SkipWithError(game.error().c_str());
            return false;
        }
        sdl_ = eng::sdl::initSdl(true);
        if (!sdl_) {
            state.SkipWithError("SDL cannot start");
            return false;
        }
        for (int i = 0; i < kFillFrames; ++i) runtime().frame(kStep);
        return true;
    }
    eng::Runtime& runtime() { return game.runtime(); }
    int width() const { return game.config().width; }
    int height() const { return game.config().height; }

    BenchGame game;

private:
    bool sdl_ = false;
};

// Opening a popup as its button does: each iteration closes it, runs a frame and draws it
// closed, then times open() and the game frame in which the popup first runs (the iteration's
// time) and draws that frame. The counters drawCounter and "drawClosedMs" give both drawings.
inline void measurePopupOpen(benchmark::State& state, eng::Runtime& rt, eng::sdl::SceneRenderer& renderer,
                             eng::GameObject& popup, const std::function<void()>& open,
                             const std::string& drawCounter) {
    // Textures and texts made once, as in a running game that has shown the popup before.
    open();
    rt.frame(FullBusDrawing::kStep);
    renderer.render(rt);
    double closedMs = 0, drawMs = 0;
    long long n = 0;
    for (auto _ : state) {
        popup.setActive(false);
        rt.frame(FullBusDrawing::kStep);
        SteadyClock::time_point t0 = SteadyClock::now();
        renderer.render(rt);
        closedMs += msSince(t0);

        t0 = SteadyClock::now();
        open();
        rt.frame(FullBusDrawing::kStep);
        state.SetIterationTime(msSince(t0) / 1000.0);
        t0 = SteadyClock::now();
        renderer.render(rt);
        drawMs += msSince(t0);
        ++n;
    }
    if (n > 0) {
        state.counters[drawCounter] = drawMs / static_cast<double>(n);
        state.counters["drawClosedMs"] = closedMs / static_cast<double>(n);
    }
}

}  // namespace bench
