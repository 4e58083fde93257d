// The likes mini-game at its worst: the list full of likes, all moving, a tap
// every other frame (a burst, a floating score and two new likes each time, so
// about 60 scores and 15 bursts are on screen), the play kept from ending.
// Stepped alone, and stepped and drawn at 1280x720 on the software renderer;
// the drawn run first times the full bus the same way (a shake every 0.25 s)
// and reports both, and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "game/core/GameScene.h"
#include "game/events/MiniGameManager.h"
#include "game/minigames/MiniGameOne.h"
#include "game/minigames/MiniGameOneLike.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBusFrames = 240;  // the full bus's frames timed before the mini-game's

// A tap on the first like that can be tapped; keeps the play going.
void playOn(game::MiniGame1& one, long long n) {
    if (one.timer < one.timerMax / 2) one.timer = one.timerMax;
    if (n % 2 != 0) return;
    for (eng::GameObject* o : one.arrayLikes)
        if (auto* like = o->getComponent<game::MiniGame1Like>(); like && like->isReady) {
            like->onPointerDown({});
            return;
        }
}

void runMiniGame(benchmark::State& state, bool draw) {
    bench::BenchGame game(draw ? "minigamebench-drawn" : "minigamebench");
    if (!game.start(true)) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (draw && !eng::sdl::initSdl(true)) {
        state.SkipWithError("SDL did not start");
        return;
    }
    auto& rt = game.runtime();
    std::unique_ptr<eng::sdl::OffscreenTarget> target;
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;
    if (draw) {
        target = std::make_unique<eng::sdl::OffscreenTarget>(game.config().width, game.config().height);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target->renderer(), rt.resources());
    }
    for (int i = 0; i < 120; ++i) rt.frame(kDt);  // seated, and the detector settled on gravity
    double busMs = 0;
    if (renderer) {
        for (int n = 0; n < 60; ++n) {  // the bus's textures and texts made, as the play's are below
            rt.frame(kDt);
            renderer->render(rt);
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < kBusFrames; ++n) {
            rt.input().setAcceleration(n % 15 < 3 ? eng::Vec3{2, -1, 0} : eng::Vec3{0, -1, 0});
            rt.frame(kDt);
            renderer->render(rt);
        }
        busMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kBusFrames;
        rt.input().setAcceleration({0, -1, 0});
    }

    game::GameScene& scene = game::GameScene::get();
    scene.miniGames.timerMiniGame1 = 0;
    scene.miniGames.enterMiniGameMode(1);
    game::MiniGame1* one = scene.miniGames.miniGame1GO->getComponent<game::MiniGame1>();
    // Filled up: every like on screen is one that moves.
    for (long long n = 0; n < 600; ++n) {
        playOn(*one, n);
        rt.frame(kDt);
    }
    if (renderer) renderer->render(rt);
    long long n = 0;
    double likes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        playOn(*one, n);
        rt.frame(kDt);
        if (renderer) renderer->render(rt);
        likes += static_cast<double>(one->arrayLikes.size());
        ++n;
    }
    const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                           static_cast<double>(n > 0 ? n : 1);
    state.counters["likes"] = n > 0 ? likes / static_cast<double>(n) : 0;
    state.counters["objects_in_play"] = static_cast<double>(one->container->children().size());
    if (renderer) {
        state.counters["bus_ms"] = busMs;
        state.counters["minigame_ms"] = frameMs;
        state.counters["ratio_to_bus"] = busMs > 0 ? frameMs / busMs : 0;
        if (const char* png = std::getenv("LP_RENDER_BENCH_PNG"))
            renderer->saveScreenshot(std::string(png) + ".MiniGameOne.png");
    }
    renderer.reset();
    target.reset();
    if (draw) eng::sdl::shutdownSdl();
}

void BM_MiniGameOneWorstStep(benchmark::State& state) { runMiniGame(state, false); }
void BM_MiniGameOneWorstDrawn(benchmark::State& state) { runMiniGame(state, true); }
BENCHMARK(BM_MiniGameOneWorstStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MiniGameOneWorstDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
